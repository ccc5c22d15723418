// The data grid: record colours, blank rows and the click below the records,
// ledger cells painted at the geometry's pixel columns, check-box and custom-edit
// cells, title buttons, multi-select by bookmark and what a session reads.
#include "ControlsFixture.h"

#include "controls/GridPictures.h"
#include "controls/TFDBGrid.h"
#include "controls/TwwDBComboBox.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace kv::test {
namespace {

// Fixture: a grid bound to the fixture's data source fills the window. A hidden combo named
// cboMA031 stands ready for the CustomEdit cells. The NOTE column is hidden, so the column lists
// below name six fields.
class GridTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The layout gives the grid the window's area, so the cell rectangles and viewport pixels
        // read below are real on-screen places.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        combo->setObjectName(QStringLiteral("cboMA031"));
        // Each item is the shown text, a tab, then the stored code. The test at 190 shows code A
        // coming out as 甲级 this way.
        combo->SetItems({QStringLiteral("甲级\tA"), QStringLiteral("乙级\tB")});
        combo->hide();
        grid->setObjectName(QStringLiteral("gdHead"));
        grid->SetDataSource(&source);
        // Hiding NOTE is why ColumnTitles and RowTexts carry no NOTE entry.
        grid->hideColumn(DataModelColumn("NOTE"));
        // The fixed size leaves room under the three records for blank rows, which the blank-row
        // test asserts there are more than two of.
        window.resize(640, 320);
        window.show();
    }

    // Maps a field name to its model column through the grid's DataModel. That column is the
    // logical index used for header sections and model indexes.
    int DataModelColumn(const char* name) { return grid->DataModel()->columnOf(QString::fromLatin1(name)); }

    // Gives the viewport rectangle of one field's cell in a model row. The tests derive their
    // click and pixel points from it.
    QRect cellRect(int row, const char* name)
    {
        return grid->visualRect(grid->DataModel()->index(row, DataModelColumn(name)));
    }

    // The colour of the viewport at a point, as the user sees it.
    QColor pixel(QPoint point) { return grid->viewport()->grab().toImage().pixelColor(point); }

    TwwDBComboBox* combo = new TwwDBComboBox(&window);
    TFDBGrid* grid = new TFDBGrid(&window);
};

// Titles and row texts follow the header's visual order, and a display label replaces the field
// name. Moving MA002 to visual position 0 puts it first in both lists, while the logical columns
// stay as they were.
TEST_F(GridTest, ShowsTitlesAndCellTextsInTheOrderShown)
{
    EXPECT_EQ(grid->DataSet(), &dataSet);
    EXPECT_EQ(grid->ColumnTitles(), (QStringList{"MA001", "MA002", "MA031", "MA045", "MA022", "AMOUNT"}));
    EXPECT_EQ(grid->RowTexts(1), (QStringList{"S02", "南山", "B", "N", "", "-12.5"}));
    grid->horizontalHeader()->moveSection(DataModelColumn("MA002"), 0);
    field("MA001")->SetDisplayLabel(QStringLiteral("委外供应商"));
    EXPECT_EQ(grid->ColumnTitles(), (QStringList{"MA002", "委外供应商", "MA031", "MA045", "MA022", "AMOUNT"}));
    EXPECT_EQ(grid->RowTexts(0), (QStringList{"东方", "S01", "A", "Y", "20260105", "1234.5"}));
    EXPECT_EQ(grid->RowTexts(5), (QStringList{"", "", "", "", "", ""}));   // past the records
}

// The MA031 cell, index 2 in the shown order, takes its text from the combo the ControlType entry
// names.
TEST_F(GridTest, CustomEditColumnsShowTheComboTextOfTheCode)
{
    // The entry reads field;CustomEdit;object name of the combo. Row 0 holds code A, whose item
    // text is 甲级.
    dataSet.ControlType = QStringList{QStringLiteral("MA031;CustomEdit;cboMA031")};
    EXPECT_EQ(grid->RowTexts(0)[2], QStringLiteral("甲级"));
    EXPECT_EQ(grid->RowTexts(2)[2], QStringLiteral("Z"));   // no item: the code itself
    // No control carries that name, so the cell falls back to the stored code.
    dataSet.ControlType = QStringList{QStringLiteral("MA031;CustomEdit;cboMissing")};
    EXPECT_EQ(grid->RowTexts(0)[2], QStringLiteral("A"));
}

TEST_F(GridTest, PaintsRecordColoursAndTheActiveRow)
{
    // Record 3 becomes the current record. Its row is then painted in the focus colour instead of
    // the odd colour that records 1 and 3 would otherwise share.
    dataSet.SetRecNo(3);
    const int odd = grid->GridColors()->OddRecColor();
    const int even = grid->GridColors()->EvenRecColor();
    const int focus = grid->GridColors()->FocusRecColor();
    EXPECT_EQ(odd, 0xECFFFB);
    EXPECT_EQ(even, 0xE7F9CE);
    EXPECT_EQ(focus, 0xF2DCB7);
    // Each point lies just inside the cell's top-right corner, 3 pixels from each edge, so it is
    // clear of the grid lines.
    const QPoint inRecord1 = cellRect(0, "MA031").topRight() + QPoint(-3, 3);
    const QPoint inRecord2 = cellRect(1, "MA031").topRight() + QPoint(-3, 3);
    const QPoint inRecord3 = cellRect(2, "MA031").topRight() + QPoint(-3, 3);
    EXPECT_EQ(pixel(inRecord1), TFDBGridColors::ToColor(odd));
    EXPECT_EQ(pixel(inRecord2), TFDBGridColors::ToColor(even));
    EXPECT_EQ(pixel(inRecord3), TFDBGridColors::ToColor(focus));
    EXPECT_EQ(TFDBGridColors::ToColor(odd), QColor(0xFB, 0xFF, 0xEC));   // red in the low byte
    // With red in the low byte, 0x0000FF is pure red. The next grab repaints the viewport, so the
    // new colour shows at once.
    grid->GridColors()->SetOddRecColor(0x0000FF);
    EXPECT_EQ(pixel(inRecord1), QColor(Qt::red));
}

TEST_F(GridTest, PaintsBlankRowsBelowTheLastRecordOnlyWhenAsked)
{
    ASSERT_GT(grid->BlankRowCount(), 2);
    const QRect last = cellRect(2, "MA031");
    // The next row starts one pixel below this cell's bottom, past the line between rows, so one
    // row step is the cell height plus one.
    const int rowHeight = last.height() + 1;
    const QPoint inBlank1 = last.topRight() + QPoint(-3, 3 + rowHeight);
    const QPoint inBlank2 = inBlank1 + QPoint(0, rowHeight);
    EXPECT_EQ(pixel(inBlank1), grid->GridColors()->RecordColor(4));   // even, after odd record 3
    EXPECT_EQ(pixel(inBlank2), grid->GridColors()->RecordColor(5));
    // With this off, the area below the records takes the viewport's Base palette colour instead
    // of the alternating record colours.
    grid->SetGrawGridInBlank(false);
    EXPECT_EQ(pixel(inBlank1), grid->viewport()->palette().color(QPalette::Base));
}

TEST_F(GridTest, ClickBelowTheRecordsAppendsARecordWhenTheGridMayInsert)
{
    // The centre of the last record's MA002 cell is moved down three row heights. That lands in
    // the third row below the records, inside the blank area.
    const QPoint blank = cellRect(2, "MA002").center() + QPoint(0, 3 * cellRect(2, "MA002").height());
    // A read-only grid ignores the click, and the dataset stays in browse state.
    grid->SetReadOnly(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, blank);
    EXPECT_EQ(dataSet.State(), dsBrowse);
    grid->SetReadOnly(false);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, blank);
    // The click appends a record: the dataset enters insert state, the clicked column becomes the
    // selected field, and three shown records become four.
    EXPECT_EQ(dataSet.State(), dsInsert);
    EXPECT_EQ(grid->SelectedFieldName(), QStringLiteral("MA002"));
    EXPECT_EQ(dataSet.ShownRecordCount(), 4);
    // Clicking again drops the untouched record before appending: still one new record.
    const QPoint blankAgain = blank + QPoint(0, cellRect(2, "MA002").height());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, blankAgain);
    EXPECT_EQ(dataSet.ShownRecordCount(), 4);
    EXPECT_EQ(dataSet.State(), dsInsert);
}

TEST_F(GridTest, CheckBoxCellsToggleOnlyWhileTheGridMayEdit)
{
    // The entry reads field;CheckBox;checked value;unchecked value. Row 0 holds Y, so the box
    // starts checked.
    dataSet.ControlType = QStringList{QStringLiteral("MA045;CheckBox;Y;N")};
    EXPECT_EQ(grid->ControlTypeOf(*field("MA045")).control, TwwDBGrid::CellControl::CheckBox);
    const QPoint box = cellRect(0, "MA045").center();
    grid->SetReadOnly(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(field("MA045")->AsString(), QStringLiteral("Y"));
    grid->SetReadOnly(false);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
    // The editable click flips Y to N, which also puts the dataset into edit state.
    EXPECT_EQ(field("MA045")->AsString(), QStringLiteral("N"));
    EXPECT_EQ(dataSet.State(), dsEdit);
}

TEST_F(GridTest, CheckBoxPicturesAreOurOwnAndCrispAtDoubleScale)
{
    for (const char* name : {"CHECKED", "UNCHECKED"}) {
        SCOPED_TRACE(name);
        const QPixmap normal = gridPicture(QString::fromLatin1(name), 1.0);
        const QPixmap doubled = gridPicture(QString::fromLatin1(name), 2.0);
        // At ratio 1 the picture is 13 x 13 pixels. At ratio 2 it has 26 x 26 pixels with a device
        // ratio of 2, so its logical size stays 13 x 13.
        EXPECT_EQ(normal.size(), QSize(13, 13));
        EXPECT_EQ(doubled.size(), QSize(26, 26));   // drawn at the device's pixels, not scaled up
        EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(13, 13));
    }
    EXPECT_NE(gridPicture(QStringLiteral("CHECKED"), 2.0).toImage(), gridPicture(QStringLiteral("UNCHECKED"), 2.0).toImage());
    // A name other than CHECKED or UNCHECKED yields a null pixmap.
    EXPECT_TRUE(gridPicture(QStringLiteral("OTHER"), 1.0).isNull());
}

TEST_F(GridTest, TitleButtonsReportTheirFieldAndShowTheSortPicture)
{
    QStringList clicked;
    QStringList asked;
    // The handler collects the name of each field whose title is clicked.
    grid->OnTitleButtonClick = [&](TwwDBGrid&, TField& clickedField) { clicked.append(clickedField.FieldName()); };
    // The grid asks this handler for each title's sort picture; only MA002 gets Descending.
    grid->OnCalcTitleImage = [&](TwwDBGrid&, TField& titleField) {
        asked.append(titleField.FieldName());
        return titleField.FieldName() == QLatin1String("MA002") ? TwwDBGrid::TitleImage::Descending
                                                               : TwwDBGrid::TitleImage::None;
    };
    QHeaderView* header = grid->horizontalHeader();
    // The point sits 5 pixels into the MA002 section, at half the header's height.
    const QPoint title(header->sectionViewportPosition(DataModelColumn("MA002")) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("MA002")});
    // Grabbing forces the header to paint, and painting is when the grid asks OnCalcTitleImage for
    // the pictures.
    header->viewport()->grab();
    EXPECT_TRUE(asked.contains(QStringLiteral("MA002")));
    // With title buttons off, the same click is not reported, so the list keeps its single entry.
    grid->SetTitleButtons(false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(GridTest, MultiSelectKeepsRecordsByBookmark)
{
    grid->SetMultiSelect(true);
    // Control-clicks on rows 0 and 2 mark those records. The marks are kept as the dataset's
    // bookmarks at those positions.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellRect(0, "MA001").center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellRect(2, "MA001").center());
    const TBookmark first = dataSet.BookmarkAt(0);
    const TBookmark third = dataSet.BookmarkAt(2);
    EXPECT_EQ(grid->SelectedList(), (QList<TBookmark>{first, third}));
    dataSet.SetIndexFieldNames(QStringLiteral("MA031"));   // reorder: the marks stay with their records
    dataSet.GotoBookmark(third);
    EXPECT_EQ(field("MA001")->AsString(), QStringLiteral("S03"));
    // ToggleSelection acts on the current record, which is the third one here, so only the first
    // mark is left.
    grid->ToggleSelection();
    EXPECT_EQ(grid->SelectedList(), QList<TBookmark>{first});
    grid->SelectAll();
    EXPECT_EQ(grid->SelectedList().size(), 3);
    grid->UnselectAll();
    EXPECT_TRUE(grid->SelectedList().isEmpty());
    grid->SelectAll();
    dataSet.GotoBookmark(third);
    // Deleting a marked record drops its bookmark from the list, and closing the dataset drops all
    // marks.
    dataSet.Delete();
    EXPECT_EQ(grid->SelectedList().size(), 2);
    EXPECT_FALSE(grid->IsSelected(third));
    dataSet.Close();
    EXPECT_TRUE(grid->SelectedList().isEmpty());
}

TEST_F(GridTest, FollowsTheCursorBothWays)
{
    // Moving the dataset to its last record moves the grid's current row to 2, the last model row.
    dataSet.Last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(1, "MA022").center());
    // Model row 1 is record number 2, because RecNo counts from 1.
    EXPECT_EQ(dataSet.RecNo(), 2);
    EXPECT_EQ(grid->SelectedFieldName(), QStringLiteral("MA022"));
    grid->SetSelectedFieldName(QStringLiteral("MA001"));
    EXPECT_EQ(grid->SelectedFieldName(), QStringLiteral("MA001"));
    // SelectedFieldName is also exposed as a Qt property that can be read by name.
    EXPECT_EQ(grid->property("SelectedFieldName").toString(), QStringLiteral("MA001"));
}

// A ledger cell painted into an image has its separators at the geometry's pixel columns.
TEST_F(GridTest, LedgerCellSeparatorsStandAtTheGeometrysColumns)
{
    // AMOUNT=2 lists AMOUNT with two decimals. With FixColWidth off, the default 10 digits are
    // spread over the given width: 2 margin + 10 cells of 11 + 9 one-pixel separators = 121.
    TCurrencyStyle& style = *grid->CHNCurrencyFields();
    style.SetEnabled(true);
    style.SetCurrencyNames(QStringLiteral("AMOUNT=2"));
    style.SetFixColWidth(false);
    const QRect rect(0, 0, 121, 22);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    ASSERT_TRUE(grid->DrawLedgerCell(painter, rect, QStringLiteral("AMOUNT"), QStringLiteral("1234.5"),
                                     QColor(Qt::white), QColor(Qt::black)));
    // The function returns false for a field that is not listed in CurrencyNames.
    EXPECT_FALSE(grid->DrawLedgerCell(painter, rect, QStringLiteral("MA001"), QStringLiteral("1"), Qt::white, Qt::black));
    painter.end();
    // The geometry is computed from the same width, field and text, so its separator columns are
    // the ones just painted.
    const LedgerGeometry geometry = *grid->LedgerGeometryOf(rect.width(), QStringLiteral("AMOUNT"), QStringLiteral("1234.5"));
    ASSERT_EQ(geometry.separators.size(), 9);
    const QColor silver(192, 192, 192);
    const QColor green(0, 128, 0);
    const QColor red(255, 0, 0);
    for (int separator = 1; separator <= 9; ++separator) {
        SCOPED_TRACE(separator);
        // Two decimals and ten cells give Grid, Kilobit, Grid, Grid, Kilobit, Grid, Grid, Decimal,
        // Grid. Separators 2 and 5 are therefore green, 8 is red and the rest are silver.
        const QColor expected = separator == 8 ? red : separator == 2 || separator == 5 ? green : silver;
        const int column = geometry.separators[separator - 1].left;
        // The separator colour is checked at the top and at the bottom row, so the line spans the
        // cell's full height.
        EXPECT_EQ(image.pixelColor(column, 1), expected);
        EXPECT_EQ(image.pixelColor(column, rect.height() - 1), expected);
        EXPECT_EQ(image.pixelColor(column - 1, 1), QColor(Qt::white));   // the cell beside it is filled
    }
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::white));   // the left margin too
}

TEST_F(GridTest, LedgerCellsTakeTheNegativeColourAndTheGridsCellColour)
{
    TCurrencyStyle& style = *grid->CHNCurrencyFields();
    style.SetEnabled(true);
    // With no =n after the name, the field takes the style's DecimalNumber.
    style.SetCurrencyNames(QStringLiteral("AMOUNT"));
    style.SetShowNegativeColor(true);
    style.SetNegativeColor(0x00FFFF);   // yellow
    const QRect amount1 = cellRect(0, "AMOUNT");
    const QRect amount2 = cellRect(1, "AMOUNT");
    // The point lies in the cell's left margin. Row 0 holds 1234.5, which is not negative, so it
    // takes the grid's cell colour, here the focus colour of the current record. Row 1 holds -12.5
    // and takes the negative colour.
    EXPECT_EQ(pixel(amount1.topLeft() + QPoint(0, 2)), TFDBGridColors::ToColor(grid->GridColors()->FocusRecColor()));
    EXPECT_EQ(pixel(amount2.topLeft() + QPoint(0, 2)), QColor(Qt::yellow));
    style.SetColorUseGridCellColor(false);
    // Once the grid's cell colour is no longer used, the style's own colour fills the cell. With
    // red in the low byte, 0xFF0000 is blue.
    style.SetColor(0xFF0000);   // blue
    EXPECT_EQ(pixel(amount1.topLeft() + QPoint(0, 2)), QColor(Qt::blue));
    // Cells from the column width: the painted count becomes DigitalNumber.
    const int expectedCells = amount1.width() / (style.ENGWidth() + 1 + style.GridLineWidth());
    // This keeps the expected count within the 18 that SetDigitalNumber accepts.
    ASSERT_LE(expectedCells, 18);
    EXPECT_EQ(style.DigitalNumber(), expectedCells);
}

// Paints the grid with ledger cells, check boxes and blank rows into PNG files in
// the folder KV_SHOT_DIR names, at 100% and 200% scale, for a person to look at;
// skipped when it names none.
TEST_F(GridTest, ScreenshotOfLedgerCellsCheckBoxesAndBlankRows)
{
    const QString folder = qEnvironmentVariable("KV_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KV_SHOT_DIR not set";
    // Both control types are set, so the shot shows check boxes and combo texts.
    dataSet.ControlType = QStringList{QStringLiteral("MA045;CheckBox;Y;N"), QStringLiteral("MA031;CustomEdit;cboMA031")};
    TCurrencyStyle& style = *grid->CHNCurrencyFields();
    style.SetEnabled(true);
    style.SetCurrencyNames(QStringLiteral("AMOUNT=2"));
    style.SetFixColWidth(false);
    style.SetDigitalNumber(13);
    for (const char* name : {"MA001", "MA002", "MA031", "MA045", "MA022"})
        grid->setColumnWidth(DataModelColumn(name), 72);
    // The AMOUNT column gets 13 * 12 + 4 = 160 pixels for the 13 cells set just above.
    grid->setColumnWidth(DataModelColumn("AMOUNT"), 13 * 12 + 4);
    // Multi-select makes record 2 show as marked. Returning to the first record then puts the
    // focus colour on row 1.
    grid->SetMultiSelect(true);
    dataSet.SetRecNo(2);
    grid->SelectRecord();
    dataSet.First();
    for (const qreal ratio : {1.0, 2.0}) {
        // The pixmap is made ratio times the window size and given that device ratio, so render
        // paints in window coordinates at the doubled pixel density.
        QPixmap shot(window.size() * ratio);
        shot.setDevicePixelRatio(ratio);
        window.render(&shot);
        const QString file = QDir(folder).filePath(ratio == 1.0 ? QStringLiteral("grid-shot.png")
                                                                : QStringLiteral("grid-shot@2x.png"));
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
}

} // namespace
} // namespace kv::test
