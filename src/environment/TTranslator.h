// TTranslator: the module's handle on the conversion library Kvlanguage.so.
//
// The constructor loads the library by name (first beside the binary that holds
// this code, then through the library search path) and resolves its entry points;
// the destructor unloads it. A library that does not load raises
// TranslatorError "Load Library <name> Error!"; one that lacks GBtoBIG5, BIG5toGB
// or the function that frees their results raises "Get Library Procedure Address
// Error!". The other entry points are optional: when absent, their operation
// hands back its input unchanged.
//
// Texts cross the library boundary as UTF-8. A conversion the library refuses
// raises TranslatorError with the library's reason. One translator may be used
// from several threads; it holds no state besides the resolved entry points.
#pragma once

#include "kvlanguage/Kvlanguage.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace kv {

class TranslatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kv

class TTranslator {
public:
    static constexpr const char* DefaultLibraryName = "Kvlanguage.so";

    explicit TTranslator(const QString& libraryName = QString::fromLatin1(DefaultLibraryName));
    ~TTranslator();
    TTranslator(const TTranslator&) = delete;
    TTranslator& operator=(const TTranslator&) = delete;

    QString GBtoBIG5(const QString& text) const;
    QString BIG5toGB(const QString& text) const;
    QByteArray GetBIG5Data(const QString& text) const;
    QByteArray GetGBData(const QString& text) const;
    void SaveOrder(const QString& filePath, const QString& text, int codePage) const;

    // The file actually loaded.
    QString libraryPath() const { return libraryPath_; }

private:
    void* handle_ = nullptr;
    QString libraryPath_;
    KvlConvertFunction gbToBig5_ = nullptr;
    KvlConvertFunction big5ToGb_ = nullptr;
    KvlConvertFunction getBig5Data_ = nullptr;
    KvlConvertFunction getGbData_ = nullptr;
    KvlSaveOrderFunction saveOrder_ = nullptr;
    KvlFreeFunction free_ = nullptr;
    KvlLastErrorFunction lastError_ = nullptr;

    template <typename Result>
    Result call(KvlConvertFunction function, const QString& text) const;
    [[noreturn]] void raiseLibraryFailure(int status) const;
};
