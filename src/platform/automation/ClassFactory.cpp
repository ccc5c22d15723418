/*
 * Keeps a table of creators keyed by upper-case ProgID under a recursive mutex. creatorOf looks a
 * ProgID up and, on a miss, loads the library the registry names for it. create calls the creator
 * at once, while createOnFirstUse wraps it in a DeferredDispatch.
 */
#include "platform/automation/ClassFactory.h"

#include "platform/automation/DeferredDispatch.h"
#include "platform/system/Registry.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace kv {

ClassFactory& ClassFactory::instance()
{
    static ClassFactory factory;
    return factory;
}

void ClassFactory::registerClass(const QString& progId, Creator creator)
{
    std::lock_guard lock(mutex_);
    creators_.insert(progId.toUpper(), std::move(creator));
}

void ClassFactory::unregisterClass(const QString& progId)
{
    std::lock_guard lock(mutex_);
    creators_.remove(progId.toUpper());
}

bool ClassFactory::isRegistered(const QString& progId) const
{
    std::lock_guard lock(mutex_);
    return creators_.contains(progId.toUpper());
}

ClassFactory::Creator ClassFactory::creatorOf(const QString& progId)
{
    Creator creator;
    {
        // The lock stays held while the library loads, and its KvRegisterClasses re-enters
        // registerClass on the same thread; the mutex is recursive for that reason.
        std::lock_guard lock(mutex_);
        if (!creators_.contains(progId.toUpper()))
            loadRegisteredLibrary(progId);
        creator = creators_.value(progId.toUpper());
    }
    // Empty when the registry names no library or the loaded library did not register this ProgID.
    if (!creator)
        throw AutomationError(QStringLiteral("Invalid class string: %1").arg(progId));
    return creator;
}

DispatchPtr ClassFactory::create(const QString& progId)
{
    // The creator runs outside the lock, because creatorOf returns a copy after releasing it.
    return creatorOf(progId)();
}

DispatchPtr ClassFactory::createOnFirstUse(const QString& progId)
{
    return std::make_shared<DeferredDispatch>(creatorOf(progId));
}

// Loads the library the registry names for progId; it registers its classes.
// Libraries stay loaded for the life of the process, as in-process servers do.
bool ClassFactory::loadRegisteredLibrary(const QString& progId)
{
    const auto library = Registry::readString(QStringLiteral("CLSID\\") + progId, QStringLiteral("Library"));
    // No entry or an empty value: the ProgID stays unknown, and creatorOf raises.
    if (!library || library->isEmpty())
        return false;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_GLOBAL makes the
    // library's symbols visible to libraries loaded after it.
    void* handle = dlopen(QFileInfo(*library).absoluteFilePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw AutomationError(QStringLiteral("Cannot load the server library of %1: %2")
                                  .arg(progId, QString::fromLocal8Bit(dlerror())));
    auto entry = reinterpret_cast<KvRegisterClassesFunction>(dlsym(handle, "KvRegisterClasses"));
    if (!entry)
        throw AutomationError(QStringLiteral("The server library of %1 does not export KvRegisterClasses").arg(progId));
    entry(*this);
    return true;
}

DispatchPtr CreateOleObject(const QString& progId)
{
    return ClassFactory::instance().create(progId);
}

DispatchPtr CreateOleObjectOnFirstUse(const QString& progId)
{
    return ClassFactory::instance().createOnFirstUse(progId);
}

} // namespace kv
