// ClassFactory: creates automation objects by ProgID, as CreateOleObject does.
//
// A class is found, in this order, among the classes registered in process by
// name, then in the registry: a section "[CLSID\<ProgID>]" whose "Library" value
// names a shared library. That library is loaded once and must export
//   extern "C" void KvRegisterClasses(kv::ClassFactory& factory);
// which registers its classes. ProgIDs compare without regard to case. An unknown
// ProgID raises AutomationError("Invalid class string: <ProgID>").
//
// The factory lives in the shared automation library, so the module and its
// hosts see one and the same set of classes.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

namespace kv {

class ClassFactory {
public:
    using Creator = std::function<DispatchPtr()>;

    static ClassFactory& instance();

    void registerClass(const QString& progId, Creator creator);
    void unregisterClass(const QString& progId);
    bool isRegistered(const QString& progId) const;
    DispatchPtr create(const QString& progId);
    // The class is found now (an unknown ProgID raises at once), the object is
    // made when it is first used (DeferredDispatch).
    DispatchPtr createOnFirstUse(const QString& progId);

private:
    ClassFactory() = default;
    bool loadRegisteredLibrary(const QString& progId);
    Creator creatorOf(const QString& progId);

    mutable std::recursive_mutex mutex_;
    QHash<QString, Creator> creators_;      // keyed by upper-case ProgID
};

// CreateOleObject(progId): ClassFactory::instance().create(progId).
DispatchPtr CreateOleObject(const QString& progId);
// ClassFactory::instance().createOnFirstUse(progId).
DispatchPtr CreateOleObjectOnFirstUse(const QString& progId);

} // namespace kv

// Signature of the entry a server library exports.
extern "C" {
using KvRegisterClassesFunction = void (*)(kv::ClassFactory& factory);
}
