/*
 * Keeps one process-wide query dialog factory; install replaces it, and create calls it or answers
 * null when none is installed.
 */
#include "framework/forms/QueryForm.h"

#include <utility>

namespace kv {

namespace {

QueryForm::Factory& installedFactory()
{
    // A function-local static, so the factory exists before any install call.
    static QueryForm::Factory factory;
    return factory;
}

} // namespace

QueryForm::~QueryForm() = default;

void QueryForm::install(Factory factory)
{
    installedFactory() = std::move(factory);
}

bool QueryForm::isInstalled()
{
    return bool(installedFactory());
}

QueryForm* QueryForm::create(QWidget* owner)
{
    return installedFactory() ? installedFactory()(owner) : nullptr;
}

} // namespace kv
