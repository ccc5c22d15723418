// The code converter's modes and its conversions of values: strings, arrays of
// one and two dimensions, the four directions and their failure rules.
#include "LanguageTestForms.h"
#include "support/ProfileInstallation.h"

#include "environment/TCodeConverter.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using kv::CodePageSettings;
using kv::Variant;

// One row of the mode table: the system, UI and database code pages in the order fromCodePages
// takes them, the language type and conversion mode the converter must then report, and whether
// those code pages make the converter load its translation library.
struct ModeRow {
    const char* name;
    const char* system;
    const char* ui;
    const char* db;
    int languageType;
    int conversionMode;
    bool loadsLibrary;
};

class ConverterModes : public ::testing::TestWithParam<ModeRow> {};

TEST_P(ConverterModes, FollowTheCodePages)
{
    const ModeRow& row = GetParam();
    // A library that cannot load shows whether the converter tried to load one.
    const QString missingLibrary = "KvlanguageMissing.so";
    const auto settings = CodePageSettings::fromCodePages(row.system, row.ui, row.db);
    // A row that needs the library must throw TranslatorError when given a library that cannot
    // load, and must get a translator from the default one. A row that does not need it never
    // touches the missing library, has no translator, and passes display text through unchanged.
    if (row.loadsLibrary) {
        EXPECT_THROW(TCodeConverter(nullptr, settings, missingLibrary), kv::TranslatorError);
        TCodeConverter converter(nullptr, settings);
        EXPECT_TRUE(converter.HasTranslator());
    } else {
        TCodeConverter converter(nullptr, settings, missingLibrary);
        EXPECT_FALSE(converter.HasTranslator());
        EXPECT_EQ(converter.ToDisplay(Variant("供应商")), Variant("供应商"));
    }
    // This third converter only checks the reported values. Loading rows get the default library
    // so that construction does not throw; the other rows can safely keep the missing name.
    TCodeConverter converter(nullptr, settings, row.loadsLibrary ? TTranslator::DefaultLibraryName : missingLibrary);
    EXPECT_EQ(converter.LanguageType(), row.languageType);
    EXPECT_EQ(converter.ConversionMode(), row.conversionMode);
    // The object name is fixed whatever the code pages are.
    EXPECT_EQ(converter.objectName(), "KvConverter");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConverterModes,
    ::testing::Values(ModeRow{"SimplifiedEverywhere", "936", "936", "936", 0, 0, false},
                      ModeRow{"TraditionalUi", "936", "950", "936", 2, 2, true},
                      ModeRow{"TraditionalUiAndData", "936", "950", "950", 2, 0, true},
                      ModeRow{"SimplifiedUiOnBig5System", "950", "936", "936", 4, 0, true},
                      ModeRow{"SimplifiedUiOverBig5Data", "936", "936", "950", 0, 1, true},
                      ModeRow{"English", "437", "437", "936", 0, 0, false},
                      ModeRow{"UnknownCodePagesReadAsEnglish", "1252", "1252", "936", 0, 0, false}),
    kvtest::RowName());

// Builds a two-dimensional array whose lower bounds are rowLow and columnLow, sized from the row
// count and the first row's length. For example, two rows of two cells with rowLow 1 and columnLow
// 3 give rows 1..2 and columns 3..4. It expects at least one row, each as long as the first.
Variant grid(std::initializer_list<std::initializer_list<Variant>> rows, int rowLow, int columnLow)
{
    const int rowCount = int(rows.size());
    const int columnCount = int(rows.begin()->size());
    Variant array = Variant::createArray2D(rowLow, rowLow + rowCount - 1, columnLow, columnLow + columnCount - 1);
    int row = rowLow;
    for (const auto& cells : rows) {
        int column = columnLow;
        for (const Variant& cell : cells)
            array.at(row, column++) = cell;
        ++row;
    }
    return array;
}

// kind is passed unchanged to ConvertVariant; expected is compared both by value and by type code.
struct VariantRow {
    const char* name;
    int kind;
    Variant input;
    Variant expected;
};

class ConverterVariants : public ::testing::TestWithParam<VariantRow> {};

TEST_P(ConverterVariants, ConvertByKind)
{
    // System 936, UI 950, database 936 is the TraditionalUi mode row, so this converter loads the
    // library.
    const TCodeConverter converter(nullptr, CodePageSettings::fromCodePages("936", "950", "936"));
    const VariantRow& row = GetParam();
    const Variant converted = converter.ConvertVariant(row.kind, row.input);
    EXPECT_EQ(converted, row.expected);
    // The type must survive too: an empty Variant stays empty rather than null, and 42 stays a
    // number.
    EXPECT_EQ(converted.typeCode(), row.expected.typeCode());
}

// Kind 2 turns simplified text into traditional and kind 1 the reverse, while kinds 0 and 4 leave
// text as it is. Values that are not text pass through, and arrays are walked element by element,
// including an array nested inside a one-dimensional one. A two-dimensional array comes back with
// its own bounds, such as rows 1..2 and columns 3..4, and every repeated text is converted.
INSTANTIATE_TEST_SUITE_P(
    Table, ConverterVariants,
    ::testing::Values(
        VariantRow{"GbToBig5", 2, Variant("委外供应商"), Variant("委外供應商")},
        VariantRow{"Big5ToGb", 1, Variant("委外供應商"), Variant("委外供应商")},
        VariantRow{"KindZero", 0, Variant("供应商"), Variant("供应商")},
        VariantRow{"KindFourConvertsNothing", 4, Variant("供应商"), Variant("供应商")},
        VariantRow{"Empty", 2, Variant(), Variant()},
        VariantRow{"Null", 2, Variant::null(), Variant::null()},
        VariantRow{"Number", 2, Variant(42), Variant(42)},
        VariantRow{"OneDimension", 2, Variant::arrayOf({"发票", 7, Variant::arrayOf({"头发", Variant::null()})}),
                   Variant::arrayOf({"發票", 7, Variant::arrayOf({"頭髮", Variant::null()})})},
        VariantRow{"TwoDimensionsWithTheirBounds", 2, grid({{"供应商", 1.5}, {"单价", Variant()}}, 1, 3),
                   grid({{"供應商", 1.5}, {"單價", Variant()}}, 1, 3)},
        VariantRow{"RepeatedTextsEachConverted", 2, grid({{"单价", "单价"}, {"头发", "单价"}}, 0, 0),
                   grid({{"單價", "單價"}, {"頭髮", "單價"}}, 0, 0)},
        VariantRow{"TwoDimensionsBack", 1, grid({{"供應商"}, {"單價"}}, 0, 0), grid({{"供应商"}, {"单价"}}, 0, 0)}),
    kvtest::RowName());

// The code pages are declared here as ui, db, system, but fromCodePages takes system, ui, db, so
// the test reorders them. Each expected string is the result for "单价" and then for "單價", joined by
// "|".
struct DirectionRow {
    const char* name;
    const char* ui;
    const char* db;
    const char* system;
    const char* toDisplay;
    const char* fromDatabase;
    const char* toDatabase;
    const char* fromDisplay;
};

class ConverterDirections : public ::testing::TestWithParam<DirectionRow> {};

// Each direction applied to a simplified and a traditional text, as "simplified|traditional".
TEST_P(ConverterDirections, ConvertForTheirSide)
{
    const DirectionRow& row = GetParam();
    // Arguments in system, UI, database order, unlike the row's field order.
    const TCodeConverter converter(nullptr, CodePageSettings::fromCodePages(row.system, row.ui, row.db));
    // Runs one direction over both sample texts, so one comparison covers how the direction treats
    // simplified and traditional input.
    const auto both = [](const std::function<Variant(const Variant&)>& direction) {
        return direction(Variant("单价")).toString() + "|" + direction(Variant("單價")).toString();
    };
    EXPECT_EQ(both([&](const Variant& v) { return converter.ToDisplay(v); }), QString::fromUtf8(row.toDisplay));
    EXPECT_EQ(both([&](const Variant& v) { return converter.FromDatabase(v); }), QString::fromUtf8(row.fromDatabase));
    EXPECT_EQ(both([&](const Variant& v) { return converter.ToDatabase(v); }), QString::fromUtf8(row.toDatabase));
    EXPECT_EQ(both([&](const Variant& v) { return converter.FromDisplay(v); }), QString::fromUtf8(row.fromDisplay));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConverterDirections,
    ::testing::Values(
        // UI in Big5 over a GB database: shown traditional, stored simplified.
        DirectionRow{"Big5UiGbData", "950", "936", "936", "單價|單價", "單價|單價", "单价|单价", "单价|单价"},
        // UI in GB over a Big5 database: data read simplified, written traditional.
        DirectionRow{"GbUiBig5Data", "936", "950", "936", "单价|單價", "单价|单价", "單價|單價", "单价|單價"},
        // GB UI on a Big5 system: fonts change, no text does.
        DirectionRow{"GbUiOnBig5System", "936", "936", "950", "单价|單價", "单价|單價", "单价|單價", "单价|單價"}),
    kvtest::RowName());

// With a library that refuses, the storing and input directions return their input unchanged, also
// inside an array, while ToDisplay lets TranslatorError through.
TEST(ConverterFailures, StoringAndReadingInputSwallowTheLibrarysRefusal)
{
    const TCodeConverter converter(nullptr, CodePageSettings::fromCodePages("936", "950", "936"),
                                   "KvlanguageFailing.so");
    EXPECT_EQ(converter.ToDatabase(Variant("單價")), Variant("單價"));
    EXPECT_EQ(converter.FromDisplay(Variant::arrayOf({"單價"})), Variant::arrayOf({"單價"}));
    EXPECT_THROW(converter.ToDisplay(Variant("单价")), kv::TranslatorError);
    EXPECT_EQ(converter.GbToBig5(""), "") << "an empty text never reaches the library";
}

// With no arguments, the converter reads its code pages from the client profile written into the
// temporary installation. The profile gives UI 950 and database 936 and has no system entry, yet
// the system code page still reads 936. That yields the TraditionalUi mode row's type 2 and mode
// 2.
TEST(ConverterProfile, ReadsTheClientProfile)
{
    kvtest::ProfileInstallation installation;
    installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n"
                                                 "[CodePage]\nUICodePage=950\nDBCodePage=936\n");
    const TCodeConverter converter;
    EXPECT_EQ(converter.CodePage(), "950");
    EXPECT_EQ(converter.SystemCodePage(), "936");
    EXPECT_EQ(converter.LanguageType(), 2);
    EXPECT_EQ(converter.ConversionMode(), 2);
    EXPECT_EQ(converter.DesignType(), TDesignType::dtClient);
    EXPECT_EQ(converter.Big5ToGb("單價"), "单价");
    EXPECT_EQ(converter.GbToBig5("单价"), "單價");
}

} // namespace
