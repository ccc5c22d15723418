/*
 * Reads the import XML into head and body field lists and one record per child element of
 * "dataimport", then checks the listed field names against the caller's predicates. Both functions
 * only build or inspect values and throw DataImportError on the first problem, so a caller can run
 * ReadDataImport and then CheckImportFields before adding any record.
 */
#include "framework/rules/DataImport.h"

#include <pugixml.hpp>

#include <algorithm>

namespace kv {

namespace {

QStringList fieldList(const pugi::xml_node& element, const char* attribute)
{
    QStringList names;
    // A missing attribute has an empty value, which splits into one empty name and is dropped, so
    // the list is empty.
    for (const QString& name : QString::fromUtf8(element.attribute(attribute).value()).split(QLatin1Char('|')))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    return names;
}

ImportValues rowValues(const pugi::xml_node& row, const QStringList& fields)
{
    ImportValues values;
    for (const QString& field : fields) {
        // Values follow the field list's order, not the row's attribute order; attributes not
        // listed are ignored, and the name lookup is case-sensitive.
        const pugi::xml_attribute attribute = row.attribute(field.toUtf8().constData());
        if (attribute)
            values.append({field, QString::fromUtf8(attribute.value())});
    }
    return values;
}

} // namespace

DataImportDocument ReadDataImport(const QString& text)
{
    pugi::xml_document xml;
    const QByteArray bytes = text.toUtf8();
    // The text is converted to UTF-8 and the encoding is given, so pugixml does not guess it.
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                                                          pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw DataImportError(QStringLiteral("导入资料不是正确的 XML: %1 (第 %2 个字节)")
                                  .arg(QString::fromUtf8(parsed.description()))
                                  .arg(parsed.offset + 1));
    // The XPath takes the first "dataimport" element in document order, at any depth.
    const pugi::xml_node root = xml.select_node("//dataimport").node();
    if (!root)
        throw DataImportError(QStringLiteral("导入资料缺少 dataimport 元素"));

    DataImportDocument document;
    document.headFields = fieldList(root, "headfields");
    document.bodyFields = fieldList(root, "bodyfields");
    // Only element children are counted, so the record number in a message is 1-based among
    // records, ignoring comments and text.
    int number = 0;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        ++number;
        // A missing "head" gives a null node whose child is also null, so a missing head and a
        // missing row both throw here.
        const pugi::xml_node head = child.child("head").child("row");
        if (!head)
            throw DataImportError(QStringLiteral("导入资料第 %1 笔缺少 head/row").arg(number));
        ImportRecord record;
        record.head = rowValues(head, document.headFields);
        // A record without "body" has no children and so no body rows.
        for (const pugi::xml_node& row : child.child("body").children())
            if (row.type() == pugi::node_element)
                record.body.append(rowValues(row, document.bodyFields));
        document.records.append(record);
    }
    return document;
}

void CheckImportFields(const DataImportDocument& document, const std::function<bool(const QString&)>& hasHeadField,
                       const std::function<bool(const QString&)>& hasBodyField)
{
    for (const QString& field : document.headFields)
        if (!hasHeadField(field))
            throw DataImportError(QStringLiteral("导入资料的单头栏位 %1 不存在").arg(field));
    // Head fields are always checked; body fields only when at least one record has a body row.
    const bool hasBodyRows = std::any_of(document.records.begin(), document.records.end(),
                                         [](const ImportRecord& record) { return !record.body.isEmpty(); });
    if (!hasBodyRows)
        return;
    // An empty std::function means there is no body data set to hold the rows.
    if (!hasBodyField)
        throw DataImportError(QStringLiteral("导入资料有单身, 但本作业没有单身资料"));
    for (const QString& field : document.bodyFields)
        if (!hasBodyField(field))
            throw DataImportError(QStringLiteral("导入资料的单身栏位 %1 不存在").arg(field));
}

} // namespace kv
