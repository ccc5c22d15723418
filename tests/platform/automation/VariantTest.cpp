// Variant: the automation semantics the framework relies on.
#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"

#include <gtest/gtest.h>

using kv::AutomationError;
using kv::Variant;
using kv::VarType;

namespace {

struct ConversionRow {
    const char* name;
    Variant value;
    QString asString;
    double asDouble;
};

TEST(VariantTest, EmptyAndNullAreDifferent)
{
    // A default-constructed Variant is empty, which is not the same as the null value. Empty
    // converts quietly to an empty string and to 0, while null refuses to convert to a string and
    // throws AutomationError.
    const Variant empty;
    const Variant null = Variant::null();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(empty, null);
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_EQ(empty.toInt(), 0);
    EXPECT_THROW(null.toString(), AutomationError);
}

TEST(VariantTest, ScalarConversions)
{
    const ConversionRow rows[] = {
        {"integer", Variant(42), "42", 42.0},
        {"int64", Variant(std::int64_t(5000000000)), "5000000000", 5e9},
        {"double", Variant(2.5), "2.5", 2.5},
        {"numeric string", Variant("  17 "), "  17 ", 17.0},
        {"true", Variant(true), "True", -1.0},
        {"empty", Variant(), "", 0.0},
    };
    // SCOPED_TRACE tags any failed expectation with the row name, so a failure shows which row
    // broke.
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toString(), row.asString);
        EXPECT_DOUBLE_EQ(row.value.toDouble(), row.asDouble);
    }
}

// Each failed conversion throws an AutomationError whose message names the source type and the
// target type in parentheses. A 64-bit value that is too wide fails as Int64 to Integer, even
// though both types are integers.
TEST(VariantTest, FailedConversionsNameBothTypes)
{
    const struct {
        const char* name;
        std::function<void()> convert;
        const char* message;
    } rows[] = {
        {"text to integer", [] { (void)Variant("abc").toInt(); },
         "Could not convert variant of type (String) into type (Integer)"},
        {"null to integer", [] { (void)Variant::null().toInt(); },
         "Could not convert variant of type (Null) into type (Integer)"},
        {"text to boolean", [] { (void)Variant("maybe").toBool(); },
         "Could not convert variant of type (String) into type (Boolean)"},
        {"text to date", [] { (void)Variant("2026-13-45").toDateTime(); },
         "Could not convert variant of type (String) into type (Date)"},
        {"too large for 32 bits", [] { (void)Variant(std::int64_t(1) << 40).toInt(); },
         "Could not convert variant of type (Int64) into type (Integer)"},
        {"array to string", [] { (void)Variant::arrayOf({1, 2}).toString(); },
         "Could not convert variant of type (Array) into type (String)"},
        {"string to dispatch", [] { (void)Variant("x").toDispatch(); },
         "Could not convert variant of type (String) into type (Dispatch)"},
    };
    // A row that returns without throwing is reported by ADD_FAILURE. A row that throws some other
    // exception type is not caught here and fails the test outright.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.convert();
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        }
    }
}

TEST(VariantTest, DispatchHasTypeCodeNine)
{
    // A variant holding a dispatch object reports type code 9. toDispatch hands back the same
    // shared object, compared here by pointer.
    auto object = std::make_shared<kv::DispatchObject>("Test.Class1");
    const Variant value{kv::DispatchPtr(object)};
    EXPECT_EQ(value.typeCode(), 9);
    EXPECT_EQ(value.toDispatch(), object);
}

TEST(VariantTest, OneDimensionalArrayKeepsItsLowerBound)
{
    // createArray(1, 3) makes three slots indexed 1 to 3. Unwritten slots stay empty, and at(0)
    // and at(4) fall outside the bounds and throw.
    Variant array = Variant::createArray(1, 3);
    EXPECT_EQ(array.dimensionCount(), 1);
    EXPECT_EQ(array.lowBound(), 1);
    EXPECT_EQ(array.highBound(), 3);
    array[1] = "first";
    array[3] = 3;
    EXPECT_EQ(array[1].toString(), "first");
    EXPECT_TRUE(array[2].isEmpty());
    EXPECT_THROW(array.at(0), AutomationError);
    EXPECT_THROW(array.at(4), AutomationError);
    // The array type code is the array flag plus the element type, which here is Variant.
    EXPECT_EQ(array.typeCode(), kv::VarArrayFlag + int(VarType::Variant));
}

TEST(VariantTest, TwoDimensionalArrayIsIndexedRowFirst)
{
    // The bounds 0..1 by 0..2 give 2 rows of 3 elements. Elements are stored row first, so (1, 2)
    // lands at flat index 1*3+2 = 5. at(2, 0) is out of range, and at(0) gives one index to a
    // two-dimensional array, so both throw.
    Variant grid = Variant::createArray2D(0, 1, 0, 2);
    grid.at(1, 2) = "row 1, column 2";
    EXPECT_EQ(grid.highBound(1), 1);
    EXPECT_EQ(grid.highBound(2), 2);
    EXPECT_EQ(grid.arrayElements()[5].toString(), "row 1, column 2");
    EXPECT_THROW(grid.at(2, 0), AutomationError);
    EXPECT_THROW(grid.at(0), AutomationError);
}

TEST(VariantTest, CopiesOfAnArrayAreIndependent)
{
    // Assigning an array copies its elements. Writing into the copy leaves the original at 1, and
    // the two variants then compare unequal.
    Variant original = Variant::arrayOf({1, 2, 3});
    Variant copy = original;
    copy[0] = 99;
    EXPECT_EQ(original[0].toInt(), 1);
    EXPECT_EQ(copy[0].toInt(), 99);
    EXPECT_NE(original, copy);
}

TEST(VariantTest, NestedArraysAndRedimension)
{
    // An element can itself be an array, reached by chained indexing. redimension(3) raises the
    // high bound from 1 to 3, keeps the existing elements and leaves the new slots empty.
    Variant outer = Variant::arrayOf({"where", Variant::arrayOf({"text", 7})});
    EXPECT_TRUE(outer[1].isArray());
    EXPECT_EQ(outer[1][1].toInt(), 7);
    outer.redimension(3);
    EXPECT_EQ(outer.highBound(), 3);
    EXPECT_EQ(outer[0].toString(), "where");
    EXPECT_TRUE(outer[3].isEmpty());
}

TEST(VariantTest, NumericEqualityAcrossWidths)
{
    // Numbers compare equal across int, int64 and double widths, but a number never equals its
    // text form.
    EXPECT_EQ(Variant(3), Variant(std::int64_t(3)));
    EXPECT_EQ(Variant(3), Variant(3.0));
    EXPECT_NE(Variant(3), Variant("3"));
}

} // namespace
