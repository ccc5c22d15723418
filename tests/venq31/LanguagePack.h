// LanguagePack: one language's folder of language files (an installation's
// MultiLanguage/ENG, say), read as the language controller reads it, to answer
// whether a text has a wording there.
//
// A component's property is worded when a file of its window's class chain
// has, in the first element named after the component (the window's own
// properties: the document element), a non-empty attribute of that property
// path; a message when the class's file has a non-empty attribute of that name
// on an element "Msg". A file that does not parse raises
// LanguageControllerError when the pack is read, naming the file.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

namespace kvtest {

class LanguagePack {
public:
    explicit LanguagePack(const QString& folder);

    bool words(const QStringList& classes, const QString& component, const QString& property) const;
    bool hasMessage(const QString& section, const QString& key) const;
    QString folder() const { return folder_; }

private:
    QString folder_;
    QHash<QString, std::shared_ptr<pugi::xml_document>> documents_;   // by class name
};

} // namespace kvtest
