// The table model over a data source, and the notifications it lives on.
#include "DataSetFixture.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TDataSource.h"

#include <QSignalSpy>
#include <memory>

namespace kv::test {
namespace {

class TableModelTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        source.SetDataSet(&dataSet);
    }
    QString cell(int row, int column) { return model.data(model.index(row, column)).toString(); }

    TDataSource source;
    // Declared after source, so the model is destroyed before the source it reads from.
    DataSetTableModel model{&source};
};

TEST_F(TableModelTest, ShowsVisibleFieldsWithLabelsAndDisplayTexts)
{
    // Before Open, the model shows no rows.
    EXPECT_EQ(model.rowCount(), 0);
    dataSet.Open();
    // Hiding QTY drops its column, which leaves five columns and makes PRICE column 2.
    dataSet.FieldByName(QStringLiteral("QTY"))->SetVisible(false);
    dataSet.FieldByName(QStringLiteral("PRICE"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // display is true for the display role and false for the edit role, so the edit role gets the
    // bare name 东方.
    dataSet.FieldByName(QStringLiteral("NAME"))->OnGetText = [](TField& field, QString& text, bool display) {
        text = display ? QStringLiteral("<%1>").arg(field.AsString()) : field.AsString();
    };
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("代码"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("PRICE"));
    EXPECT_EQ(model.columnOf(QStringLiteral("QTY")), -1);
    EXPECT_EQ(cell(3, 0), QStringLiteral("S04"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("<东方>"));
    EXPECT_EQ(model.data(model.index(3, 1), Qt::EditRole).toString(), QStringLiteral("东方"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("10.00"));
    // Record 3 has a null PRICE, which displays as an empty text even with a format set.
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_EQ(dataSet.RecNo(), 1);   // reading rows does not move the cursor
}

TEST_F(TableModelTest, FollowsInsertPostAndCloseOfTheDataSet)
{
    dataSet.Open();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Inserting at record 2 puts the new row at model row 1 and shifts S02 down to row 2. The CODE
    // typed there shows up before Post.
    dataSet.SetRecNo(2);
    dataSet.Insert();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(cell(1, 0), QString());
    EXPECT_EQ(cell(2, 0), QStringLiteral("S02"));
    dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("N01"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("N01"));
    dataSet.Post();
    EXPECT_EQ(model.rowCount(), 6);
    dataSet.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_GE(resets.count(), 3);
}

TEST_F(TableModelTest, FieldChangeRepaintsOnlyTheCurrentRow)
{
    dataSet.Open();
    // Record 3 is model row 2, and every dataChanged must cover only that row, ending at column 5,
    // the last of the six visible fields.
    dataSet.SetRecNo(3);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("x"));
    ASSERT_GE(changes.count(), 2);   // the record entering edit state, then the field
    for (const QList<QVariant>& change : std::as_const(changes)) {
        EXPECT_EQ(change.at(0).value<QModelIndex>().row(), 2);
        EXPECT_EQ(change.at(1).value<QModelIndex>().row(), 2);
        EXPECT_EQ(change.at(1).value<QModelIndex>().column(), 5);
    }
}

TEST_F(TableModelTest, FetchOnDemandAppendsRowsWithoutReset)
{
    // With packets of two records, fetchMore appends rows 2 and 3 through a single rowsInserted,
    // with no reset. A second fetch brings the fifth record and ends the fetching.
    dataSet.SetPacketRecords(2);
    dataSet.Open();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    EXPECT_EQ(inserted.first().at(2).toInt(), 3);
    EXPECT_EQ(resets.count(), 0);
    model.fetchMore(QModelIndex());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

TEST_F(TableModelTest, CheckBoxControlTypeGivesACheckState)
{
    // With this entry, the NAME value beta gives Checked and any other name gives Unchecked.
    // Columns without an entry have no check state at all.
    dataSet.ControlType << QStringLiteral("NAME;CheckBox;beta;x");
    dataSet.Open();
    EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
}

TEST_F(TableModelTest, EditingACellEditsThatRecord)
{
    dataSet.Open();
    // Column 2 is QTY here. setData moves to record 4, puts it in dsEdit and reads "1,5" as 15,
    // ignoring the comma. Text that cannot be parsed returns false and leaves the message in
    // lastError.
    EXPECT_TRUE(model.setData(model.index(3, 2), QStringLiteral("1,5")));
    EXPECT_EQ(dataSet.State(), dsEdit);
    EXPECT_EQ(dataSet.RecNo(), 4);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("QTY"))->AsInteger(), 15);
    EXPECT_FALSE(model.setData(model.index(3, 2), QStringLiteral("many")));
    EXPECT_EQ(model.lastError(), QStringLiteral("'many' is not a valid integer value for field 'QTY'"));
    dataSet.FieldByName(QStringLiteral("CODE"))->SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_F(TableModelTest, DisabledControlsHearNothingUntilEnabled)
{
    dataSet.Open();
    int dataChanges = 0;
    int stateChanges = 0;
    source.OnDataChange = [&](TDataSource&, TField*) { ++dataChanges; };
    source.OnStateChange = [&](TDataSource&) { ++stateChanges; };
    // Disabling nests, so it takes two EnableControls to resume. Only the last one sends a
    // notification, and it is a single data change, with no state change for the Edit and Post in
    // between.
    dataSet.DisableControls();
    dataSet.DisableControls();
    EXPECT_TRUE(dataSet.ControlsDisabled());
    dataSet.Next();
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("x"));
    dataSet.Post();
    dataSet.EnableControls();
    EXPECT_EQ(dataChanges, 0);
    dataSet.EnableControls();
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_EQ(dataChanges, 1);
    EXPECT_EQ(stateChanges, 0);
    // A disabled data source passes nothing on, even though the data set's controls are enabled
    // again.
    source.SetEnabled(false);
    dataSet.Next();
    EXPECT_EQ(dataChanges, 1);
}

TEST_F(TableModelTest, FieldChangeTellsTheDataSourceWhichField)
{
    dataSet.Open();
    QStringList seen;
    source.OnDataChange = [&](TDataSource&, TField* field) { seen << (field ? field->FieldName() : QStringLiteral("-")); };
    source.OnStateChange = [&](TDataSource& sender) { seen << QStringLiteral("state %1").arg(sender.State()); };
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("x"));
    dataSet.Post();
    // The order is: the state number after Edit, a whole-record change "-", the field NAME, the
    // state number after Post, then another whole-record change.
    EXPECT_EQ(seen, QStringList({"state 2", "-", "NAME", "state 1", "-"}));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(DataSetLifetime, DataSetDestroyedBeforeItsSourceAndModel)
{
    TDataSource source;
    DataSetTableModel model(&source);
    auto dataSet = std::make_unique<TClientDataSet>();
    dataSet->FieldDefs().Add(QStringLiteral("ID"), FieldType::Integer);
    dataSet->CreateDataSet();
    dataSet->Append();
    dataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    dataSet->Post();
    source.SetDataSet(dataSet.get());
    EXPECT_EQ(model.rowCount(), 1);
    // Destroying the data set first clears the source's pointer and empties the model, without the
    // source or the model being told directly.
    dataSet.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

} // namespace
} // namespace kv::test
