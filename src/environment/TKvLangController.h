// TKvLangController: the language controller a root form carries (component
// name "LangController"). It names its file by package: setting LangPackageName
// to a class name points it at that class's language file in the language
// directory of its design type (LanguageDirectory), and GetLangMsg looks up the
// program's translatable messages there.
#pragma once

#include "environment/TLanguageController.h"

class TKvLangController : public TLanguageController {
    Q_OBJECT
public:
    explicit TKvLangController(QObject* owner = nullptr);

    QString LangPackageName() const { return langPackageName_; }
    void SetLangPackageName(const QString& packageName);

    // The attribute `name` of the element "Msg" in the package's language file of
    // the given kind, or defaultText when there is no such file, element or
    // attribute, or the file cannot be read.
    static QString GetLangMsg(TDesignType kind, const QString& package, const QString& name,
                              const QString& defaultText);

private:
    QString langPackageName_;
};
