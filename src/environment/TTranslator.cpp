/*
 * Loads a conversion library at run time and wraps its entry points as Qt calls. The constructor
 * finds and opens the library, resolves the entry points and rejects a library that lacks the
 * required ones. Each wrapper passes UTF-8 bytes in and checks the status. It then copies the
 * library-owned result into a Qt value and hands the buffer back through the library's free
 * function. raiseLibraryFailure turns a bad status into TranslatorError.
 */
#include "environment/TTranslator.h"

#include "platform/system/SystemInfo.h"

#include <QDir>
#include <type_traits>
#include <QFileInfo>
#include <dlfcn.h>

namespace {

// The folder of the binary (module library or program) that holds this code.
QString folderOfThisBinary()
{
    // The address of a function in this binary identifies which loaded file holds it.
    const QString binary = kv::SystemInfo::libraryPath(reinterpret_cast<const void*>(&folderOfThisBinary));
    return binary.isEmpty() ? QString() : QFileInfo(binary).absolutePath();
}

void* openLibrary(const QString& libraryName, QString& loadedPath)
{
    // Only a bare file name is tried beside this binary; a name containing a slash goes straight
    // to dlopen.
    if (!libraryName.contains(QLatin1Char('/'))) {
        const QString besideUs = QDir(folderOfThisBinary()).filePath(libraryName);
        // A copy beside the binary that exists but fails to open falls through to the search path.
        if (QFileInfo::exists(besideUs)) {
            // RTLD_NOW resolves all symbols at load, so unresolved dependencies fail here rather
            // than at a later call; RTLD_LOCAL keeps the library's symbols out of lookups for
            // libraries loaded later.
            if (void* handle = dlopen(QFile::encodeName(besideUs).constData(), RTLD_NOW | RTLD_LOCAL)) {
                loadedPath = besideUs;
                return handle;
            }
        }
    }
    void* handle = dlopen(QFile::encodeName(libraryName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
        loadedPath = libraryName;
    return handle;
}

template <typename Function>
Function resolve(void* handle, const char* name)
{
    return reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

TTranslator::TTranslator(const QString& libraryName)
{
    handle_ = openLibrary(libraryName, libraryPath_);
    if (!handle_)
        throw kv::TranslatorError(QStringLiteral("Load Library %1 Error!").arg(libraryName).toStdString());
    gbToBig5_ = resolve<KvlConvertFunction>(handle_, "GBtoBIG5");
    big5ToGb_ = resolve<KvlConvertFunction>(handle_, "BIG5toGB");
    getBig5Data_ = resolve<KvlConvertFunction>(handle_, "GetBIG5Data");
    getGbData_ = resolve<KvlConvertFunction>(handle_, "GetGBData");
    saveOrder_ = resolve<KvlSaveOrderFunction>(handle_, "SaveOrder");
    free_ = resolve<KvlFreeFunction>(handle_, "KvlFree");
    lastError_ = resolve<KvlLastErrorFunction>(handle_, "KvlLastError");
    // Results of the two conversions belong to the library: without its free
    // function they could be neither released nor used safely.
    if (!gbToBig5_ || !big5ToGb_ || !free_) {
        // A throwing constructor runs no destructor, so the handle is closed here before the
        // throw.
        dlclose(handle_);
        handle_ = nullptr;
        throw kv::TranslatorError("Get Library Procedure Address Error!");
    }
}

TTranslator::~TTranslator()
{
    if (handle_)
        dlclose(handle_);
}

void TTranslator::raiseLibraryFailure(int status) const
{
    // An absent or empty reason falls back to the status number, as in "conversion failed with
    // status 3".
    const QString reason = lastError_ ? QString::fromUtf8(lastError_()) : QString();
    throw kv::TranslatorError(
        (reason.isEmpty() ? QStringLiteral("conversion failed with status %1").arg(status) : reason).toStdString());
}

template <typename Result>
Result TTranslator::call(KvlConvertFunction function, const QString& text) const
{
    const QByteArray input = text.toUtf8();
    char* result = nullptr;
    size_t resultLength = 0;
    const int status = function(input.constData(), size_t(input.size()), &result, &resultLength);
    if (status != KVL_OK)
        raiseLibraryFailure(status);
    // Taken straight from the library's memory, which is then released.
    Result output = [&] {
        if constexpr (std::is_same_v<Result, QString>)
            return QString::fromUtf8(result, qsizetype(resultLength));
        else
            return QByteArray(result, qsizetype(resultLength));
    }();
    free_(result);
    return output;
}

QString TTranslator::GBtoBIG5(const QString& text) const
{
    return call<QString>(gbToBig5_, text);
}

QString TTranslator::BIG5toGB(const QString& text) const
{
    return call<QString>(big5ToGb_, text);
}

QByteArray TTranslator::GetBIG5Data(const QString& text) const
{
    return getBig5Data_ ? call<QByteArray>(getBig5Data_, text) : text.toUtf8();
}

QByteArray TTranslator::GetGBData(const QString& text) const
{
    return getGbData_ ? call<QByteArray>(getGbData_, text) : text.toUtf8();
}

void TTranslator::SaveOrder(const QString& filePath, const QString& text, int codePage) const
{
    if (!saveOrder_)
        return;
    const QByteArray input = text.toUtf8();
    const int status = saveOrder_(QFile::encodeName(filePath).constData(), input.constData(),
                                  size_t(input.size()), codePage);
    if (status != KVL_OK)
        raiseLibraryFailure(status);
}
