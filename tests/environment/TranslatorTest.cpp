// The translator's hold on the conversion library: loading it by name, the two
// load errors, and the conversions through it.
#include "LanguageTestForms.h"
#include "environment/TCodeConverter.h"
#include "environment/TTranslator.h"
#include "support/TempDir.h"
#include "support/RowNames.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// One load-failure row: its name, a function giving the library name only when the row runs, and
// the expected message built from that name.
struct LoadRow {
    const char* name;
    std::function<QString()> libraryName;
    std::function<QString(const QString&)> message;  // from the library name
};

class TranslatorLoadErrors : public ::testing::TestWithParam<LoadRow> {};

TEST_P(TranslatorLoadErrors, RaiseTheExactMessage)
{
    // libraryName is called here, inside the test, so the NotALibrary row writes its file only
    // when it runs.
    const QString libraryName = GetParam().libraryName();
    const QString expected = GetParam().message(libraryName);
    try {
        // Construction loads the library, so a load failure comes out of the constructor as a
        // TranslatorError.
        TTranslator translator(libraryName);
        FAIL() << "the library must not load";
    } catch (const kv::TranslatorError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), expected);
    }
    // The converter hands the same error to whoever creates it.
    try {
        // The converter is given the same library name and must raise exactly the translator's
        // message.
        TCodeConverter converter(nullptr, kv::CodePageSettings::fromCodePages("936", "950", "936"), libraryName);
        FAIL() << "the converter must not come up without its library";
    } catch (const kv::TranslatorError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), expected);
    }
}

// A missing file and a file that is not a library both give the load message with the name as
// given.
const auto loadError = [](const QString& name) { return QStringLiteral("Load Library %1 Error!").arg(name); };
// A library that loads but lacks the entry points gives a message that does not use the name.
const auto addressError = [](const QString&) { return QStringLiteral("Get Library Procedure Address Error!"); };

INSTANTIATE_TEST_SUITE_P(
    Table, TranslatorLoadErrors,
    ::testing::Values(LoadRow{"Missing", [] { return QStringLiteral("KvlanguageMissing.so"); }, loadError},
                      LoadRow{"NotALibrary",
                              [] {
                                  // static keeps the folder, and the file written into it, alive
                                  // after the lambda returns, until the program ends.
                                  static const kvtest::TempDir folder;
                                  return folder.writeFile("Kvlanguage.so", "this is not a shared library");
                              },
                              loadError},
                      LoadRow{"WithoutTheEntryPoints", [] { return QStringLiteral("libm.so.6"); }, addressError}),
    kvtest::RowName());

TEST(TranslatorLoading, FindsTheLibraryBesideTheBinary)
{
    TTranslator translator;
    // With no name, the translator takes Kvlanguage.so from the folder of the test binary.
    EXPECT_EQ(translator.libraryPath(), QDir(QCoreApplication::applicationDirPath()).filePath("Kvlanguage.so"));
    EXPECT_EQ(translator.GBtoBIG5("委外供应商的头发"), "委外供應商的頭髮");
    EXPECT_EQ(translator.BIG5toGB("委外供應商的頭髮"), "委外供应商的头发");
    EXPECT_EQ(translator.GetBIG5Data("为"), QByteArray("\xac\xb0"));
    EXPECT_EQ(translator.GetGBData("為"), QByteArray("\xce\xaa"));
}

TEST(TranslatorLoading, ReportsTheLibrarysReasonForARefusedText)
{
    TTranslator translator("KvlanguageFailing.so");
    try {
        translator.GBtoBIG5("供应商");
        FAIL() << "the failing library refuses every text";
    } catch (const kv::TranslatorError& error) {
        // The library's own reason becomes the error text unchanged.
        EXPECT_STREQ(error.what(), "dictionary missing");
    }
    // Entry points the library lacks hand the input back.
    EXPECT_EQ(translator.GetBIG5Data("abc"), QByteArray("abc"));
}

TEST(TranslatorLoading, SavesInTheCodePagesByteOrder)
{
    kvtest::TempDir folder;
    TTranslator translator;
    translator.SaveOrder(folder.filePath("order.txt"), "为什么", 950);
    // The file is compared byte for byte with the text saved in code page 950.
    EXPECT_EQ(folder.readFile("order.txt"), QByteArray("\xac\xb0\xa4\xb0\xbb\xf2"));
    // Code page 1252 is refused with a TranslatorError instead of being saved.
    EXPECT_THROW(translator.SaveOrder(folder.filePath("order.txt"), "x", 1252), kv::TranslatorError);
}

} // namespace
