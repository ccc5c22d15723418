// SettingsDocument: one per-user settings document, the small XML text in which
// the work centre keeps a section of a user's preferences:
//
//   <InputSettings001><IsFocusPageOne>True</IsFocusPageOne></InputSettings001>
//
// A document is its root element (name and attributes) and a flat list of child
// elements with their texts, in order; deeper structure is not kept. Parsing uses
// Qt's stream reader, writing its stream writer, so texts are escaped properly.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvshell {

class SettingsDocument {
public:
    explicit SettingsDocument(QString rootName = {}) : rootName_(std::move(rootName)) {}

    // Nothing when the text is no well-formed document.
    static std::optional<SettingsDocument> parse(const QString& xml);

    QString rootName() const { return rootName_; }
    bool isEmpty() const { return children_.isEmpty() && attributes_.isEmpty(); }
    QStringList childTexts() const;
    // Sets (or adds, at the end) the child element `name`.
    void setChild(const QString& name, const QString& text);
    // Every child and attribute of `other` over this one's.
    void mergeFrom(const SettingsDocument& other);
    QString toXml() const;

private:
    QString rootName_;
    QList<QPair<QString, QString>> attributes_;
    QList<QPair<QString, QString>> children_;
};

} // namespace kvshell
