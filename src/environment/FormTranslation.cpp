/*
 * Turns an object's meta-object chain into class names, and applies to the object the language
 * file named after each class, most basic first, through one shared controller; GetLangText reads
 * a single client message, optionally converting its default first.
 */
#include "environment/FormTranslation.h"

#include "environment/TCodeConverter.h"
#include "environment/TKvLangController.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

namespace kv {

QStringList classChainNames(const QObject* object, const QString& stopBeforeClass, bool wholeChain)
{
    QStringList names;
    // The walk starts at the object's own class and goes up, prepending each name. For MyForm
    // deriving BaseForm deriving QWidget the result is BaseForm, MyForm; with stopBeforeClass
    // BaseForm it is MyForm alone; a class whose own name begins with Q gives an empty list.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        if (name.startsWith(QLatin1Char('Q')) || name == stopBeforeClass)
            break;
        names.prepend(name);
        if (!wholeChain)
            break;
    }
    return names;
}

void TranslateByClassChain(QObject* object, TKvLangController& controller, const QString& stopBeforeClass,
                           bool wholeChain)
{
    if (!object)
        return;
    for (const QString& className : classChainNames(object, stopBeforeClass, wholeChain)) {
        controller.SetLangPackageName(className);
        // The file is checked before activation, because activating a missing file raises. A
        // failed file leaves the controller inactive, and the next class activates it again.
        if (controller.FileName().isEmpty() || !QFileInfo::exists(controller.FileName()))
            continue;
        try {
            controller.SetActive(true);
            controller.Translate(object);
        } catch (const LanguageControllerError&) {
            controller.SetActive(false);
        }
    }
}

QString GetLangText(const QString& section, const QString& key, const QString& defaultText, bool convert,
                    const TCodeConverter* converter)
{
    const QString fallback = convert && converter ? converter->ToDisplayText(defaultText) : defaultText;
    return TKvLangController::GetLangMsg(TDesignType::dtClient, section, key, fallback);
}

} // namespace kv
