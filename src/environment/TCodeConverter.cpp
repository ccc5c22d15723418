/*
 * Converts texts between GB and Big5 through a TTranslator, which exists only when the profile's
 * language type or conversion mode is non-zero; the language type drives display conversion and
 * the conversion mode drives database conversion. ConvertForm converts a form's caption, hint and
 * fonts, then hands each named child to one FormTextConverter pass and logs failed components once
 * at the end. ConvertQbeForm first fills the exclusion list that lets chosen components keep their
 * font or some properties.
 */
#include "environment/TCodeConverter.h"

#include "environment/AlertLog.h"
#include "environment/CjkFontMapping.h"
#include "environment/FormTextConverter.h"
#include "environment/TextConversionMemo.h"

#include "platform/ui/PropertyAccess.h"

#include <QApplication>
#include <QFont>
#include <QMetaProperty>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int Big5ToGbKind = 1;
constexpr int GbToBig5Kind = 2;
const QChar exclusionSeparator(3);

bool isComponent(const QObject* object)
{
    // Unnamed objects and Qt's internal children, whose names start with "qt_", are not treated as
    // form components.
    const QString name = object->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QWidget* ownerForm(const QObject* converter)
{
    // Climbs the converter's parent chain to the first widget and answers that widget's top-level
    // window.
    for (QObject* owner = converter->parent(); owner; owner = owner->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(owner))
            return widget->window();
    }
    return nullptr;
}

// The exclusion entry of a component: its first field is the component's name.
const QString* findExclusion(const QStringList& exclusions, const QString& componentName)
{
    const QString upperName = componentName.toUpper();
    for (const QString& entry : exclusions) {
        if (entry.section(exclusionSeparator, 0, 0).toUpper() == upperName)
            return &entry;
    }
    return nullptr;
}

// Components whose conversion failed during one pass: the pass goes on with the
// others, and the failures are written to the log once, at the end.
class ConversionFailures {
public:
    void note(const QString& component, const std::exception& error)
    {
        // Every failure is counted, but only the first one's text is kept: three failures report
        // "3 component(s)" with the first component's name and reason.
        if (count_++ == 0)
            first_ = component + QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
    void report(const QString& formName) const
    {
        if (count_ == 0)
            return;
        WriteAlertLog(QStringLiteral("libstrs"),
                      QStringLiteral("ConvertForm %1: %2 component(s) left unconverted; the first, %3")
                          .arg(formName)
                          .arg(count_)
                          .arg(first_));
    }

private:
    int count_ = 0;
    QString first_;
};

} // namespace

TCodeConverter::TCodeConverter(QObject* owner, TDesignType designType)
    : TCodeConverter(owner, kv::CodePageSettings::fromProfile(designType))
{
    // A delegating constructor cannot initialize other members, so the design type is set in the
    // body.
    designType_ = designType;
}

TCodeConverter::TCodeConverter(QObject* owner, const kv::CodePageSettings& settings, const QString& libraryName)
    : QObject(owner), settings_(settings)
{
    setObjectName(QStringLiteral("KvConverter"));
    languageType_ = settings_.languageType();
    conversionMode_ = settings_.conversionMode();
    createTranslatorIfNeeded(libraryName);
}

TCodeConverter::~TCodeConverter() = default;

void TCodeConverter::createTranslatorIfNeeded(const QString& libraryName)
{
    // The database mode needs the library as much as the UI mode does: a GB user
    // of a Big5 database must not read or write its texts unconverted.
    if (languageType_ != 0 || conversionMode_ != 0)
        translator_ = std::make_unique<TTranslator>(libraryName);
}

QString TCodeConverter::ConvertText(int kind, const QString& text) const
{
    // Without a translator, or for any kind other than the two named ones, the text comes back
    // unchanged.
    if (!translator_ || text.isEmpty())
        return text;
    if (kind == Big5ToGbKind)
        return translator_->BIG5toGB(text);
    if (kind == GbToBig5Kind)
        return translator_->GBtoBIG5(text);
    return text;
}

namespace {

// A copy of value with its texts converted through the memo, arrays element by element.
kv::Variant convertThrough(kv::TextConversionMemo& memo, const kv::Variant& value)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.isEmpty() ? value : kv::Variant(memo.convert(text));
    }
    if (!value.isArray())
        return value;
    kv::Variant converted = value;
    // Two-dimensional arrays are walked row by column within their own bounds; any other array is
    // treated as one-dimensional. Elements that are arrays themselves are converted by recursion.
    if (value.dimensionCount() == 2) {
        for (int row = value.lowBound(1); row <= value.highBound(1); ++row) {
            for (int column = value.lowBound(2); column <= value.highBound(2); ++column)
                converted.at(row, column) = convertThrough(memo, value.at(row, column));
        }
    } else {
        for (int index = value.lowBound(); index <= value.highBound(); ++index)
            converted.at(index) = convertThrough(memo, value.at(index));
    }
    return converted;
}

} // namespace

kv::Variant TCodeConverter::ConvertVariant(int kind, const kv::Variant& value) const
{
    // A plain string skips the memo; an array shares one memo for the whole call, so each of its
    // strings goes through the same conversion function.
    if (kind == 0 || !translator_ || value.isEmptyOrNull())
        return value;
    if (value.isString())
        return kv::Variant(ConvertText(kind, value.toString()));
    kv::TextConversionMemo memo([this, kind](const QString& text) { return ConvertText(kind, text); });
    return convertThrough(memo, value);
}

kv::Variant TCodeConverter::ToDisplay(const kv::Variant& value) const
{
    return ConvertVariant(languageType_, value);
}

kv::Variant TCodeConverter::FromDatabase(const kv::Variant& value) const
{
    return ConvertVariant(conversionMode_, value);
}

namespace {

kv::Variant convertQuietly(const TCodeConverter& converter, int mode, const kv::Variant& value)
{
    // Each mode maps to the opposite kind of its From counterpart: mode 1 gives GbToBig5Kind and
    // mode 2 gives Big5ToGbKind. So with conversion mode 2, FromDatabase converts GB to Big5 and
    // ToDatabase converts Big5 back to GB. Any other mode, or an exception during conversion,
    // leaves the value as it was.
    const int kind = mode == 1 ? GbToBig5Kind : mode == 2 ? Big5ToGbKind : 0;
    try {
        return converter.ConvertVariant(kind, value);
    } catch (const std::exception&) {
        return value;
    }
}

} // namespace

kv::Variant TCodeConverter::ToDatabase(const kv::Variant& value) const
{
    return convertQuietly(*this, conversionMode_, value);
}

kv::Variant TCodeConverter::FromDisplay(const kv::Variant& value) const
{
    return convertQuietly(*this, languageType_, value);
}

QString TCodeConverter::Big5ToGb(const QString& text) const
{
    return ConvertText(Big5ToGbKind, text);
}

QString TCodeConverter::GbToBig5(const QString& text) const
{
    return ConvertText(GbToBig5Kind, text);
}

int TCodeConverter::CharsetForKind(int kind)
{
    if (kind == 0 || kind == 1 || kind == 4)
        return kv::Gb2312Charset;
    if (kind == 2 || kind == 3)
        return kv::ChineseBig5Charset;
    return kv::DefaultCharset;
}

void TCodeConverter::ApplyFont(int kind, QFont& font)
{
    // Kinds outside 0 to 4 leave the font untouched. Inside that range the font is mapped with
    // SimSun and the character set from CharsetForKind, for example GB2312 for kind 1 and Big5 for
    // kind 2.
    if (kind >= 0 && kind <= 4)
        kv::CjkFontMapping::apply(font, QStringLiteral("SimSun"), CharsetForKind(kind));
}

void TCodeConverter::ConvertFormCaption(QWidget* form, int kind) const
{
    if (form && settings_.systemCodePage == QLatin1String("950"))
        form->setWindowTitle(ConvertText(kind, form->windowTitle()));
}

void TCodeConverter::applyScreenFonts() const
{
    // The hint and menu fonts are the application's, as the screen's were; the
    // default font stays the host's. Qt builds each tool tip anew, so the hint
    // window needs no rebuilding.
    for (const char* className : {"QToolTip", "QMenu", "QMenuBar"}) {
        // Each class-specific font is read, mapped for the language type and set back for that
        // class name only.
        QFont font = QApplication::font(className);
        ApplyFont(languageType_, font);
        QApplication::setFont(font, className);
    }
}

void TCodeConverter::ConvertForm(QWidget* form, const QString& mark, bool flag)
{
    Q_UNUSED(flag);
    if (!translator_ || !form)
        return;
    ConvertFormCaption(form, languageType_);
    kv::FormTextConverter pass([this](const QString& text) { return ConvertText(languageType_, text); },
                               [this](QFont& font) {
                                   ApplyFont(languageType_, font);
                                   return CharsetForKind(languageType_);
                               });
    form->setToolTip(ConvertText(languageType_, form->toolTip()));
    // ButtonHint is converted only when the form's class declares a QString property by that name;
    // a property of any other type is left alone.
    const QMetaProperty buttonHint = form->metaObject()->property(form->metaObject()->indexOfProperty("ButtonHint"));
    if (buttonHint.isValid() && buttonHint.metaType().id() == QMetaType::QString)
        buttonHint.write(form, ConvertText(languageType_, buttonHint.read(form).toString()));
    applyScreenFonts();
    // With language type 0 a translator can still exist for the database mode. The caption and
    // hint then pass through ConvertText unchanged and the fonts are still mapped for kind 0, but
    // no component is visited.
    if (languageType_ == 0)
        return;
    // Converting may rebuild a widget's internal children, so the list is held
    // through guarded pointers and components that went away are passed over.
    QList<QPointer<QObject>> components;
    // findChildren searches recursively by default, so components inside containers are included;
    // the whole list is taken before any conversion starts.
    for (QObject* child : form->findChildren<QObject*>()) {
        if (isComponent(child))
            components.append(child);
    }
    ConversionFailures failures;
    for (const QPointer<QObject>& component : components) {
        if (!component)
            continue;
        try {
            // A failing component is noted and the loop goes on; the one pass keeps its record of
            // converted texts across all components.
            convertComponent(pass, component, mark);
        } catch (const std::exception& error) {
            failures.note(component->objectName(), error);
        }
    }
    failures.report(form->objectName());
}

// One component of ConvertForm. With a mark, a component of the exclusion list
// keeps its own font from now on; an entry with property names converts every
// other standard property, a bare name leaves the component as it was authored.
void TCodeConverter::convertComponent(kv::FormTextConverter& pass, QObject* component, const QString& mark) const
{
    // Exclusions are consulted only when a mark is given. ConvertQbeForm passes one, so entries
    // left from its last call also apply to any later call that has a mark.
    const QString* exclusion = mark.isEmpty() ? nullptr : findExclusion(exclusions_, component->objectName());
    if (!exclusion) {
        pass.convertComponent(component);
        return;
    }
    if (kv::PropertyAccess::hasProperty(component, QStringLiteral("ParentFont")))
        kv::PropertyAccess::setProperty(component, QStringLiteral("ParentFont"), false);
    const QStringList fields = exclusion->split(exclusionSeparator);
    // A bare name such as "Edit1" stops here, unconverted. "Grid1" joined with "Font" and "hint"
    // gives keptNames FONT and HINT, so every other standard property is converted and no
    // kind-specific text is.
    if (fields.size() < 2)
        return;
    QStringList keptNames;
    for (const QString& field : fields.mid(1))
        keptNames.append(field.trimmed().toUpper());
    pass.convertStandardProperties(component, keptNames);
}

void TCodeConverter::addExclusions(const kv::Variant& names, bool joining)
{
    // A top-level string becomes a bare entry. A nested array has its elements joined by the
    // separator into a single entry, appended once the nested walk ends: "Edit1" followed by the
    // array Grid1, Font, Hint gives two entries, "Edit1" and the joined "Grid1", "Font", "Hint".
    for (int index = names.lowBound(); index <= names.highBound(); ++index) {
        const kv::Variant& element = names.at(index);
        if (element.isArray()) {
            addExclusions(element, true);
            exclusions_.append(pendingExclusion_);
            pendingExclusion_.clear();
        } else if (joining) {
            if (!pendingExclusion_.isEmpty())
                pendingExclusion_ += exclusionSeparator;
            pendingExclusion_ += element.toString();
        } else {
            exclusions_.append(element.toString());
        }
    }
}

void TCodeConverter::ConvertQbeForm(QWidget* form, const kv::Variant& names, bool flag)
{
    if (!translator_)
        return;
    // The list is rebuilt on each call. Names that are not a one-dimensional array leave it empty,
    // so every component is converted in full.
    exclusions_.clear();
    pendingExclusion_.clear();
    if (names.isArray() && names.dimensionCount() == 1)
        addExclusions(names, false);
    ConvertForm(form, QStringLiteral("DO"), flag);
}

kv::DialogButton TCodeConverter::ShowMessageDlg(const QString& text, kv::DialogType type,
                                                const QList<kv::DialogButton>& buttons) const
{
    if (text.isEmpty())
        return kv::DialogButton::None;
    kv::MessageRequest request;
    request.type = type;
    request.text = text;
    // Chinese message boxes measured their text too narrow; the padding keeps
    // the last characters from wrapping on their own.
    if (settings_.uiCodePage == QLatin1String("936") || settings_.systemCodePage == QLatin1String("936"))
        request.text += QStringLiteral("      ");
    request.buttons = buttons;
    QFont font = QApplication::font();
    ApplyFont(languageType_, font);
    request.fontName = font.family();
    request.fontCharset = CharsetForKind(languageType_);
    // A minimized owner form is restored first and lends its window title as the caption; with no
    // widget among the converter's ancestors, the caption stays unset.
    if (QWidget* form = ownerForm(this)) {
        if (form->isMinimized())
            form->showNormal();
        request.caption = form->windowTitle();
    }
    return kv::DialogService::current().showMessage(request);
}
