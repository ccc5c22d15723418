// The spreadsheet export of a head grid, run as its entries run it, checked in
// the written file through openpyxl: the folder and name of the file, the open
// question, the cells with and without formats, records not yet fetched, the
// cell-text hook and a cell that cannot be written; and every way out that
// writes nothing: an empty grid, a folder that cannot be made, a full disk, a
// cancel. Those leave no file, close the status window, put the cursor back
// and tell the user.
#include "ExportScreen.h"
#include "WorkbookCells.h"

#include "support/FileSizeLimit.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using kv::GridExportResult;
using kvtest::ExportScreen;
using kvtest::WorkbookCells;

namespace {

// What both variants write, row by row as the grid shows it.
void expectTheGridsCells(const WorkbookCells& cells)
{
    // Stops here if the workbook could not be read, so one reader error is reported instead of a
    // failure for every cell below.
    ASSERT_EQ(cells.error(), QString());
    // Row 1 holds the titles, and the column letter is built as 'A' plus the index: index 0 gives
    // "A1" and index 7 gives "H1". This works only while the grid has at most 26 columns.
    const QStringList titles{"代码", "名称", "数量", "金额", "到期日", "红蓝字", "日期", "确认"};
    for (int column = 0; column < titles.size(); ++column)
        EXPECT_EQ(cells.text(QString(QChar('A' + column)) + "1"), titles[column]);
    // Type "s" together with the text "00101" shows the code was written as text, not as the
    // number 101.
    EXPECT_EQ(cells.type("A2"), "s");
    EXPECT_EQ(cells.text("A2"), "00101") << "codes keep their leading zeros";
    EXPECT_EQ(cells.type("C2"), "n");
    EXPECT_EQ(cells.number("C2"), 5);
    EXPECT_EQ(cells.number("D2"), 1234.5);
    // This is the string TOLEExcel::NumberFormat gives for two decimals, the "," thousand sign and
    // tp_Number4. The same check runs in the plain variant, so the money format is kept even
    // without other formatting.
    EXPECT_EQ(cells.format("D2"), "#,##0.00_ ") << "money keeps its decimals";
    EXPECT_TRUE(cells.isDate("E2")) << "a stored date shown in the date style is a date";
    // openpyxl gives a date cell's value as an ISO date-time, so a date stored with no time reads
    // with T00:00:00.
    EXPECT_EQ(cells.text("E2"), "2024-01-31T00:00:00");
    EXPECT_EQ(cells.format("E2"), "yyyy/mm/dd");
    EXPECT_EQ(cells.text("F2"), "蓝字") << "a coded column shows the combo's text";
    EXPECT_EQ(cells.text("F3"), "红字");
    EXPECT_TRUE(cells.isDate("G2"));
    EXPECT_EQ(cells.text("G2"), "2024-01-03T00:00:00");
    EXPECT_EQ(cells.text("H2"), "Y");
    EXPECT_EQ(cells.text("H3"), "N");
    // has() is false for any cell missing from the dump, which is how the reader reports a cell
    // that was never written.
    EXPECT_FALSE(cells.has("E3")) << "an empty text stays an empty cell";
    EXPECT_FALSE(cells.has("C4")) << "a null number stays an empty cell";
    EXPECT_FALSE(cells.has("G4"));
    EXPECT_FALSE(cells.has("E6")) << "a stored text that is no date shows empty, as in the grid";
    EXPECT_EQ(cells.type("B6"), "s") << "a text that looks like a date but is not shown as one stays text";
    EXPECT_EQ(cells.text("B6"), "20240105");
    // Row 1 holds the titles, so records one to five fill rows 2 to 6 (compare result.rows == 5).
    // A6 is therefore the last record, and A7 must be absent.
    EXPECT_EQ(cells.text("A6"), "00105") << "the records of later packets are written too";
    EXPECT_FALSE(cells.has("A7"));
}

TEST(SpreadsheetExport, WithFormatsGoesToTheUsersFolderAndAsksToOpenIt)
{
    ExportScreen screen;
    // Answers No to the one open question the export asks, so the test runs without a real answer.
    screen.dialogs.queueAnswer(kv::DialogButton::No);
    const int recordBefore = screen.main().RecNo();
    // A scroll would tell the form that the user moved to another record.
    int scrolls = 0;
    // Wraps the existing AfterScroll handler, captured by value, so the form's own reaction still
    // runs while every scroll is counted.
    screen.main().AfterScroll = [&scrolls, previous = screen.main().AfterScroll](TClientDataSet& dataSet) {
        ++scrolls;
        if (previous)
            previous(dataSet);
    };
    // true selects the variant with formats: bold titles, the grid font, number formats and red
    // negatives.
    const GridExportResult result = screen.form->ExportGrid(screen.grid(), true);

    ASSERT_EQ(result.outcome, GridExportResult::Outcome::Written) << result.message.toStdString();
    EXPECT_EQ(result.rows, 5);
    // The default name is the VENQ31_ prefix, exactly fourteen digits and the .xlsx extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VENQ31_\\d{14}\\.xlsx$")).match(QFileInfo(result.fileName).fileName()).hasMatch())
        << result.fileName.toStdString();
    EXPECT_EQ(QFileInfo(result.fileName).absolutePath(), screen.exportFolder());
    // Exactly one message may be shown, and it must be the open question with Yes and No buttons.
    ASSERT_EQ(screen.dialogs.messages().size(), 1);
    const kv::MessageRequest& question = screen.dialogs.messages()[0];
    EXPECT_EQ(question.text.trimmed(), QStringLiteral("转出文档: \n%1\n\n是否打开文档?").arg(result.fileName));
    EXPECT_EQ(question.buttons, QList<kv::DialogButton>({kv::DialogButton::Yes, kv::DialogButton::No}));
    // After the export the cursor is on the same record, the data set's controls are enabled again
    // and the status window is gone.
    EXPECT_EQ(screen.main().RecNo(), recordBefore);
    EXPECT_EQ(scrolls, 0) << "the export reads the records without moving the cursor";
    EXPECT_FALSE(screen.main().ControlsDisabled());
    EXPECT_TRUE(screen.statusWindowGone());
    // leftovers() lists temporary files left by the writer, joined into the failure text so any
    // leftover names appear.
    EXPECT_TRUE(screen.leftovers().isEmpty()) << screen.leftovers().join(' ').toStdString();

    const WorkbookCells cells(result.fileName);
    expectTheGridsCells(cells);
    EXPECT_TRUE(cells.bold("A1")) << "titles are bold";
    EXPECT_FALSE(cells.bold("A2"));
    EXPECT_EQ(cells.font("A2"), screen.grid().font().family()) << "cells carry the grid's font";
    EXPECT_EQ(cells.format("A2"), "@");
    EXPECT_EQ(cells.format("C2"), "0_ ");
    EXPECT_EQ(cells.colour("C3"), "FF0000") << "a negative number is red";
    EXPECT_EQ(cells.colour("D3"), "FF0000");
    // -0.000000001 lies inside CompareNumbers' tolerance, so it compares as zero and is not
    // coloured red.
    EXPECT_EQ(cells.colour("D4"), "") << "-0.000000001 counts as zero";
    EXPECT_EQ(cells.colour("D2"), "");
}

TEST(SpreadsheetExport, WithoutFormatsKeepsTheValuesButNoFontsOrColours)
{
    ExportScreen screen;
    screen.dialogs.queueAnswer(kv::DialogButton::No);
    // false writes the same values without bold, fonts, colours or number formats, so C2 reads
    // back as "General".
    const GridExportResult result = screen.form->ExportGrid(screen.grid(), false);

    ASSERT_EQ(result.outcome, GridExportResult::Outcome::Written) << result.message.toStdString();
    // The only text shown to the user is the open question, with the written file's name filled
    // in.
    EXPECT_EQ(screen.shownTexts(), QStringList({QStringLiteral("转出文档: \n%1\n\n是否打开文档?").arg(result.fileName)}));
    const WorkbookCells cells(result.fileName);
    expectTheGridsCells(cells);
    EXPECT_FALSE(cells.bold("A1"));
    EXPECT_EQ(cells.colour("D3"), "");
    EXPECT_EQ(cells.format("C2"), "General");
}

TEST(SpreadsheetExport, TwoExportsInARowKeepBothFiles)
{
    ExportScreen screen;
    const GridExportResult first = screen.form->ExportGrid(screen.grid(), true);
    const GridExportResult second = screen.form->ExportGrid(screen.grid(), false);
    ASSERT_EQ(first.outcome, GridExportResult::Outcome::Written) << first.message.toStdString();
    ASSERT_EQ(second.outcome, GridExportResult::Outcome::Written) << second.message.toStdString();
    // Two exports run one right after the other must get different names, and both files must be
    // kept in the export folder.
    EXPECT_NE(first.fileName, second.fileName);
    EXPECT_EQ(screen.exported().size(), 2) << screen.exported().join(' ').toStdString();
}

TEST(SpreadsheetExport, ANamedFileIsWrittenWithoutTheQuestion)
{
    ExportScreen screen;
    const QString named = screen.client.filePath("exports/sub/suppliers.xlsx");
    // Passing a file name writes to exactly that path and skips the open question.
    const GridExportResult result = screen.form->ExportGrid(screen.grid(), true, named);
    ASSERT_EQ(result.outcome, GridExportResult::Outcome::Written) << result.message.toStdString();
    EXPECT_EQ(result.fileName, named);
    EXPECT_TRUE(screen.dialogs.messages().isEmpty());
    EXPECT_EQ(WorkbookCells(named).text("A2"), "00101");
}

TEST(SpreadsheetExport, TextCellsPassTheCellTextHookAndAnUnwritableCellSaysError)
{
    ExportScreen screen;
    // ExportRequest builds the request ExportGrid would use. The test changes it and then calls
    // exportGridToSpreadsheet itself.
    kv::GridExportRequest request = screen.form->ExportRequest(screen.grid(), true);
    request.fileName = screen.client.filePath("hooked.xlsx");
    request.askToOpen = false;
    QStringList seen;
    // The hook records every field name it sees. It upper-cases texts, but for NAME "beta" it
    // returns 40000 characters, which is more than a spreadsheet cell can hold.
    request.cellText = [&seen](TClientDataSet&, const QString& text, const QString& fieldName) {
        seen << fieldName;
        return fieldName == "NAME" && text == "beta" ? QString(40000, u'b') : text.toUpper();
    };
    const GridExportResult result = kv::exportGridToSpreadsheet(*screen.form, request);
    ASSERT_EQ(result.outcome, GridExportResult::Outcome::Written) << result.message.toStdString();
    EXPECT_TRUE(seen.contains("CODE"));
    // The hook is called only for text cells, so numeric fields such as AMOUNT never reach it.
    EXPECT_FALSE(seen.contains("AMOUNT")) << "numbers are no text";
    const WorkbookCells cells(request.fileName);
    EXPECT_EQ(cells.text("B4"), "ALPHA");
    // toUpper leaves these characters unchanged, so the cell holds exactly the shown combo text
    // the hook was given.
    EXPECT_EQ(cells.text("F2"), "蓝字") << "combo texts pass the hook as the grid shows them";
    // B3 is the over-long "beta" cell: the export writes "Error!" there and still reports Written.
    EXPECT_EQ(cells.text("B3"), "Error!");
}

TEST(SpreadsheetExport, AnEmptyGridExportsNothingAndShowsNothing)
{
    // Takes the usual export table and removes its rows, so the grid has titles but no records.
    kv::test::ProviderTable empty = kvtest::exportTable();
    empty.rows.clear();
    ExportScreen screen(empty);
    for (const bool withFormats : {true, false}) {
        const GridExportResult result = screen.form->ExportGrid(screen.grid(), withFormats);
        EXPECT_EQ(result.outcome, GridExportResult::Outcome::NothingToExport);
    }
    EXPECT_TRUE(screen.dialogs.messages().isEmpty());
    // With nothing to export, even the export folder is not created.
    EXPECT_FALSE(QFileInfo::exists(screen.exportFolder()));
}

// Every way out without a file: no file, no temporary leftovers, the status
// window closed, the grid's data set back on its record and live, the user told.
struct FailureCase {
    // arrange runs before run; message is null for the full-disk rows, which are checked against
    // the save-error pattern.
    const char* name;
    bool withFormats;
    std::function<void(ExportScreen&)> arrange;
    std::function<GridExportResult(ExportScreen&)> run;
    GridExportResult::Outcome outcome;
    std::function<QString(ExportScreen&)> message;
};

GridExportResult runExport(ExportScreen& screen, bool withFormats)
{
    return screen.form->ExportGrid(screen.grid(), withFormats);
}

GridExportResult runOnAFullDisk(ExportScreen& screen, bool withFormats)
{
    // The limit object lives for the whole export and is released when this function returns.
    const kvtest::FileSizeLimit limit(2048);
    return runExport(screen, withFormats);
}

// Clicks the status window's cancel button as soon as the window shows.
void cancelOnceShown(ExportScreen& screen)
{
    // A zero timer runs on the next pass of the event loop, which the export's status window
    // drives. If that window is not found or not yet visible, the lambda queues itself again. It
    // captures screen by reference, so screen must outlive the export.
    QTimer::singleShot(0, screen.form, [&screen] {
        const QList<TfrmShowStatus*> windows = screen.form->findChildren<TfrmShowStatus*>();
        if (windows.isEmpty() || !windows[0]->isVisible()) {
            cancelOnceShown(screen);
            return;
        }
        // Clicks the first status window's cancel button, which ends the export with Cancelled.
        windows[0]->CancelButton()->click();
    });
}

void blockTheClientFolder(ExportScreen& screen)
{
    // Puts a plain file at c_data in the client folder, so no folder can be made at that path.
    screen.client.writeFile("c_data", "a file where the folder should be");
}

QString folderMessage(ExportScreen& screen)
{
    return QStringLiteral("创建目录：%1 失败!").arg(screen.exportFolder());
}

QString cancelMessage(ExportScreen&)
{
    return QStringLiteral("转出已取消, 没有留下文件。");
}

TEST(SpreadsheetExport, EveryFailureLeavesNoFileAndSaysWhy)
{
    const FailureCase cases[] = {
        {"FolderCannotBeMadeWithFormats", true, blockTheClientFolder,
         [](ExportScreen& s) { return runExport(s, true); }, GridExportResult::Outcome::Failed, folderMessage},
        {"FolderCannotBeMadePlain", false, blockTheClientFolder,
         [](ExportScreen& s) { return runExport(s, false); }, GridExportResult::Outcome::Failed, folderMessage},
        {"DiskFullWithFormats", true, [](ExportScreen&) {},
         [](ExportScreen& s) { return runOnAFullDisk(s, true); }, GridExportResult::Outcome::Failed, nullptr},
        {"DiskFullPlain", false, [](ExportScreen&) {},
         [](ExportScreen& s) { return runOnAFullDisk(s, false); }, GridExportResult::Outcome::Failed, nullptr},
        {"CancelledWithFormats", true, cancelOnceShown,
         [](ExportScreen& s) { return runExport(s, true); }, GridExportResult::Outcome::Cancelled, cancelMessage},
        {"CancelledPlain", false, cancelOnceShown,
         [](ExportScreen& s) { return runExport(s, false); }, GridExportResult::Outcome::Cancelled, cancelMessage},
    };
    // Each row gets its own screen, so a file, folder or timer from one row cannot affect the
    // next.
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.name);
        ExportScreen screen;
        const int recordBefore = screen.main().RecNo();
        row.arrange(screen);
        const GridExportResult result = row.run(screen);

        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_TRUE(result.fileName.isEmpty());
        EXPECT_TRUE(screen.exported().isEmpty()) << screen.exported().join(' ').toStdString();
        EXPECT_TRUE(screen.leftovers().isEmpty()) << screen.leftovers().join(' ').toStdString();
        EXPECT_TRUE(screen.statusWindowGone());
        EXPECT_EQ(screen.main().RecNo(), recordBefore);
        EXPECT_FALSE(screen.main().ControlsDisabled());
        ASSERT_EQ(screen.dialogs.messages().size(), 1) << screen.shownTexts().join('\n').toStdString();
        const kv::MessageRequest& shown = screen.dialogs.messages()[0];
        // The text shown to the user and result.message must be the same string.
        EXPECT_EQ(shown.text.trimmed(), result.message);
        if (row.message) {
            EXPECT_EQ(shown.text.trimmed(), row.message(screen));
        } else {
            // The folder is escaped because it is placed inside a regular expression. The trailing
            // ".+" requires a second line carrying the reason for the failure.
            const QRegularExpression saveError(QStringLiteral("^保存为----> %1/VENQ31_\\d{14}\\.xlsx 失败!\n.+")
                                                   .arg(QRegularExpression::escape(screen.exportFolder())));
            EXPECT_TRUE(saveError.match(shown.text).hasMatch()) << shown.text.toStdString();
        }
        // A cancel is shown as information; every other failure is shown as a warning.
        EXPECT_EQ(shown.type, row.outcome == GridExportResult::Outcome::Cancelled ? kv::DialogType::Information
                                                                               : kv::DialogType::Warning);
    }
}

TEST(SpreadsheetExport, ASpreadsheetApplicationThatDoesNotStartIsReported)
{
    ExportScreen screen;
    // Removing the application's ProgID makes creating the spreadsheet application fail, and the
    // shown text must begin with the creation message.
    kv::ClassFactory::instance().unregisterClass(kv::SpreadsheetApplication::progId());
    const GridExportResult result = screen.form->ExportGrid(screen.grid(), true);
    EXPECT_EQ(result.outcome, GridExportResult::Outcome::Failed);
    EXPECT_TRUE(screen.shownTexts().value(0).startsWith(QStringLiteral("创建新的 EXCEL 文件\n")))
        << screen.shownTexts().join('\n').toStdString();
    EXPECT_TRUE(screen.exported().isEmpty());
}

} // namespace
