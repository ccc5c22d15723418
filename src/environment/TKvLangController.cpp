/*
 * Points a language controller at a package's language file and reads single messages from such
 * files. The controller names itself so a language document can address it by that name. Changing
 * the package recomputes the file name from the current design type and the package. GetLangMsg
 * parses the file afresh on each call and needs no active controller.
 */
#include "environment/TKvLangController.h"

#include "environment/LanguageDirectory.h"
#include "environment/LanguageDocument.h"

#include <QFileInfo>

TKvLangController::TKvLangController(QObject* owner) : TLanguageController(owner)
{
    setObjectName(QStringLiteral("LangController"));
}

void TKvLangController::SetLangPackageName(const QString& packageName)
{
    // An unchanged name returns before SetFileName, so the loaded document stays as it is.
    if (packageName == langPackageName_)
        return;
    langPackageName_ = packageName;
    SetFileName(kv::LanguageDirectory::fileOf(DesignType(), packageName));
}

QString TKvLangController::GetLangMsg(TDesignType kind, const QString& package, const QString& name,
                                      const QString& defaultText)
{
    const QString fileName = kv::LanguageDirectory::fileOf(kind, package);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return defaultText;
    try {
        const std::unique_ptr<pugi::xml_document> document = kv::LanguageDocument::fromFile(fileName);
        pugi::xpath_variable_set variables;
        variables.set("name", name.toUtf8().constData());
        const pugi::xpath_query query("(//Msg/@*[name()=$name])[1]", &variables);
        const pugi::xpath_node found = query.evaluate_node(*document);
        if (found.attribute())
            return QString::fromUtf8(found.attribute().value());
    } catch (const std::exception&) {
        // An unreadable message file falls back to the authored text.
    }
    return defaultText;
}
