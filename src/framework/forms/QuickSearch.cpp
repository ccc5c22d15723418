/*
 * Keeps one process-wide runner in a function-local static: install replaces it (an empty runner
 * clears it), isInstalled tests it, and run forwards the request to it or answers false when none
 * is set.
 */
#include "framework/forms/QuickSearch.h"

namespace kv {

namespace {

QuickSearch::Runner& installedRunner()
{
    static QuickSearch::Runner runner;
    return runner;
}

} // namespace

void QuickSearch::install(Runner runner)
{
    installedRunner() = std::move(runner);
}

bool QuickSearch::isInstalled()
{
    return bool(installedRunner());
}

bool QuickSearch::run(const QuickSearchRequest& request)
{
    const Runner& runner = installedRunner();
    return runner ? runner(request) : false;
}

} // namespace kv
