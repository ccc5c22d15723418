// Reading an import text: records with their head and body rows, the names a
// row leaves out, and the checks that run before anything is added.
#include "framework/rules/DataImport.h"

#include <gtest/gtest.h>

namespace {

using kv::DataImportError;
using kv::ImportValues;

TEST(DataImportTest, RecordsCarryTheirHeadAndBodyRows)
{
    // The dataimport element sits inside an outer <x> element. headfields "TC001| TC002|", with a
    // blank and a trailing bar, still yields exactly the two names checked on the next line.
    const kv::DataImportDocument document = kv::ReadDataImport(QStringLiteral(
        "<x><dataimport headfields=\"TC001| TC002|\" bodyfields=\"TD003|TD004\">"
        "<order><head><row TC001=\"A01\" TC002=\"甲\"/></head>"
        "<body><line TD003=\"1\" TD004=\"螺丝\"/><line TD004=\"\"/></body></order>"
        "<!-- a comment is no record -->"
        "<order><head><row TC002=\"乙\" other=\"ignored\"/></head></order>"
        "</dataimport></x>"));
    EXPECT_EQ(document.headFields, (QStringList{"TC001", "TC002"}));
    EXPECT_EQ(document.bodyFields, (QStringList{"TD003", "TD004"}));
    ASSERT_EQ(document.records.size(), 2);
    // Record 0's head comes from its head/row element.
    EXPECT_EQ(document.records[0].head, (ImportValues{{"TC001", "A01"}, {"TC002", "甲"}}));
    ASSERT_EQ(document.records[0].body.size(), 2);
    EXPECT_EQ(document.records[0].body[0], (ImportValues{{"TD003", "1"}, {"TD004", "螺丝"}}));
    // The second body line keeps TD004 with an empty value and leaves out TD003. An attribute that
    // is present but empty stays in the row; an absent one is not filled in.
    EXPECT_EQ(document.records[0].body[1], (ImportValues{{"TD004", ""}}));
    // The comment node between the orders did not become a record, and record 1's "other"
    // attribute is not among the head fields and is dropped.
    EXPECT_EQ(document.records[1].head, (ImportValues{{"TC002", "乙"}}));
    EXPECT_TRUE(document.records[1].body.isEmpty());
}

// Each text must raise DataImportError with exactly the message in its row. The empty text fails
// as XML at byte 1; a record without head/row is counted from 1; a document element other than
// dataimport is reported as missing.
TEST(DataImportTest, TextsThatCannotBeReadSayWhy)
{
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"", "导入资料不是正确的 XML: No document element found (第 1 个字节)"},
        {"<dataimport><r><head/></r></dataimport>", "导入资料第 1 笔缺少 head/row"},
        {"<root/>", "导入资料缺少 dataimport 元素"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            kv::ReadDataImport(QString::fromUtf8(row.text));
            // Reached only when no exception was raised, which fails that row.
            ADD_FAILURE() << "read";
        } catch (const DataImportError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        }
    }
}

// CheckImportFields takes the document, a predicate for head field names, and a predicate for body
// field names or nullptr when the job has no body data set. On a problem it raises DataImportError
// with that problem's message; otherwise it returns quietly.
TEST(DataImportTest, FieldsAreCheckedAgainstTheDataSets)
{
    const kv::DataImportDocument withBody = kv::ReadDataImport(QStringLiteral(
        "<dataimport headfields=\"A|B\" bodyfields=\"C\"><r><head><row A=\"1\"/></head><body><l C=\"2\"/></body></r>"
        "</dataimport>"));
    const kv::DataImportDocument headOnly = kv::ReadDataImport(
        QStringLiteral("<dataimport headfields=\"A\" bodyfields=\"Z\"><r><head><row A=\"1\"/></head></r></dataimport>"));
    // Turns a name list into a predicate. The inner lambda captures the list by value, so it
    // outlives this call.
    auto known = [](const QStringList& names) {
        return [names](const QString& name) { return names.contains(name); };
    };
    const struct {
        const char* name;
        const kv::DataImportDocument& document;
        QStringList head;
        bool hasBody;
        QStringList body;
        const char* message;   // "" when the fields fit
    } rows[] = {
        {"all known", withBody, {"A", "B"}, true, {"C"}, ""},
        {"head field unknown", withBody, {"A"}, true, {"C"}, "导入资料的单头栏位 B 不存在"},
        {"body field unknown", withBody, {"A", "B"}, true, {}, "导入资料的单身栏位 C 不存在"},
        {"no body data set", withBody, {"A", "B"}, false, {}, "导入资料有单身, 但本作业没有单身资料"},
        {"body fields without body rows", headOnly, {"A"}, false, {}, ""},
    };
    // The last row passes even though body field Z is unknown and no body predicate is given,
    // because headOnly has no body rows.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString message;
        try {
            // Wrapping the body lambda in std::function gives both branches one type; nullptr
            // stands for a job with no body data set.
            kv::CheckImportFields(row.document, known(row.head),
                                  row.hasBody ? std::function<bool(const QString&)>(known(row.body)) : nullptr);
        } catch (const DataImportError& error) {
            // message stays empty when nothing is raised, which matches the rows whose expected
            // text is "".
            message = error.message();
        }
        EXPECT_EQ(message, QString::fromUtf8(row.message));
    }
}

} // namespace
