// ProfileReadScope: while one is alive on a thread, the client and the server
// profile (TKeelsonIniC, TKeelsonIniS) are read from the registry and their
// files once, and every later reader on that thread gets the values of that
// read. A form's start reads the client profile some thirty times (each
// language file, each code converter, the server address, the grid views) and
// nothing writes it meanwhile; outside a scope every reader reads afresh.
//
// Scopes nest: an inner scope shares what the outermost one keeps, and the
// reads are forgotten when the outermost one ends. A read that raises (an
// undecodable profile) is not kept, so each reader raises again. Each thread
// has its own scopes; a reader on another thread reads the files itself. The
// scope owns the copies it keeps; it is neither copied nor moved.
#pragma once

#include <memory>

class TKeelsonIniC;
class TKeelsonIniS;

namespace kv {

struct KeptProfiles;

class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;

    // The profile kept by the scope alive on this thread; nullptr when there is
    // no scope or nothing was kept yet.
    static const TKeelsonIniC* keptClientProfile();
    static const TKeelsonIniS* keptServerProfile();
    // Keeps a profile just read, when a scope is alive on this thread.
    static void keep(const TKeelsonIniC& profile);
    static void keep(const TKeelsonIniS& profile);

private:
    std::unique_ptr<KeptProfiles> kept_;   // set in the outermost scope only
};

} // namespace kv
