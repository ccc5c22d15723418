/*
 * Reads and writes a flat settings XML document. parse walks the stream counting element depth,
 * keeping the root's name and attributes and the text of each second-level element. setChild and
 * mergeFrom update name/value pairs in place, so the first order of names is kept, and toXml
 * writes the root, its attributes and the children back out in that order.
 */
#include "SettingsDocument.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kvshell {
namespace {

// Overwrites the first pair with this name or appends a new one, so each name appears once and
// keeps its first position.
void setPair(QList<QPair<QString, QString>>& pairs, const QString& name, const QString& value)
{
    for (auto& pair : pairs) {
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    }
    pairs.append({name, value});
}

} // namespace

std::optional<SettingsDocument> SettingsDocument::parse(const QString& xml)
{
    QXmlStreamReader reader(xml);
    SettingsDocument document;
    int depth = 0;
    QString child;
    QString childText;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1) {
                document.rootName_ = reader.name().toString();
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    document.attributes_.append({attribute.name().toString(), attribute.value().toString()});
            } else if (depth == 2) {
                child = reader.name().toString();
                childText.clear();
            }
        } else if (reader.isCharacters() && depth == 2) {
            childText += reader.text();
        } else if (reader.isEndElement()) {
            // A repeated child name overwrites the earlier text at its first position:
            // <a>1</a><a>2</a> keeps one a holding 2.
            if (depth == 2)
                document.setChild(child, childText);
            --depth;
        }
    }
    // Text that never opens a root element yields nothing, even if the reader reports no error.
    if (reader.hasError() || document.rootName_.isEmpty())
        return std::nullopt;
    return document;
}

QStringList SettingsDocument::childTexts() const
{
    QStringList texts;
    for (const auto& child : children_)
        texts << child.second;
    return texts;
}

void SettingsDocument::setChild(const QString& name, const QString& text)
{
    setPair(children_, name, text);
}

void SettingsDocument::mergeFrom(const SettingsDocument& other)
{
    for (const auto& attribute : other.attributes_)
        setPair(attributes_, attribute.first, attribute.second);
    for (const auto& child : other.children_)
        setPair(children_, child.first, child.second);
}

QString SettingsDocument::toXml() const
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(rootName_);
    for (const auto& attribute : attributes_)
        writer.writeAttribute(attribute.first, attribute.second);
    for (const auto& child : children_)
        writer.writeTextElement(child.first, child.second);
    writer.writeEndElement();
    return xml;
}

} // namespace kvshell
