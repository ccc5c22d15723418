// ServerClasses: registers the reference server's objects with a class factory
// under their ProgIDs ("VovEZ01O.Class1", "KvQueryS.Class1", "F2WindowS.Class1").
// Each created object opens its own connection to the database that
// ServerEnvironment names. The shared library exports the same registration as
// KvRegisterClasses, so the factory can load it from a registry entry.
#pragma once

#include "platform/automation/ClassFactory.h"

#include <QStringList>

namespace kv::server {

class ServerClasses {
public:
    static QStringList progIds();
    static void registerAll(ClassFactory& factory);
};

} // namespace kv::server

extern "C" __attribute__((visibility("default"))) void KvRegisterClasses(kv::ClassFactory& factory);
