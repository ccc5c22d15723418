// BrokersHost: what the broker needs to know about the form that owns it.
//
// The broker sits below the forms, so it cannot ask the form directly. The form
// (TfrmRadical) implements this interface; TBrokers finds it by its owner or is
// given one with SetHost. Without a host the defaults below apply: no caption,
// window handle 0, simplified Chinese everywhere, no conversion, no rights, the
// platform's system code page and beep, no translation, no focus moves and no
// refresh hook.
//
// Code pages are texts ("936", "950", "437") as the form's converter reports them.
// Conversion kinds are the converter's: 1 traditional to simplified, 2 simplified
// to traditional, anything else leaves the text.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kv {

class BrokersHost {
public:
    virtual ~BrokersHost();

    virtual QString formCaption() const { return {}; }
    // The form's native window handle, sent to the shell's services.
    virtual qint64 formWindowHandle() const { return 0; }

    virtual QString uiCodePage() const { return QStringLiteral("936"); }
    // The second code page the form's converter reports, besides the UI's.
    virtual QString otherCodePage() const { return QStringLiteral("936"); }
    virtual QString systemCodePage() const;
    // The form's conversion mode: 1 texts go to simplified script, 2 to traditional.
    virtual int conversionMode() const { return 0; }
    virtual QString convertText(int kind, const QString& text) const { return text; }

    // Text on its way from the database to the screen, and back, in the form's
    // scripts (its converter's FromDatabase and ToDatabase); unchanged by default.
    // Neither fails: a text that cannot be converted passes unchanged.
    virtual QString fromDatabaseScript(const QString& text) const { return text; }
    virtual QString toDatabaseScript(const QString& text) const { return text; }
    // Puts the focus on the form's control that shows `fieldName` of the data set
    // named `dataSetName`, when the form has one that can take it.
    virtual void focusFieldControl(const QString& dataSetName, const QString& fieldName)
    {
        Q_UNUSED(dataSetName);
        Q_UNUSED(fieldName);
    }

    // The commands the form offers (1 add, 2 edit, 4 query, 8 delete ...).
    virtual int commandMask() const { return 0; }

    // The translated text of `key` for class `section`, or the default, unconverted.
    virtual QString langText(const QString& section, const QString& key, const QString& defaultText) const
    {
        return defaultText;
    }

    // Runs after every coded message, once the user has answered it.
    virtual void afterMessage() {}
    virtual void beep();
};

} // namespace kv
