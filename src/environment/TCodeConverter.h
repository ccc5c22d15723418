// TCodeConverter: the non-visual component (component name "KvConverter") that
// every root form carries to convert texts between simplified script (GB, code
// page "936") and traditional script (Big5, code page "950"): whole forms once
// when they are first shown, single values on their way to and from the
// database, and message texts.
//
// It reads the three code pages from the client or the server profile when it is
// created and derives two modes from them (see CodePageSettings). Only when the
// UI mode or the database mode is non-zero does it load the conversion library,
// through TTranslator; the library's load errors reach the creator. Without a
// translator every conversion hands back its input and ConvertForm does nothing.
//
// Conversion kinds: 1 converts Big5 to GB (traditional to simplified), 2 GB to
// Big5; any other kind converts nothing. Fonts follow CjkFontMapping.
#pragma once

#include "environment/CodePageSettings.h"
#include "environment/TDesignType.h"
#include "environment/TTranslator.h"
#include "platform/automation/Variant.h"
#include "platform/ui/DialogService.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QFont;
class QWidget;

namespace kv {
class FormTextConverter;
}

class TCodeConverter : public QObject {
    Q_OBJECT
public:
    // Reads the settings from the profile of the given kind.
    explicit TCodeConverter(QObject* owner = nullptr, TDesignType designType = TDesignType::dtClient);
    // Uses the given settings; libraryName names the conversion library to load.
    TCodeConverter(QObject* owner, const kv::CodePageSettings& settings,
                   const QString& libraryName = QString::fromLatin1(TTranslator::DefaultLibraryName));
    ~TCodeConverter() override;

    TDesignType DesignType() const { return designType_; }
    QString SystemCodePage() const { return settings_.systemCodePage; }
    QString UICodePage() const { return settings_.uiCodePage; }
    QString DBCodePage() const { return settings_.dbCodePage; }
    // The code page the user sees, as text: "936", "950" or "437".
    QString CodePage() const { return settings_.uiCodePage; }
    int LanguageType() const { return languageType_; }      // UI mode
    int ConversionMode() const { return conversionMode_; }  // database mode
    // True when a translator is loaded, i.e. texts are converted at all.
    bool HasTranslator() const { return translator_ != nullptr; }
    const TTranslator* Translator() const { return translator_.get(); }

    // A copy of value, converted by kind: strings by the library, arrays of one or
    // two dimensions element by element (nested arrays recursively).
    kv::Variant ConvertVariant(int kind, const kv::Variant& value) const;
    kv::Variant ToDisplay(const kv::Variant& value) const;
    kv::Variant FromDatabase(const kv::Variant& value) const;
    // These two never fail: a conversion error hands back the input unchanged.
    kv::Variant ToDatabase(const kv::Variant& value) const;
    kv::Variant FromDisplay(const kv::Variant& value) const;
    // Text shorthands of ConvertVariant and ToDisplay.
    QString ConvertText(int kind, const QString& text) const;
    QString ToDisplayText(const QString& text) const { return ConvertText(languageType_, text); }

    QString Big5ToGb(const QString& text) const;
    QString GbToBig5(const QString& text) const;

    // Kinds 0, 1, 4: "SimSun" in GB2312; kinds 2, 3: "SimSun" in Big5; others: unchanged.
    static void ApplyFont(int kind, QFont& font);
    // The character set ApplyFont gives for a kind (134, 136, or 1 when unchanged).
    static int CharsetForKind(int kind);

    // Converts the form's caption by kind, only on a system of code page "950".
    void ConvertFormCaption(QWidget* form, int kind) const;
    // Converts every text and font of the form for the UI code page. With a mark,
    // components named in the exclusion list are skipped or partly converted and
    // keep their own font (ParentFont false). A component whose conversion fails
    // is left as it is; the others are converted, and the failures are logged once
    // (source "libstrs").
    void ConvertForm(QWidget* form, const QString& mark = {}, bool flag = false);
    // Converts a query-by-example form; names lists the components to treat
    // specially (a name, or an array of a name and its property names to keep).
    void ConvertQbeForm(QWidget* form, const kv::Variant& names, bool flag);

    // Shows a message box through the dialog service, captioned with the owner
    // form's caption. An empty text shows nothing and answers DialogButton::None.
    kv::DialogButton ShowMessageDlg(const QString& text, kv::DialogType type,
                                    const QList<kv::DialogButton>& buttons) const;

    const QStringList& ExclusionList() const { return exclusions_; }

private:
    void createTranslatorIfNeeded(const QString& libraryName);
    void convertComponent(kv::FormTextConverter& pass, QObject* component, const QString& mark) const;
    void applyScreenFonts() const;
    void addExclusions(const kv::Variant& names, bool joining);

    TDesignType designType_ = TDesignType::dtClient;
    kv::CodePageSettings settings_;
    int languageType_ = 0;
    int conversionMode_ = 0;
    std::unique_ptr<TTranslator> translator_;
    QStringList exclusions_;
    QString pendingExclusion_;
};
