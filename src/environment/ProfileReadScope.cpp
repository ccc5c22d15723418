/*
 * Keeps one thread-local pointer to the copies owned by the outermost live scope. Readers ask for
 * a kept profile and store a fresh read with keep, which does nothing outside a scope.
 */
#include "environment/ProfileReadScope.h"

#include "environment/TKeelsonIniC.h"
#include "environment/TKeelsonIniS.h"

#include <optional>

namespace kv {

struct KeptProfiles {
    std::optional<TKeelsonIniC> client;
    std::optional<TKeelsonIniS> server;
};

namespace {

// What the outermost scope of this thread keeps; nullptr outside any scope.
thread_local KeptProfiles* keptOnThisThread = nullptr;

} // namespace

ProfileReadScope::ProfileReadScope()
{
    // An inner scope owns nothing, so its destructor leaves the outer scope's pointer alone.
    if (keptOnThisThread)
        return;
    kept_ = std::make_unique<KeptProfiles>();
    keptOnThisThread = kept_.get();
}

ProfileReadScope::~ProfileReadScope()
{
    // The pointer is cleared in the body, before kept_ frees the copies it points to.
    if (kept_)
        keptOnThisThread = nullptr;
}

const TKeelsonIniC* ProfileReadScope::keptClientProfile()
{
    return keptOnThisThread && keptOnThisThread->client ? &*keptOnThisThread->client : nullptr;
}

const TKeelsonIniS* ProfileReadScope::keptServerProfile()
{
    return keptOnThisThread && keptOnThisThread->server ? &*keptOnThisThread->server : nullptr;
}

void ProfileReadScope::keep(const TKeelsonIniC& profile)
{
    if (keptOnThisThread)
        keptOnThisThread->client = profile;
}

void ProfileReadScope::keep(const TKeelsonIniS& profile)
{
    if (keptOnThisThread)
        keptOnThisThread->server = profile;
}

} // namespace kv
