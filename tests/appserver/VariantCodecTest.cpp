// The wire forms of a Variant: every kind survives both forms with its type and
// array bounds, and damaged input is refused with a message, never read past.
#include "DemoFixture.h"

#include "platform/automation/VariantCodec.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>

using kv::Variant;
using kv::VarType;
using kv::VariantCodec;

namespace {

// Builds a table whose rows run 1 to 3 and columns 0 to 2, so the round trip also has to keep a
// lower bound that is not zero. Column 2 holds 1.5, 3.0 and 4.5, from row times 1.5.
Variant sampleTable()
{
    // The loops below index rows from 1 and columns from 0, which matches the first pair of bounds
    // being the rows and the second pair the columns.
    Variant table = Variant::createArray2D(1, 3, 0, 2);
    for (int row = 1; row <= 3; ++row) {
        table.at(row, 0) = QStringLiteral("S001");           // repeats: sent as back references
        // Each row gets different non-ASCII text, so this column has no repeats, unlike column 0.
        table.at(row, 1) = QStringLiteral("品名%1").arg(row);
        table.at(row, 2) = row * 1.5;
    }
    return table;
}

// Pairs a label with one value that goes through every wire form.
struct RoundTripCase {
    const char* name;
    Variant value;
};

class WireForms : public ::testing::TestWithParam<RoundTripCase> {};

// Compares recursively: the type code, the dimension count, and each dimension's low and high
// bounds, with dimensions numbered from 1. Arrays are then compared element by element, so a
// mismatch is reported at the element where it occurs. Only scalars use operator==, and a failure
// prints the decoded type's name.
void expectSame(const Variant& decoded, const Variant& original)
{
    EXPECT_EQ(decoded.typeCode(), original.typeCode());
    EXPECT_EQ(decoded.dimensionCount(), original.dimensionCount());
    for (int dimension = 1; dimension <= original.dimensionCount(); ++dimension) {
        EXPECT_EQ(decoded.lowBound(dimension), original.lowBound(dimension));
        EXPECT_EQ(decoded.highBound(dimension), original.highBound(dimension));
    }
    if (original.isArray()) {
        // ASSERT_EQ returns from this call on a count mismatch, so the loop never indexes past the
        // decoded elements.
        ASSERT_EQ(decoded.arrayElements().size(), original.arrayElements().size());
        for (std::size_t index = 0; index < original.arrayElements().size(); ++index)
            expectSame(decoded.arrayElements()[index], original.arrayElements()[index]);
        // Arrays stop here, because their elements were already compared one by one.
        return;
    }
    EXPECT_TRUE(decoded == original) << decoded.typeName().toStdString();
}

// Each value must survive three forms: the binary form at its default version, the binary form's
// Columns version, and JSON.
TEST_P(WireForms, KeepTypeValueAndBounds)
{
    const Variant& original = GetParam().value;
    // The default encode is the same call that RepeatedColumnTextsCostOneByte measures.
    expectSame(VariantCodec::decode(VariantCodec::encode(original)), original);
    expectSame(VariantCodec::decode(VariantCodec::encode(original, VariantCodec::Version::Columns)), original);
    expectSame(VariantCodec::fromJson(VariantCodec::toJson(original)), original);
}

// Int32 is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int. Int64
// is 2^53 + 1, the first integer a double cannot hold, so passing it through a double would drop
// its last bit. WholeDouble 2.0 must keep its double type code. The Chinese text carries quotes, a
// backslash and a character outside the Basic Multilingual Plane, which takes two UTF-16 units.
// EmptyArray has a high bound one below its low bound.
INSTANTIATE_TEST_SUITE_P(Kinds, WireForms, ::testing::Values(
    RoundTripCase{"Empty", Variant()},
    RoundTripCase{"Null", Variant::null()},
    RoundTripCase{"True", Variant(true)},
    RoundTripCase{"Int32", Variant(-2147483647 - 1)},
    RoundTripCase{"Int64", Variant(std::int64_t(1) << 53 | 1)},
    RoundTripCase{"WholeDouble", Variant(2.0)},
    RoundTripCase{"Double", Variant(1234.5678)},
    RoundTripCase{"Chinese", Variant(QStringLiteral("委外供应商 \"引号\" \\ 𠀀"))},
    RoundTripCase{"EmptyString", Variant(QString())},
    RoundTripCase{"Date", Variant(QDateTime(QDate(2025, 3, 1), QTime(8, 30, 5, 250)))},
    RoundTripCase{"ArrayFromZero", Variant::arrayOf({1, "a", Variant::null(), Variant()})},
    RoundTripCase{"ArrayWithBounds", Variant::createArray(5, 7)},
    RoundTripCase{"EmptyArray", Variant::createArray(0, -1)},
    RoundTripCase{"Table", sampleTable()},
    RoundTripCase{"Nested", Variant::arrayOf({Variant::arrayOf({"x", 1}), sampleTable()})}),
    kvtest::RowName());

// There are 1000 rows of one three-character text. The encoded size must stay under 1100 bytes,
// which leaves about one byte per cell, so the rows after the first cannot each carry the text.
TEST(WireForms, RepeatedColumnTextsCostOneByte)
{
    // The rows run 0 to 999 and the single column runs 0 to 0.
    Variant table = Variant::createArray2D(0, 999, 0, 0);
    for (int row = 0; row < 1000; ++row)
        table.at(row, 0) = QStringLiteral("RMB");
    EXPECT_LT(VariantCodec::encode(table).size(), 1100);
}

// Tables whose columns test each column block of the binary form's version 2.
Variant tableOf(int rows, const std::vector<std::function<Variant(int)>>& columns)
{
    // Rows start at 1 and columns at 0. An empty column list gives a high column bound of -1,
    // meaning no columns.
    Variant table = Variant::createArray2D(1, rows, 0, int(columns.size()) - 1);
    for (int row = 1; row <= rows; ++row) {
        for (std::size_t column = 0; column < columns.size(); ++column)
            table.at(row, int(column)) = columns[column](row);
    }
    return table;
}

// One shared text, so several cases repeat the same string down a column.
const QString repeatedCode = QStringLiteral("S001");

struct ColumnCase {
    const char* name;
    Variant table;
};

class ColumnBlocks : public ::testing::TestWithParam<ColumnCase> {};

// Each case goes only through the Columns version, which reads the column blocks back cell by
// cell.
TEST_P(ColumnBlocks, ReadBackCellByCell)
{
    const Variant& original = GetParam().table;
    expectSame(VariantCodec::decode(VariantCodec::encode(original, VariantCodec::Version::Columns)), original);
}

// TwoByteReferences has 300 distinct texts, more than a one-byte reference can number.
// FourByteReferences has 70000, more than two bytes can number. OtherTypeAfterNulls and
// NullsBeforeTheFirstValue change or set a column's type only after null or empty cells.
// LowerBoundsKept uses negative row bounds and columns starting at 3.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnBlocks, ::testing::Values(
    ColumnCase{"NoRows", Variant::createArray2D(0, -1, 0, 2)},
    ColumnCase{"NoColumns", Variant::createArray2D(0, 3, 0, -1)},
    ColumnCase{"NumbersWithNullsAndEmpties",
               tableOf(5, {[](int row) { return row == 2 ? Variant::null() : Variant(row * 0.5); },
                           [](int row) { return row == 3 ? Variant() : Variant(row - 3); }})},
    ColumnCase{"TextsWithNullsAndEmpties",
               tableOf(4, {[](int row) { return row == 1 ? Variant::null() : (row == 2 ? Variant() : Variant(repeatedCode)); },
                           [](int row) { return row % 2 ? Variant(QString()) : Variant(QStringLiteral("委外 𠀀")); }})},
    ColumnCase{"NullsBeforeTheFirstValue",
               tableOf(4, {[](int row) { return row == 1 ? Variant::null() : (row == 2 ? Variant() : Variant(row * 0.5)); },
                           [](int row) { return row <= 2 ? Variant() : Variant(repeatedCode); },
                           [](int row) { return row == 1 ? Variant::null() : Variant(row); }})},
    ColumnCase{"OtherTypeAfterNulls",
               tableOf(4, {[](int row) { return row <= 2 ? Variant::null() : (row == 3 ? Variant(3) : Variant(QStringLiteral("4"))); },
                           [](int row) { return row == 1 ? Variant() : (row == 4 ? Variant(4.5) : Variant(row)); }})},
    ColumnCase{"OnlyNulls", tableOf(3, {[](int) { return Variant::null(); }, [](int) { return Variant(); }})},
    ColumnCase{"MixedTypesInAColumn",
               tableOf(4, {[](int row) { return row % 2 ? Variant(row) : Variant(row * 1.5); },
                           [](int row) { return row % 2 ? Variant(QStringLiteral("7")) : Variant(7); }})},
    ColumnCase{"OtherTypes",
               tableOf(3, {[](int row) { return Variant(row == 2); },
                           [](int row) { return Variant(std::int64_t(row) << 40); },
                           [](int row) { return Variant(QDateTime(QDate(2025, 1, row), QTime(9, 0))); },
                           [](int row) { return Variant::arrayOf({row, "x"}); }})},
    ColumnCase{"TwoByteReferences", tableOf(300, {[](int row) { return Variant(QStringLiteral("V%1").arg(row)); }})},
    ColumnCase{"FourByteReferences", tableOf(70000, {[](int row) { return Variant(QStringLiteral("单号%1").arg(row)); }})},
    ColumnCase{"LowerBoundsKept", Variant::createArray2D(-2, 0, 3, 4)}),
    kvtest::RowName());

// The 1000 rows cycle through three texts with row % 3. Row 1 gives 1 % 3 = 1, "RMB1", and row 4
// gives 4 % 3 = 1, also "RMB1".
TEST(WireForms, RepeatedTextsOfAColumnAreSentOnceAndShared)
{
    const Variant table = tableOf(1000, {[](int row) { return Variant(QStringLiteral("RMB%1").arg(row % 3)); }});
    const QByteArray bytes = VariantCodec::encode(table, VariantCodec::Version::Columns);
    EXPECT_LT(bytes.size(), 1100);
    const Variant decoded = VariantCodec::decode(bytes);
    // Equal constData pointers show that both decoded cells share one string buffer, rather than
    // each holding its own copy of the text.
    EXPECT_EQ(decoded.at(1, 0).stringValue()->constData(), decoded.at(4, 0).stringValue()->constData());
    EXPECT_EQ(decoded.at(4, 0).toString(), QStringLiteral("RMB1"));
}

TEST(WireForms, RefuseDispatchObjects)
{
    // An empty DispatchPtr still makes a dispatch Variant, as the assertion checks, and encode
    // must throw AutomationError for it.
    const Variant object(kv::DispatchPtr{});
    ASSERT_TRUE(object.isDispatch());
    EXPECT_THROW(VariantCodec::encode(object), kv::AutomationError);
}

struct DamageCase {
    const char* name;
    QByteArray bytes;
    // The exact text of the expected AutomationError message.
    const char* message;
};

// Prepends a four-character signature to the given bytes. The default signature serves the
// version-one cases, and the column-block cases pass "KVB2".
QByteArray binary(std::initializer_list<unsigned char> body, const char* signature = "KVB1")
{
    // Constructing from a const char* copies up to the terminating zero, so only the signature's
    // characters are added.
    QByteArray bytes(signature);
    for (unsigned char byte : body)
        bytes.append(char(byte));
    return bytes;
}

class DamagedInput : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedInput, IsRefusedWithAMessage)
{
    try {
        const QByteArray& bytes = GetParam().bytes;
        // Input that merely starts with "KVB" also goes to the binary decoder. This lets the
        // three-byte "KVB" case reach the binary side and report the missing signature, instead of
        // failing as JSON.
        if (VariantCodec::isBinary(bytes) || bytes.startsWith("KVB"))
            VariantCodec::decode(bytes);
        else
            VariantCodec::fromJson(bytes);
        // Reaching here means nothing was thrown. An exception of any other type escapes the catch
        // and fails the test as well.
        ADD_FAILURE() << "damaged input was read";
    } catch (const kv::AutomationError& error) {
        // The message must match exactly, so input refused for a different reason still fails.
        EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
    }
}

// The byte bodies follow the signature. The comment inside the list describes the layout of one
// case.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedInput, ::testing::Values(
    DamageCase{"NoSignature", QByteArray("KVB"), "Malformed binary packet: no signature"},
    DamageCase{"CutString", binary({8, 10, 0, 0, 0, 'a', 0}), "Malformed binary packet: it ends early"},
    DamageCase{"HugeArray", binary({0x20, 2, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}),
               "Malformed binary packet: it ends early"},
    DamageCase{"BoundsOverflow", binary({0x20, 1, 0xff, 0xff, 0xff, 0x7f, 2, 0, 0, 0}), "Malformed binary packet: array bounds"},
    DamageCase{"UnknownTag", binary({0x55}), "Malformed binary packet: unknown value tag"},
    // A table of one row and one column: 0x21, bounds (0, 1) and (0, 1), then the column.
    DamageCase{"ColumnsInVersionOne", binary({0x21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
               "Malformed binary packet: unknown value tag"},
    DamageCase{"UnknownColumnKind", binary({0x21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 9, 0}, "KVB2"),
               "Malformed binary packet: unknown column kind"},
    DamageCase{"BadCellState", binary({0x21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 7, 0, 0, 0, 0}, "KVB2"),
               "Malformed binary packet: column states"},
    DamageCase{"ReferenceBeyondDictionary",
               binary({0x21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 1, 1}, "KVB2"),
               "Malformed binary packet: a text reference beyond its dictionary"},
    DamageCase{"BadReferenceWidth",
               binary({0x21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 3, 0, 0, 0}, "KVB2"),
               "Malformed binary packet: text reference width"},
    DamageCase{"CutNumbers", binary({0x21, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "KVB2"),
               "Malformed binary packet: it ends early"},
    DamageCase{"BackReferenceWithoutRowAbove", binary({0x7e}),
               "Malformed binary packet: a back reference without a string above"},
    DamageCase{"TrailingBytes", binary({0, 0}), "Malformed binary packet: bytes after the value"},
    DamageCase{"BrokenJson", QByteArray("[1, 2"), "Malformed JSON text"},
    DamageCase{"WrongItemCount", QByteArray(R"({"$array":{"low":[0,0],"count":[2,2],"items":[1,2,3]}})"),
               "Malformed JSON array items"},
    DamageCase{"UnknownObject", QByteArray(R"({"hello":1})"), "Malformed JSON value"},
    // Found by fuzzing: a lowest possible lower bound overflowed the bound checks.
    DamageCase{"LowestLowerBound", binary({0x20, 2, 0, 0, 0, 0x80, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}),
               "Malformed binary packet: array bounds"},
    DamageCase{"JsonLowerBoundOverflows", QByteArray(R"({"$array":{"low":[2147483647],"count":[2],"items":[1,2]}})"),
               "Malformed JSON array bounds"},
    DamageCase{"JsonLowerBoundBeyondInt", QByteArray(R"({"$array":{"low":[99999999999],"count":[1],"items":[1]}})"),
               "Malformed JSON array bounds"},
    DamageCase{"JsonLowestLowerBound", QByteArray(R"({"$array":{"low":[-2147483648,0],"count":[0,1],"items":[]}})"),
               "Malformed JSON array bounds"}),
    kvtest::RowName());

// Forty nested empty JSON arrays must be refused with AutomationError, whereas the two-level
// Nested round trip above is accepted.
TEST(WireForms, DeepNestingIsRefused)
{
    QByteArray json;
    for (int depth = 0; depth < 40; ++depth)
        json += '[';
    for (int depth = 0; depth < 40; ++depth)
        json += ']';
    EXPECT_THROW(VariantCodec::fromJson(json), kv::AutomationError);
}

} // namespace
