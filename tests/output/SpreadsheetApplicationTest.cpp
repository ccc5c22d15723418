// Our spreadsheet application behind "Excel.Application", driven through
// TOLEExcel as the export drives it, writing real .xlsx files that openpyxl
// reads back: cell types, number formats, fonts, red negatives; rows written
// from the top down; values no cell can hold; saves that fail (a missing
// folder, a full disk) leaving no file and the old one whole; "Visible"
// opening the saved file; and the registration that leaves another engine alone.
#include "RecordingSpreadsheet.h"
#include "WorkbookCells.h"

#include "output/SpreadsheetApplication.h"
#include "output/TOLEExcel.h"
#include "platform/automation/ClassFactory.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/FileSizeLimit.h"
#include "support/ProfileInstallation.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using kvtest::RegisteredSpreadsheet;
using kvtest::WorkbookCells;

namespace {

class SpreadsheetApplicationTest : public ::testing::Test {
protected:
    // Every test writes into the sheet of a fresh workbook, so its absence stops the test at once.
    void SetUp() override
    {
        excel.Connect(true);
        excel.NewBook();
        ASSERT_TRUE(excel.Sheet());
    }
    // What is left of our workbooks in the temporary folder.
    QStringList leftovers() const
    {
        return QDir(temporary.path()).entryList({QStringLiteral("kvxlsx-*")}, QDir::Files | QDir::Hidden);
    }

    // Members are built in declaration order: the temporary folder exists and TMPDIR points at it
    // before `excel` connects. `registered` also comes before `excel`, so Connect gets our
    // application. They are destroyed in reverse, so `excel` goes before the registration and
    // TMPDIR are undone.
    kvtest::TempDir folder;
    kvtest::TempDir temporary;
    kvtest::ScopedEnvironmentVariable temporaryFolder{"TMPDIR", temporary.path().toUtf8()};
    RegisteredSpreadsheet registered{[] { return kv::DispatchPtr(std::make_shared<kv::SpreadsheetApplication>()); }};
    TOLEExcel excel;
};

TEST_F(SpreadsheetApplicationTest, CellsKeepTheirTypesFormatsAndFonts)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(10);
    QFont bold = font;
    bold.setBold(true);
    excel.SetSheetName(QStringLiteral("应付账款"));
    excel.WriteText(1, 1, &bold, true, QStringLiteral("单号"));
    excel.WriteText(1, 2, &bold, true, QStringLiteral("金额"));
    // Written as text, the code keeps its leading zeros, gets cell type "s" and the text format
    // "@".
    excel.WriteText(2, 1, &font, true, QStringLiteral("00123"));
    // The decimals apply to the numbers written after this call and give the format "#,##0.00_ ".
    excel.SetDecimals(2);
    // A negative number is coloured red (FF0000). The next value, -0.000000001, is close enough to
    // zero that it stays uncoloured.
    excel.WriteNumber(2, 2, &font, true, -0.01);
    excel.WriteNumber(3, 2, &font, true, -0.000000001);
    excel.WriteNumber(4, 2, &font, true, 1234.5);
    // Integers get the format "0_ ", without decimals.
    excel.WriteInteger(4, 3, true, 7);
    // Date type tpDate_1 with separator "/" yields the cell format "yyyy/mm/dd". The cell is
    // stored as a real date, which is read back as ISO text.
    excel.DateType = kv::excel::tpDate_1;
    excel.DateSeparator = QStringLiteral("/");
    excel.WriteDate(4, 4, &font, true, QDateTime(QDate(2023, 3, 6), QTime(0, 0)));
    const QString path = folder.filePath("types.xlsx");
    excel.SaveAs(path);

    const WorkbookCells cells(path);
    ASSERT_EQ(cells.error(), QString());
    EXPECT_EQ(cells.sheets(), QStringList({"应付账款"}));
    EXPECT_EQ(cells.text("A1"), "单号");
    EXPECT_TRUE(cells.bold("A1"));
    EXPECT_EQ(cells.type("A2"), "s");
    EXPECT_EQ(cells.text("A2"), "00123");
    EXPECT_EQ(cells.format("A2"), "@");
    EXPECT_FALSE(cells.bold("A2"));
    EXPECT_EQ(cells.font("A2"), "宋体");
    EXPECT_EQ(cells.at("A2").value("size").toDouble(), 10);
    EXPECT_EQ(cells.type("B2"), "n");
    EXPECT_EQ(cells.number("B2"), -0.01);
    EXPECT_EQ(cells.format("B2"), "#,##0.00_ ");
    EXPECT_EQ(cells.colour("B2"), "FF0000");
    EXPECT_EQ(cells.colour("B3"), "") << "within the tolerance of zero, not red";
    EXPECT_EQ(cells.colour("B4"), "");
    EXPECT_EQ(cells.number("C4"), 7);
    EXPECT_EQ(cells.format("C4"), "0_ ");
    EXPECT_TRUE(cells.isDate("D4"));
    EXPECT_EQ(cells.text("D4"), "2023-03-06T00:00:00");
    EXPECT_EQ(cells.format("D4"), "yyyy/mm/dd");
    // Saving leaves none of the kvxlsx- working files in TMPDIR.
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(SpreadsheetApplicationTest, RowsAreWrittenFromTheTopDown)
{
    excel.WriteText(3, 1, nullptr, false, QStringLiteral("third"));
    excel.WriteText(3, 2, nullptr, false, QStringLiteral("still third"));
    excel.WriteText(4, 1, nullptr, false, QStringLiteral("fourth"));
    // Row 4 has been written, so row 3 is closed. A further cell in it is refused, though row 3
    // columns 1 and 2 were accepted before row 4 began.
    try {
        excel.WriteText(3, 3, nullptr, false, QStringLiteral("too late"));
        FAIL() << "a row above the one being written took a value";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "Row 3 is already written: rows are written from the top down, and row 4 came after it");
    }
    const QString path = folder.filePath("order.xlsx");
    excel.SaveAs(path);
    const WorkbookCells cells(path);
    ASSERT_EQ(cells.error(), QString());
    EXPECT_EQ(cells.text("B3"), "still third");
    EXPECT_EQ(cells.text("A4"), "fourth");
    // The refused value never reaches the file.
    EXPECT_FALSE(cells.has("C3"));
}

TEST_F(SpreadsheetApplicationTest, AValueNoCellCanHoldIsRefusedWhereItIsSet)
{
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* message;
    };
    // Each case hits one limit: 32768 characters is one over the cell maximum of 32767, NaN has no
    // cell value, 1899-12-31 is before the earliest date a cell takes, and row 0 does not exist.
    const Case cases[] = {
        {"TextTooLong", [&] { excel.WriteText(1, 1, nullptr, false, QString(32768, u'x')); },
         "A cell holds at most 32767 characters, not 32768"},
        {"NotANumber", [&] { excel.WriteNumber(1, 2, nullptr, false, std::nan("")); }, "A cell cannot hold the number nan"},
        {"DateBefore1900", [&] { excel.WriteDate(1, 3, nullptr, false, QDateTime(QDate(1899, 12, 31), QTime(0, 0))); },
         "A cell cannot hold the date 1899-12-31T00:00:00"},
        {"NoSuchCell", [&] { excel.WriteText(0, 1, nullptr, false, "x"); }, "There is no cell (0, 1)"},
    };
    // The trace names the failing case, since all cases share one loop. Each must throw with
    // exactly its message.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            row.write();
            ADD_FAILURE() << "the value was taken";
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        }
    }
    // After every refusal the workbook still accepts and saves values; row 1 is still the row
    // being written.
    excel.WriteText(1, 1, nullptr, false, QStringLiteral("Error!"));
    const QString path = folder.filePath("refused.xlsx");
    excel.SaveAs(path);
    EXPECT_EQ(WorkbookCells(path).text("A1"), "Error!");
}

TEST_F(SpreadsheetApplicationTest, ASaveIntoAMissingFolderLeavesNoFile)
{
    excel.WriteText(1, 1, nullptr, false, QStringLiteral("x"));
    // The subfolder "missing" is never created, so the save must fail.
    const QString path = folder.filePath("missing/book.xlsx");
    try {
        excel.SaveAs(path);
        FAIL() << "the save reported success";
    } catch (const kv::AutomationError& error) {
        // The message starts with the target path followed by ": ", and the reason comes after it.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot save %1: ").arg(path))) << error.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(SpreadsheetApplicationTest, AFullDiskLeavesTheOldFileWhole)
{
    const QString path = folder.writeFile("book.xlsx", "the old workbook");
    // 2000 rows of long text make the saved file larger than the 4096-byte limit set below.
    for (int row = 1; row <= 2000; ++row)
        excel.WriteText(row, 1, nullptr, false, QStringLiteral("行 %1 的文字，足够长，让文件超出限制").arg(row));
    {
        // The limit holds only inside this block and is lifted before the old file is read back.
        const kvtest::FileSizeLimit limit(4096);
        EXPECT_THROW(excel.SaveAs(path), kv::AutomationError);
    }
    EXPECT_EQ(folder.readFile("book.xlsx"), "the old workbook");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(SpreadsheetApplicationTest, QuittingDropsAnUnsavedWorkbook)
{
    excel.WriteText(1, 1, nullptr, false, QStringLiteral("x"));
    // Writing a cell already puts the workbook into a kvxlsx- file under TMPDIR.
    EXPECT_FALSE(leftovers().isEmpty()) << "the workbook is written to a temporary file";
    // Disconnecting without a save removes that file.
    excel.Connect(false);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(SpreadsheetApplicationTest, VisibleOpensTheSavedFileWithTheDesktopsApplication)
{
    const QString opened = folder.filePath("opened.txt");
    folder.writeFile("bin/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
    QFile::setPermissions(folder.filePath("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const kvtest::ScopedEnvironmentVariable path("PATH", folder.filePath("bin").toUtf8() + ":/usr/bin:/bin");
    excel.WriteText(1, 1, nullptr, false, QStringLiteral("x"));
    const QString book = folder.filePath("shown.xlsx");
    excel.SaveAs(book);
    excel.SetVisible(true);
    // The opener may finish after SetVisible returns, so the test polls for a non-empty file for
    // up to 10000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(opened) && QFileInfo(opened).size() > 0; }, 10000));
    EXPECT_EQ(folder.readFile("opened.txt"), book.toUtf8());
}

TEST_F(SpreadsheetApplicationTest, WithoutTheDesktopsApplicationTheFileNameIsShown)
{
    // PATH holds only the test folder, which has no xdg-open, so no desktop application can be
    // found.
    const kvtest::ScopedEnvironmentVariable path("PATH", folder.path().toUtf8());
    kv::ScriptedDialogService dialogs;
    const kv::ScopedDialogService scoped(dialogs);
    excel.WriteText(1, 1, nullptr, false, QStringLiteral("x"));
    const QString book = folder.filePath("shown.xlsx");
    // Visible is set before any save, so nothing can be shown yet. The file name appears only once
    // SaveAs has written the file.
    excel.SetVisible(true);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "nothing is saved yet";
    excel.SaveAs(book);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // One information message: the caption is the bare file name and the text is the full path.
    EXPECT_EQ(dialogs.messages()[0].type, kv::DialogType::Information);
    EXPECT_EQ(dialogs.messages()[0].caption, "shown.xlsx");
    EXPECT_EQ(dialogs.messages()[0].text, book);
}

TEST_F(SpreadsheetApplicationTest, NewWorkbooksHaveTheAskedSheetsAndASheetIsNamedBeforeItsRowsAreWritten)
{
    const kv::Variant application(excel.Application());
    // The application is driven directly through automation calls, as the export does, not through
    // TOLEExcel.
    application.setProperty(QStringLiteral("SheetsInNewWorkbook"), 3);
    const kv::Variant book = application.property(QStringLiteral("WorkBooks")).call(QStringLiteral("Add"));
    const kv::Variant sheet = book.property(QStringLiteral("ActiveSheet"));
    sheet.setProperty(QStringLiteral("Name"), QStringLiteral("明细"));
    sheet.call(QStringLiteral("Cells"), {1, 1}).setProperty(QStringLiteral("Value"), QStringLiteral("a"));
    sheet.call(QStringLiteral("Cells"), {2, 1}).setProperty(QStringLiteral("Value"), QStringLiteral("b"));
    // The sheet name can no longer change once rows are written to it.
    EXPECT_THROW(sheet.setProperty(QStringLiteral("Name"), QStringLiteral("later")), kv::AutomationError);
    // A new workbook must have at least one sheet, so zero is refused.
    EXPECT_THROW(application.setProperty(QStringLiteral("SheetsInNewWorkbook"), 0), kv::AutomationError);
    const QString path = folder.filePath("sheets.xlsx");
    book.call(QStringLiteral("SaveAs"), {path});
    // After SaveAs the workbook reports the saved path as its FullName.
    EXPECT_EQ(book.property(QStringLiteral("FullName")).toString(), path);
    EXPECT_EQ(WorkbookCells(path).sheets(), QStringList({"明细"}));
    // Once saved, the workbook takes no further cells.
    EXPECT_THROW(sheet.call(QStringLiteral("Cells"), {3, 1}).setProperty(QStringLiteral("Value"), 1),
                 kv::AutomationError)
        << "a saved workbook no longer changes";
}

TEST(SpreadsheetApplicationInstall, LeavesAnotherEngineAlone)
{
    kv::ClassFactory& factory = kv::ClassFactory::instance();
    {
        auto log = std::make_shared<kvtest::SpreadsheetLog>();
        // The recording engine is registered first and counts every object it creates.
        const RegisteredSpreadsheet other(log);
        kv::SpreadsheetApplication::install();
        // Creation still goes to the recording engine, since install left the existing
        // registration in place.
        kv::CreateOleObject(QStringLiteral("Excel.Application"));
        EXPECT_EQ(log->created, 1) << "the engine already registered stays";
    }
    {
        // Leaving the first block has unregistered the recording engine. Here the registry names a
        // different library, and install must then register nothing.
        kvtest::ProfileInstallation installation;
        installation.writeRegistry("[CLSID\\Excel.Application]\nLibrary=/opt/other/libsheets.so\n");
        kv::SpreadsheetApplication::install();
        EXPECT_FALSE(factory.isRegistered(QStringLiteral("Excel.Application"))) << "the registry names another engine";
    }
    // With no engine registered and no registry entry, install registers ours and creation
    // succeeds.
    kv::SpreadsheetApplication::install();
    EXPECT_TRUE(factory.isRegistered(QStringLiteral("Excel.Application")));
    EXPECT_NO_THROW(kv::CreateOleObject(QStringLiteral("Excel.Application")));
    // Unregistering leaves later tests without our engine registered.
    factory.unregisterClass(QStringLiteral("Excel.Application"));
}

} // namespace
