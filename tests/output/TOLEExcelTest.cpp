// TOLEExcel against a recording stand-in for the spreadsheet application: the
// number formats, the sign test with its tolerance, which members each
// operation reaches (and only those the export relies on), the quiet no-ops
// without an application, ExceptRaise, and what disconnecting and destroying
// the component do to the application.
#include "output/TOLEExcel.h"
#include "RecordingSpreadsheet.h"

#include <QFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

using kvtest::RegisteredSpreadsheet;
using kvtest::SpreadsheetLog;
using namespace kv::excel;

namespace {

struct NumberFormatCase {
    const char* name;
    int decimals;
    const char* thousandSign;
    TNumberType type;
    const char* expected;
};

// The thousand sign gives "#,##0" or just "0", the decimals add "." and that many zeros, and the
// type picks the rest: tp_Number4 adds "_ ", tp_Number5 adds a negative section, types 1 and 2 add
// a bracketed negative and type 3 repeats the plain pattern. For example, 3 decimals with no sign
// gives "0.000_ ".
const NumberFormatCase numberFormatCases[] = {
    {"NoDecimalsNoThousands", 0, "", tp_Number4, "0_ "},
    {"NoDecimalsWithThousands", 0, ",", tp_Number4, "#,##0_ "},
    {"TwoDecimalsType4", 2, ",", tp_Number4, "#,##0.00_ "},
    {"TwoDecimalsType5", 2, ",", tp_Number5, "#,##0.00_ ;-#,##0.00 "},
    {"TwoDecimalsType1", 2, ",", tp_Number1, "#,##0.00_);(#,##0.00)"},
    {"TwoDecimalsType2", 2, ",", tp_Number2, "#,##0.00_);(#,##0.00)"},
    {"TwoDecimalsType3", 2, ",", tp_Number3, "#,##0.00;#,##0.00"},
    {"ThreeDecimalsNoThousands", 3, "", tp_Number4, "0.000_ "},
    {"OtherThousandsSign", 1, ".", tp_Number4, "#.##0.0_ "},
};

TEST(TOLEExcelNumberFormat, FollowsDecimalsThousandSignAndType)
{
    for (const NumberFormatCase& row : numberFormatCases) {
        SCOPED_TRACE(row.name);
        // A fresh component for each row, so settings from an earlier row cannot carry over.
        TOLEExcel excel;
        excel.SetDecimals(row.decimals);
        excel.SetThousandSign(QString::fromLatin1(row.thousandSign));
        excel.SetNumberType(row.type);
        EXPECT_EQ(excel.NumberFormat(), QString::fromLatin1(row.expected));
    }
}

TEST(TOLEExcelNumberFormat, FollowsAChangeAfterItWasAsked)
{
    TOLEExcel excel;
    // The defaults give zero decimals, the "," sign and the "_ " suffix. Each setter is reflected
    // at the next ask, so the format is worked out each time rather than fixed at the first ask.
    EXPECT_EQ(excel.NumberFormat(), "#,##0_ ");
    excel.SetDecimals(2);
    EXPECT_EQ(excel.NumberFormat(), "#,##0.00_ ");
    excel.SetThousandSign({});
    EXPECT_EQ(excel.NumberFormat(), "0.00_ ");
}

TEST(TOLEExcelNumberFormat, DatesFollowTheDateTypeAndSeparator)
{
    TOLEExcel excel;
    excel.DateType = tpDate_1;
    excel.DateSeparator = "-";
    // tpDate_1 puts the year first and tpDate_3 the day first, each joined by DateSeparator.
    // tp_Time2 appends hh:mm, and tp_DateTime2 moves the time in front of the date.
    EXPECT_EQ(excel.DateFormat(), "yyyy-mm-dd");
    excel.DateType = tpDate_3;
    excel.DateSeparator = ".";
    EXPECT_EQ(excel.DateFormat(), "dd.mm.yyyy");
    excel.TimeType = tp_Time2;
    EXPECT_EQ(excel.DateTimeFormat(), "dd.mm.yyyy hh:mm");
    excel.DateTimeType = tp_DateTime2;
    EXPECT_EQ(excel.DateTimeFormat(), "hh:mm dd.mm.yyyy");
}

TEST(TOLEExcelCompare, NumbersWithinTheToleranceAreEqual)
{
    struct Case {
        const char* name;
        double left;
        double right;
        int expected;
    };
    // CompareNumbers returns -1, 0 or 1. Since 1e-9 compares equal to zero but 2e-8 does not, the
    // tolerance lies between those two values.
    const Case cases[] = {
        {"TinyNegativeIsZero", -0.000000001, 0, 0},
        {"HundredthBelowZero", -0.01, 0, -1},
        {"HundredthAboveZero", 0.01, 0, 1},
        {"SameValue", 12.5, 12.5, 0},
        {"JustOutsideTheTolerance", 2e-8, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TOLEExcel::CompareNumbers(row.left, row.right), row.expected);
    }
}

// Members are built in declaration order: log, then the registration, then excel. They are
// destroyed in reverse, so excel goes before its application class is unregistered. SetUp connects
// and opens a book, then clears the log so each test sees only its own calls.
class TOLEExcelMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        excel.Connect(true);
        excel.NewBook();
        log->lines.clear();
    }
    // Returns the recorded lines and empties the log in one step.
    QStringList takeLines() { return std::exchange(log->lines, {}); }

    std::shared_ptr<SpreadsheetLog> log = std::make_shared<SpreadsheetLog>();
    RegisteredSpreadsheet registered{log};
    TOLEExcel excel;
};

TEST_F(TOLEExcelMembers, NewBookAsksForOneSheetAndHoldsTheActiveSheet)
{
    TOLEExcel fresh;
    fresh.Connect(true);
    takeLines();
    fresh.NewBook();
    // A new book first sets the sheet count to one, then adds the book through WorkBooks and keeps
    // its active sheet.
    EXPECT_EQ(takeLines(), QStringList({"SheetsInNewWorkbook=1", "WorkBooks", "WorkBooks.Add()", "Book.ActiveSheet"}));
    EXPECT_TRUE(fresh.Connected());
    EXPECT_TRUE(fresh.Sheet());
}

TEST_F(TOLEExcelMembers, ANegativeNumberWithAFontIsRedAndATinyOneIsNot)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(12);
    font.setBold(true);
    excel.SetDecimals(2);
    excel.SetThousandSign({});
    excel.WriteNumber(3, 2, &font, true, -0.01);
    // With the flag set, the log shows cell (1,1) being selected, then the number format, then the
    // font. color=255 appears only because the value is below zero, and the value is written last.
    EXPECT_EQ(takeLines(), QStringList({"Sheet.Cells(3,2)", "Sheet.Cells(1,1)", "Cells(1,1).Select()",
                                        "Cells(3,2).NumberFormatLocal=0.00_ ", "Cells(3,2).Font",
                                        "Cells(3,2).Font.color=255", "Cells(3,2).Font.Name=宋体",
                                        "Cells(3,2).Font.FontStyle=Bold", "Cells(3,2).Font.Underline=-4142",
                                        "Cells(3,2).Font.Strikethrough=0", "Cells(3,2).Font.Size=12",
                                        "Cells(3,2).Value=-0.01"}));
    // The same font on a tiny negative value still writes the font, but no colour line.
    excel.WriteNumber(4, 2, &font, false, -0.000000001);
    const QStringList tiny = takeLines();
    EXPECT_FALSE(tiny.contains("Cells(4,2).Font.color=255")) << tiny.join('\n').toStdString();
    EXPECT_TRUE(tiny.contains("Cells(4,2).Font.Name=宋体"));
}

TEST_F(TOLEExcelMembers, ANumberWithoutAFontGetsOnlyItsValue)
{
    excel.WriteNumber(2, 5, nullptr, false, -3.5);
    // Without a font or the flag, only the cell and its value are touched.
    EXPECT_EQ(takeLines(), QStringList({"Sheet.Cells(2,5)", "Cells(2,5).Value=-3.5"}));
}

TEST_F(TOLEExcelMembers, TextCarriesTheTextFormatAndEveryFontStyle)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    excel.WriteText(1, 1, &font, true, QStringLiteral("00123"));
    // Every style of the font reaches the cell: bold and italic join in FontStyle, and strike-out
    // is written as the automation true value -1.
    EXPECT_EQ(takeLines(), QStringList({"Sheet.Cells(1,1)", "Sheet.Cells(1,1)", "Cells(1,1).Select()",
                                        "Cells(1,1).NumberFormatLocal=@", "Cells(1,1).Font",
                                        "Cells(1,1).Font.Name=Tahoma", "Cells(1,1).Font.FontStyle=Bold Italic",
                                        "Cells(1,1).Font.Underline=2", "Cells(1,1).Font.Strikethrough=-1",
                                        "Cells(1,1).Font.Size=9", "Cells(1,1).Value=00123"}));
    QFont plain(QStringLiteral("Tahoma"));
    plain.setPointSize(9);
    excel.WriteText(2, 1, &plain, false, QStringLiteral("x"));
    const QStringList lines = takeLines();
    // A plain font writes no FontStyle line at all.
    EXPECT_FALSE(lines.join('\n').contains("FontStyle")) << "a plain font sets no style";
}

TEST_F(TOLEExcelMembers, IntegersGetTheWholeNumberFormat)
{
    excel.WriteInteger(5, 3, true, 42);
    // Integers always get "0_ ", whatever the decimal setting.
    EXPECT_EQ(takeLines(), QStringList({"Sheet.Cells(5,3)", "Sheet.Cells(1,1)", "Cells(1,1).Select()",
                                        "Cells(5,3).NumberFormatLocal=0_ ", "Cells(5,3).Value=42"}));
}

TEST_F(TOLEExcelMembers, BookSheetAndApplicationMembers)
{
    excel.SetSheetName(QStringLiteral("供应商"));
    excel.SaveAs(QStringLiteral("/tmp/a.xlsx"));
    excel.SetVisible(true);
    EXPECT_TRUE(excel.Visible());
    excel.SetVisible(false);
    // The book and sheet members are reached directly, and Visible is written as -1 or 0.
    EXPECT_EQ(takeLines(), QStringList({"Sheet.Name=供应商", "Book.SaveAs(/tmp/a.xlsx)", "Visible=-1", "Visible=0"}));
}

// The component speaks only the members the export relies on, so any engine
// registered under the ProgID can stand behind it.
TEST_F(TOLEExcelMembers, ReachesOnlyTheMembersTheExportReliesOn)
{
    // Every member name the log may contain. Any other name fails the test below.
    const QSet<QString> relied{"Quit", "Visible", "SheetsInNewWorkbook", "WorkBooks", "Add", "ActiveSheet",
                               "SaveAs", "Name", "Cells", "Select", "NumberFormatLocal", "Font",
                               "FontStyle", "Underline", "Strikethrough", "Size", "color", "Value"};
    QFont font(QStringLiteral("宋体"));
    font.setBold(true);
    excel.SetSheetName("S");
    excel.WriteText(1, 1, &font, true, "t");
    excel.WriteNumber(2, 1, &font, true, -1);
    excel.WriteInteger(2, 2, true, 1);
    excel.WriteDate(2, 3, &font, true, QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    excel.SelectCell(1, 1);
    excel.SaveAs("/tmp/b.xlsx");
    excel.SetVisible(true);
    // Disconnecting is part of the walk, so its calls are checked as well.
    excel.Connect(false);
    const QRegularExpression arguments(QStringLiteral("\\([^)]*\\)"));
    ASSERT_FALSE(log->lines.isEmpty());
    for (const QString& line : log->lines) {
        // Keeps the last member name in each line. For example, "Cells(3,2).Font.color=255"
        // becomes "Cells(3,2).Font.color", then "Cells.Font.color", then "color", and
        // "WorkBooks.Add()" gives "Add".
        const QString name = line.section(QLatin1Char('='), 0, 0).remove(arguments).section(QLatin1Char('.'), -1);
        EXPECT_TRUE(relied.contains(name)) << line.toStdString();
    }
}

TEST_F(TOLEExcelMembers, DisconnectingQuitsOnlyWithAutoClose)
{
    excel.AutoCloseExcel = false;
    excel.Connect(false);
    EXPECT_FALSE(excel.Connected());
    // With AutoCloseExcel off, disconnecting does not quit the application.
    EXPECT_FALSE(takeLines().contains("Quit()"));
    excel.AutoCloseExcel = true;
    excel.Connect(true);
    excel.Connect(false);
    EXPECT_TRUE(takeLines().contains("Quit()"));
}

TEST(TOLEExcelLifetime, DestroyingWithoutAutoCloseLeavesTheApplicationRunning)
{
    for (const bool autoClose : {false, true}) {
        SCOPED_TRACE(autoClose ? "AutoCloseExcel on" : "AutoCloseExcel off");
        auto log = std::make_shared<SpreadsheetLog>();
        RegisteredSpreadsheet registered(log);
        {
            TOLEExcel excel;
            excel.AutoCloseExcel = autoClose;
            excel.Connect(true);
            excel.NewBook();
        }
        EXPECT_EQ(log->lines.contains("Quit()"), autoClose);
    }
}

TEST(TOLEExcelLifetime, WithoutTheApplicationEveryOperationDoesNothing)
{
    auto log = std::make_shared<SpreadsheetLog>();
    RegisteredSpreadsheet registered(log);
    TOLEExcel excel;
    QFont font;
    excel.SetVisible(true);
    excel.NewBook();
    excel.SaveAs("/tmp/c.xlsx");
    excel.SetSheetName("x");
    excel.SelectCell(1, 1);
    excel.WriteText(1, 1, &font, true, "x");
    excel.WriteNumber(1, 1, &font, true, 1);
    excel.WriteInteger(1, 1, true, 1);
    excel.Connect(false);
    EXPECT_FALSE(excel.Connected());
    EXPECT_FALSE(excel.Visible());
    // Nothing was connected, so no application object was created and no member was reached, and
    // none of these calls threw.
    EXPECT_EQ(log->created, 0);
    EXPECT_TRUE(log->lines.isEmpty()) << log->lines.join('\n').toStdString();
}

TEST(TOLEExcelLifetime, ConnectionAndBookEventsComeInTheirOrder)
{
    auto log = std::make_shared<SpreadsheetLog>();
    RegisteredSpreadsheet registered(log);
    QStringList events;
    TOLEExcel excel;
    excel.BeforeConnect = [&](TOLEExcel& sender) { events << QStringLiteral("before %1").arg(sender.Connected()); };
    excel.AfterConnect = [&](TOLEExcel& sender) { events << QStringLiteral("after %1").arg(sender.Connected()); };
    excel.OnOpenBook = [&](TOLEExcel&) { events << "open"; };
    excel.OnCloseBook = [&](TOLEExcel&) { events << "close"; };
    excel.Connect(true);
    excel.NewBook();
    excel.Connect(false);
    // Connected() is false inside BeforeConnect and true inside AfterConnect. NewBook fires
    // OnOpenBook, and disconnecting fires OnCloseBook.
    EXPECT_EQ(events, QStringList({"before 0", "after 1", "open", "close"}));
}

TEST(TOLEExcelErrors, ApplicationErrorsReachTheCallerOnlyWithExceptRaise)
{
    auto log = std::make_shared<SpreadsheetLog>();
    // Makes the recorded application fail every SaveAs call.
    log->failing.insert("SaveAs");
    RegisteredSpreadsheet registered(log);
    TOLEExcel excel;
    excel.Connect(true);
    excel.NewBook();
    // With ExceptRaise at its default, the application's error reaches the caller as an
    // AutomationError.
    EXPECT_THROW(excel.SaveAs("/tmp/d.xlsx"), kv::AutomationError);
    excel.ExceptRaise = false;
    EXPECT_NO_THROW(excel.SaveAs("/tmp/d.xlsx"));
}

TEST(TOLEExcelErrors, AnApplicationThatCannotBeCreatedLeavesItDisconnected)
{
    // Without a registered "Excel.Application" the connect cannot create the application. It
    // throws only while ExceptRaise is on, and the component stays disconnected either way.
    kv::ClassFactory::instance().unregisterClass(QStringLiteral("Excel.Application"));
    TOLEExcel excel;
    EXPECT_THROW(excel.Connect(true), kv::AutomationError);
    EXPECT_FALSE(excel.Connected());
    excel.ExceptRaise = false;
    EXPECT_NO_THROW(excel.Connect(true));
    EXPECT_FALSE(excel.Connected());
}

} // namespace
