// FormTextConverter: one pass of a code converter over the components of a form,
// converting each component's texts and fonts for the UI code page.
//
// For each component it converts the standard set of properties, in this order:
// Font, TitleFont, Caption, Hint and ButtonHint, Items, Lines, Text, Panels; then
// the texts that only some kinds of component hold: list and tree views (column
// captions, item texts in every column), tables (header and cell texts, cell
// hints), tab widgets and tab bars (tab texts and hints), menus and menu bars
// (item captions, through sub-menus). Simple properties go through
// PropertyAccess, so a property is touched only when the component has it.
//
// A text is converted at most once per pass, even when two components show it
// (a menu item is also a component of its own; a tab's text is also its page's
// caption), because converting converted text again is not always harmless.
// Components bound to a data field keep their Text: it comes from the database.
// It does not decide which components to visit or skip; TCodeConverter does.
#pragma once

#include <QFont>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace kv {

class FormTextConverter {
public:
    using TextConversion = std::function<QString(const QString&)>;
    // Changes a font and answers the character set it now has.
    using FontConversion = std::function<int(QFont&)>;

    FormTextConverter(TextConversion convertText, FontConversion convertFont);

    // Standard set then kind-specific texts.
    void convertComponent(QObject* component);
    // Only the standard properties whose upper-case names are not in keptNames.
    void convertStandardProperties(QObject* component, const QStringList& keptNames = {});

private:
    bool firstTime(const QObject* object, const QString& property);
    void convertFont(QObject* component);
    void convertTitleFont(QObject* component);
    void convertStringProperty(QObject* component, const QString& property);
    void convertItems(QObject* component);
    void convertLines(QObject* component);
    void convertText(QObject* component);
    void convertPanels(QObject* component);
    void convertKindSpecific(QObject* component);
    QStringList convertLineList(const QStringList& lines) const;

    TextConversion convertText_;
    FontConversion convertFont_;
    QSet<QPair<const QObject*, QString>> converted_;
};

} // namespace kv
