/*
 * Reads every *.Lng file of one folder into a parsed document keyed by the file's base name, then
 * answers lookups against those documents; words tries a window's classes in order and stops at
 * the first file that has the text, while hasMessage searches a single class's file.
 */
#include "venq31/LanguagePack.h"

#include "environment/LanguageDocument.h"

#include <QDir>
#include <QFileInfo>

namespace kvtest {

namespace {

bool hasText(const pugi::xml_attribute& attribute)
{
    // A present but empty attribute counts as no wording.
    return attribute && *attribute.value() != '\0';
}

} // namespace

LanguagePack::LanguagePack(const QString& folder) : folder_(folder)
{
    const QDir directory(folder);
    // "TfrmVenQ31.Lng" is stored under "TfrmVenQ31"; a second file with the same base name
    // replaces the first.
    for (const QFileInfo& file : directory.entryInfoList({QStringLiteral("*.Lng")}, QDir::Files))
        documents_.insert(file.completeBaseName(), kv::LanguageDocument::fromFile(file.filePath()));
}

bool LanguagePack::words(const QStringList& classes, const QString& component, const QString& property) const
{
    const QByteArray propertyName = property.toUtf8();
    for (const QString& className : classes) {
        const auto document = documents_.value(className);
        if (!document)
            continue;
        pugi::xml_node element = document->document_element();
        // An empty component means the window's own property, read from the document element.
        if (!component.isEmpty()) {
            pugi::xpath_variable_set variables;
            variables.set("name", component.toUtf8().constData());
            // Passing the name as an XPath variable keeps any quote in it out of the query text.
            const pugi::xpath_query query("(//*[name()=$name])[1]", &variables);
            // With no matching element the node is null, so this class is skipped.
            element = query.evaluate_node(*document).node();
        }
        if (element && hasText(element.attribute(propertyName.constData())))
            return true;
    }
    return false;
}

bool LanguagePack::hasMessage(const QString& section, const QString& key) const
{
    const auto document = documents_.value(section);
    if (!document)
        return false;
    // Any Msg element anywhere in the file qualifies.
    for (const pugi::xpath_node& messages : document->select_nodes("//Msg"))
        if (hasText(messages.node().attribute(key.toUtf8().constData())))
            return true;
    return false;
}

} // namespace kvtest
