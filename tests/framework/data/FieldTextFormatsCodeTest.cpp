// Code entry: kept as typed, or resolved by the lookup window by the company
// parameter, with the request the lookup window receives.
#include "framework/data/CodeFieldEntry.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A lookup window that records what it was asked and gives a prepared answer.
class CodeEntryTest : public ::testing::Test {
protected:
    // Runs resolveCodeEntry and resolveBarCodeEntry against a fake lookup that records every
    // request and answers from a map keyed "key/secondKey", or with an empty Variant when the map
    // has no entry. The company parameter decides whether the typed code is kept, converted by
    // toDatabaseScript (marked here with "db:"), or sent to the lookup, whose first answer cell
    // becomes the stored code. The recorded requests show which key was asked and with which extra
    // parameters. The file also covers firstAnswerCell and lookupKeyFor, which read the answer and
    // choose the key.
    CodeEntryServices services()
    {
        CodeEntryServices result;
        result.toDatabaseScript = [](const QString& text) { return QStringLiteral("db:") + text; };
        // The lambda captures this, so services() must be called on a live fixture; requests keeps
        // growing until a test clears it.
        result.lookUp = [this](const LookUpRequest& request) {
            requests.push_back(request);
            const auto answer = answers.find(request.key.toString() + QLatin1Char('/') + request.secondKey.toString());
            return answer == answers.end() ? Variant() : answer->second;
        };
        return result;
    }

    static Variant table(const QString& code)
    {
        // Two columns, the code first and then a name, so only column 0 may reach the stored
        // value.
        Variant answer = Variant::createArray2D(0, 0, 0, 1);
        answer.at(0, 0) = code;
        answer.at(0, 1) = QStringLiteral("name");
        return answer;
    }

    std::map<QString, Variant> answers;
    std::vector<LookUpRequest> requests;
};

TEST_F(CodeEntryTest, ParameterDecidesBetweenTypedCodeAndLookup)
{
    // The two answers differ, so the stored code shows which key was asked: 67 for parameter "2",
    // and 66 for "0" and for an empty parameter.
    answers[QStringLiteral("ACTMA/67")] = table(QStringLiteral("A001"));
    answers[QStringLiteral("ACTMA/66")] = table(QStringLiteral("A002"));
    struct Row {
        const char* parameter;
        const char* typed;
        const char* stored;
        int lookups;
    };
    const Row rows[] = {
        {"1", "c1", "db:c1", 0},   // kept as typed, in the database's script
        {"2", "c1", "A001", 1},    // "2" asks the key after the handler's
        {"0", "c1", "A002", 1},
        {"", "c1", "A002", 1},
        {"2", "", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("parameter ") + row.parameter + " typed " + row.typed);
        // Cleared for each row so the count covers only that row's lookups; an empty typed code
        // makes none.
        requests.clear();
        const QString stored = resolveCodeEntry(QString::fromUtf8(row.typed), QString::fromUtf8(row.parameter),
                                                 costCodeLookup(), Variant(), services());
        EXPECT_EQ(stored.toStdString(), std::string(row.stored));
        EXPECT_EQ(int(requests.size()), row.lookups);
    }
}

TEST_F(CodeEntryTest, LookupRequestCarriesConvertedParameters)
{
    resolveCodeEntry(QStringLiteral("c1"), QStringLiteral("2"), customerCodeLookup(), Variant(), services());
    ASSERT_EQ(requests.size(), 1u);
    // With parameter "2" the second key is "62" and option is set, and the typed code arrives
    // converted as the only extra parameter.
    EXPECT_EQ(requests[0].key, Variant("COPMA"));
    EXPECT_EQ(requests[0].secondKey, Variant("62"));
    EXPECT_EQ(requests[0].extraParameter, Variant::arrayOf({Variant("db:c1")}));
    EXPECT_TRUE(requests[0].option);

    requests.clear();
    // Given extra parameters take the typed code's place: the string is converted, while the
    // number 7 passes unchanged. Parameter "3" also asks the lookup.
    resolveCodeEntry(QStringLiteral("c1"), QStringLiteral("3"), costCodeLookup(),
                     Variant::arrayOf({Variant("x"), Variant(7)}), services());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].extraParameter, Variant::arrayOf({Variant("db:x"), Variant(7)}));
}

TEST_F(CodeEntryTest, NoAnswerKeepsTheConvertedTypedCode)
{
    // The answer exists but has no cells (bounds 0..-1), so nothing is read from it and the typed
    // code is kept, converted.
    answers[QStringLiteral("PURMA/06")] = Variant::createArray(0, -1);   // an empty answer
    EXPECT_EQ(resolveCodeEntry(QStringLiteral("p1"), QStringLiteral("2"),
                               CodeLookup{"SYS055", "PURMA", "05"}, Variant(), services()),
              QStringLiteral("db:p1"));
    ASSERT_EQ(requests.size(), 1u);
    // Parameter "2" moves the handler's "05" to "06".
    EXPECT_EQ(requests[0].secondKey, Variant("06"));
}

TEST_F(CodeEntryTest, ItemCodesTryTheBarCodeTableFirst)
{
    // Both tables answer, so the stored code shows which one was used.
    answers[QStringLiteral("INVMH/01")] = table(QStringLiteral("ITEM-BY-BARCODE"));
    answers[QStringLiteral("INVMB/63")] = table(QStringLiteral("ITEM"));
    struct Row {
        const char* parameter;
        const char* codeKind;
        std::optional<QString> stored;
    };
    const Row rows[] = {
        {"3", "2", QStringLiteral("ITEM-BY-BARCODE")},
        {"3", "1", QStringLiteral("ITEM")},
        {"1", "", QStringLiteral("db:i1")},
        {"4", "", std::nullopt},   // other parameter values leave the field alone
        {"", "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("parameter ") + row.parameter + " code kind " + row.codeKind);
        // Code kind "2" tries the bar-code table first. Kind "1" goes straight to the item table
        // even though the bar-code table would answer. Parameter "1" keeps the typed code, and any
        // other parameter gives nullopt, leaving the field alone.
        EXPECT_EQ(resolveBarCodeEntry(QStringLiteral("i1"), QString::fromUtf8(row.parameter),
                                      QString::fromUtf8(row.codeKind), barCodeLookup(), Variant(), services()),
                  row.stored);
    }
    // With no bar-code answer, kind "2" falls back to the item table.
    answers.erase(QStringLiteral("INVMH/01"));
    EXPECT_EQ(resolveBarCodeEntry(QStringLiteral("i1"), QStringLiteral("3"), QStringLiteral("2"), barCodeLookup(),
                                  Variant(), services()),
              QStringLiteral("ITEM"));
}

TEST(CodeFieldEntry, FirstAnswerCellOfEveryArrayShape)
{
    // The bounds start at 1, so the first cell is (1,1), not (0,0).
    Variant twoDimensional = Variant::createArray2D(1, 2, 1, 2);
    twoDimensional.at(1, 1) = QStringLiteral("a");
    EXPECT_EQ(firstAnswerCell(twoDimensional), Variant("a"));
    // A nested array gives the first element of its first row. An empty array, a scalar or an
    // empty Variant give nullopt.
    EXPECT_EQ(firstAnswerCell(Variant::arrayOf({Variant::arrayOf({Variant("b"), Variant("x")})})), Variant("b"));
    EXPECT_EQ(firstAnswerCell(Variant::arrayOf({Variant("c")})), Variant("c"));
    EXPECT_EQ(firstAnswerCell(Variant::createArray(0, -1)), std::nullopt);
    EXPECT_EQ(firstAnswerCell(Variant("scalar")), std::nullopt);
    EXPECT_EQ(firstAnswerCell(Variant()), std::nullopt);
}

TEST(CodeFieldEntry, LookupKeyAfterTheHandlersKey)
{
    // Parameter "2" adds one and keeps two digits ("09" becomes "10"), "3" keeps the key, and an
    // empty key stays empty.
    EXPECT_EQ(lookupKeyFor(QStringLiteral("2"), QStringLiteral("66")), QStringLiteral("67"));
    EXPECT_EQ(lookupKeyFor(QStringLiteral("2"), QStringLiteral("09")), QStringLiteral("10"));
    EXPECT_EQ(lookupKeyFor(QStringLiteral("3"), QStringLiteral("63")), QStringLiteral("63"));
    EXPECT_EQ(lookupKeyFor(QStringLiteral("2"), QString()), QString());
}

} // namespace
} // namespace kv
