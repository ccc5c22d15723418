// TMT_Doc: one form-format document, the XML an administrator stores on the server
// to re-arrange a screen without a new build: hide controls, rename captions, move
// controls between the head and the tail of the form or onto another head page, and
// order a grid's columns.
//
// Layout: the document element MT_User (attributes CompanyID, ProgID) holds one
// Components element; under it one Component element per control, identified by
// its ID attribute (the control's name, or the form's own name for the form). The
// child elements of a Component are settings: element name = property name, text =
// value. Under a grid's Component, one Field element per data-set field (ID = the
// field name) with an Index setting (attribute or child element).
//
// Applying is all or nothing: every setting of a document is checked first (the
// control exists, the value fits the property's type, a page to move onto exists),
// and only a document that passes changes the form; a refusal raises
// FormatDocumentError and leaves the form as it was. Settings that name no control
// or no property are skipped and listed in the report, because documents also carry
// settings other parts read (Required, DataSource) and outlive the forms they were
// written for.
//
// Text handling: the document is held as Unicode (pugixml, UTF-8 inside); its
// declaration keeps the encoding "GB2312" it is stored with. Values pass the form's
// code converter for display (ToDisplay) before they are set. Ids are matched
// exactly (case-sensitive), through XPath variables, never pasted into a query.
//
// The document does not own the converter; the converter must outlive it. Not
// thread-safe: it runs on the user-interface thread with the form.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace kv {
class Variant;
}

class QObject;
class QWidget;
class TClientDataSet;
class TCodeConverter;

// What an application did: settings applied, and the ones skipped with the reason.
struct TFormatApplyReport {
    int applied = 0;
    QStringList skipped;
};

class TMT_Doc {
public:
    explicit TMT_Doc(const TCodeConverter* converter = nullptr);
    // Loads text after the empty document; raises FormatDocumentError when it does not parse.
    explicit TMT_Doc(const QString& text, const TCodeConverter* converter = nullptr);
    ~TMT_Doc();
    TMT_Doc(const TMT_Doc&) = delete;
    TMT_Doc& operator=(const TMT_Doc&) = delete;

    // The document every form starts with: declaration, comment, empty MT_User and Components.
    static QString EmptyText();

    // Parses text and finds (creating it when missing) the Components element. A text
    // that does not parse raises FormatDocumentError and keeps the document as it was.
    void LoadText(const QString& text);
    // The document as XML text, declaration included.
    QString XmlText() const;

    // The child of parent with tag and ID attribute id; with create, a missing one is
    // appended with that ID. An empty node when missing and not created.
    pugi::xml_node FindElement(pugi::xml_node parent, const QString& tag, const QString& id, bool create);

    pugi::xml_node DocumentElement() const;
    pugi::xml_node Components() const { return components_; }
    const pugi::xml_document& Document() const { return *document_; }
    // The value of a control's setting (attribute or child element), empty when not set.
    QString ComponentSetting(const QString& componentId, const QString& name) const;

    // Applies every Component element to the form and the controls it owns.
    TFormatApplyReport ApplyToForm(QWidget* form);
    // Orders the fields of the grid's data set (what the grid shows as its columns) by
    // the Field elements of the Component id; nothing when the document has none.
    void ApplyToGrid(const QObject* grid, const QString& id);
    void ApplyToDataSet(TClientDataSet& dataSet, const QString& id);
    // One setting on one component (see ApplyToForm); raises FormatDocumentError for
    // a value that does not fit, and changes nothing then. False when nothing applied.
    bool SetProperty(QObject* component, const QString& name, const QString& value);

    // Replaces the document with the one the application server keeps for the program
    // and user ("GetFormat"; the server answers the company's document of the logged-in
    // company when the user has none of their own), converted to simplified script when the database is
    // traditional. An empty answer, text that does not parse or a failed call leaves
    // the empty document; true when the server's document was taken.
    bool LoadFromServer(const kv::Variant& appServer, const QString& programId, const QString& userId);

private:
    using Change = std::function<bool()>;

    // Checks one setting on a component of form and returns the changes it makes,
    // without making them; an empty list when the setting names nothing it knows.
    QList<Change> PlanSetting(QWidget* form, QObject* component, const QString& name, const QString& value) const;
    Change PlanParent(QWidget* form, QObject* component, const QString& value) const;
    QString ToDisplay(const QString& text) const;

    const TCodeConverter* converter_;
    std::unique_ptr<pugi::xml_document> document_;
    pugi::xml_node components_;
};
