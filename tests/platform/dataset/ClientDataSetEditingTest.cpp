// Edit, insert and browse states, field handlers, required and read-only fields.
#include "DataSetFixture.h"
#include "support/RowNames.h"

namespace kv::test {
namespace {

// Each editing test starts with the fixture's dataset already open, on its five fetched records
// S01 to S05.
class EditingTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        dataSet.Open();
    }
    // Looks a field up by a Latin-1 name on the open dataset.
    TField* field(const char* name) { return dataSet.FieldByName(QString::fromLatin1(name)); }
};

// One row describes an action and what must hold after it: state, record count, cursor position,
// logged change count, and the CODE of the current record.
struct StateCase {
    const char* name;
    std::function<void(TClientDataSet&)> act;
    TDataSetState state;
    int recordCount;
    int recNo;
    int changeCount;
    const char* currentCode;
};

class StateTest : public EditingTest, public ::testing::WithParamInterface<StateCase> {};

// Every row starts from record 2 (S02), so inserting, appending and deleting can each be told
// apart by where the cursor ends.
TEST_P(StateTest, EndsInTheExpectedStateAndRecord)
{
    const StateCase& row = GetParam();
    dataSet.SetRecNo(2);
    row.act(dataSet);
    EXPECT_EQ(dataSet.State(), row.state);
    EXPECT_EQ(dataSet.RecordCount(), row.recordCount);
    EXPECT_EQ(dataSet.RecNo(), row.recNo);
    EXPECT_EQ(dataSet.ChangeCount(), row.changeCount);
    EXPECT_EQ(code(), QString::fromUtf8(row.currentCode));
}

// Writing a field requires the dataset to be in edit or insert mode, so callers put it there
// first.
void setCode(TClientDataSet& set, const char* text)
{
    set.FieldByName(QStringLiteral("CODE"))->SetAsString(QString::fromUtf8(text));
}

// Insert puts the new record at the cursor's position, so after posting it is record 2 of 6.
// Append posts at position 6. Navigating away posts a changed record but drops an untouched new
// one. Deleting the last record leaves the cursor on the new last record (5 records become 4,
// position 4). Appending, posting and then deleting the same record leaves no logged change.
const StateCase stateCases[] = {
    {"EditKeepsTheRecord", [](TClientDataSet& set) { set.Edit(); }, dsEdit, 5, 2, 0, "S02"},
    {"EditAndPostLogsAChange", [](TClientDataSet& set) { set.Edit(); setCode(set, "X02"); set.Post(); }, dsBrowse, 5, 2,
     1, "X02"},
    {"PostWithoutChangeLogsNothing", [](TClientDataSet& set) { set.Edit(); set.Post(); }, dsBrowse, 5, 2, 0, "S02"},
    {"CancelRestoresTheValues", [](TClientDataSet& set) { set.Edit(); setCode(set, "X02"); set.Cancel(); }, dsBrowse,
     5, 2, 0, "S02"},
    {"InsertShowsAnEmptyRecordBeforeTheCurrent", [](TClientDataSet& set) { set.Insert(); }, dsInsert, 5, 2, 0, ""},
    {"InsertAndPostPlacesTheRecordThere", [](TClientDataSet& set) { set.Insert(); setCode(set, "N01"); set.Post(); },
     dsBrowse, 6, 2, 1, "N01"},
    {"AppendAndPostAddsAtTheEnd", [](TClientDataSet& set) { set.Append(); setCode(set, "N01"); set.Post(); }, dsBrowse,
     6, 6, 1, "N01"},
    {"CancelledInsertReturnsToTheRecord", [](TClientDataSet& set) { set.Insert(); setCode(set, "N01"); set.Cancel(); },
     dsBrowse, 5, 2, 0, "S02"},
    {"MovingAwayPostsAChangedRecord", [](TClientDataSet& set) { set.Edit(); setCode(set, "X02"); set.Next(); set.Prior(); },
     dsBrowse, 5, 2, 1, "X02"},
    {"MovingAwayDropsAnUntouchedNewRecord", [](TClientDataSet& set) { set.Append(); set.First(); }, dsBrowse, 5, 1, 0,
     "S01"},
    {"DeleteMovesToTheNextRecord", [](TClientDataSet& set) { set.Delete(); }, dsBrowse, 4, 2, 1, "S03"},
    {"DeleteOfTheLastRecordMovesBack", [](TClientDataSet& set) { set.Last(); set.Delete(); }, dsBrowse, 4, 4, 1, "S04"},
    {"DeleteWhileInsertingCancelsTheInsert", [](TClientDataSet& set) { set.Insert(); set.Delete(); }, dsBrowse, 5, 2, 0,
     "S02"},
    {"DeleteOfANewRecordLeavesNoChange",
     [](TClientDataSet& set) { set.Append(); setCode(set, "N01"); set.Post(); set.Delete(); }, dsBrowse, 5, 5, 0, "S05"},
};

// The fourth argument is gtest's name generator, which gives each instance its own name.
INSTANTIATE_TEST_SUITE_P(States, StateTest, ::testing::ValuesIn(stateCases),
                         kvtest::RowName());

// Values set in OnNewRecord do not mark the record as modified. CheckBrowseMode therefore discards
// the appended record and the count stays 5. A write made by the user afterwards does set
// Modified.
TEST_F(EditingTest, NewRecordDefaultsDoNotCountAsTheUsersChange)
{
    dataSet.OnNewRecord = [](TClientDataSet& set) { set.FieldByName(QStringLiteral("QTY"))->SetAsInteger(1); };
    dataSet.Append();
    EXPECT_EQ(field("QTY")->AsInteger(), 1);
    EXPECT_FALSE(dataSet.Modified());
    dataSet.CheckBrowseMode();
    EXPECT_EQ(dataSet.RecordCount(), 5);
    dataSet.Append();
    field("CODE")->SetAsString(QStringLiteral("N01"));
    EXPECT_TRUE(dataSet.Modified());
}

// When BeforePost throws, the exception reaches the caller and the dataset stays in dsEdit with
// the edit intact. The second Post runs BeforePost again, so it appears twice, and AfterPost runs
// only for the post that succeeds.
TEST_F(EditingTest, EditEventsRunInOrderAndAThrowingBeforePostKeepsTheEdit)
{
    QStringList events;
    dataSet.BeforeEdit = [&](TClientDataSet&) { events << "BeforeEdit"; };
    dataSet.AfterEdit = [&](TClientDataSet&) { events << "AfterEdit"; };
    dataSet.BeforePost = [&](TClientDataSet& set) {
        events << "BeforePost";
        if (set.FieldByName(QStringLiteral("QTY"))->AsInteger() < 0)
            throw std::runtime_error("quantity below zero");
    };
    dataSet.AfterPost = [&](TClientDataSet&) { events << "AfterPost"; };
    dataSet.Edit();
    field("QTY")->SetAsInteger(-1);
    EXPECT_EQ(errorOf([this] { dataSet.Post(); }), QStringLiteral("quantity below zero"));
    EXPECT_EQ(dataSet.State(), dsEdit);
    field("QTY")->SetAsInteger(2);
    dataSet.Post();
    EXPECT_EQ(events, QStringList({"BeforeEdit", "AfterEdit", "BeforePost", "BeforePost", "AfterPost"}));
    EXPECT_EQ(field("QTY")->AsInteger(), 2);
}

// A row pairs an action that must fail with the exact message it must raise.
struct RefusalCase {
    const char* name;
    std::function<void(TClientDataSet&)> act;
    const char* message;
};

class RefusalTest : public EditingTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithTheMessage)
{
    // errorOf runs the action and returns the message of the error it throws, which is compared
    // with the expected text.
    EXPECT_EQ(errorOf([this] { GetParam().act(dataSet); }), QString::fromUtf8(GetParam().message));
}

// The read-only and required refusals quote NAME by its display label '名称'. The text-conversion
// refusals quote the field name, and the dataset-level refusals start with the dataset's object
// name.
const RefusalCase refusalCases[] = {
    {"WriteWhileBrowsing", [](TClientDataSet& set) { set.FieldByName("CODE")->SetAsString("X"); },
     "cdsMain: Dataset not in edit or insert mode"},
    {"WriteToReadOnlyField",
     [](TClientDataSet& set) {
         set.FieldByName("NAME")->SetReadOnly(true);
         set.Edit();
         set.FieldByName("NAME")->SetAsString("X");
     },
     "cdsMain: Field '名称' cannot be modified"},
    {"PostWithoutRequiredValue",
     [](TClientDataSet& set) {
         set.FieldByName("NAME")->SetRequired(true);
         set.Append();
         set.FieldByName("CODE")->SetAsString("N01");
         set.Post();
     },
     "cdsMain: Field '名称' must have a value"},
    {"IntegerFromText",
     [](TClientDataSet& set) {
         set.Edit();
         set.FieldByName("QTY")->SetAsString("12a");
     },
     "'12a' is not a valid integer value for field 'QTY'"},
    {"FloatFromText",
     [](TClientDataSet& set) {
         set.Edit();
         set.FieldByName("PRICE")->SetAsString("x");
     },
     "'x' is not a valid floating point value for field 'PRICE'"},
    {"ReadOnlyDataSet",
     [](TClientDataSet& set) {
         set.SetReadOnly(true);
         set.Edit();
     },
     "cdsMain: Cannot modify a read-only dataset"},
    {"UnknownField", [](TClientDataSet& set) { set.FieldByName("NOPE"); }, "cdsMain: Field 'NOPE' not found"},
};

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(refusalCases),
                         kvtest::RowName());

// When OnValidate throws, the new value is rejected: the field keeps 5 and the record is not
// marked modified. OnChange runs only for values that are accepted, so it records just "7".
TEST_F(EditingTest, ValidateRefusalKeepsTheOldValueAndChangeSeesTheNewOne)
{
    QStringList changes;
    TField* quantity = field("QTY");
    quantity->OnValidate = [](TField& sender) {
        if (sender.AsInteger() > 100)
            throw std::runtime_error("too many");
    };
    quantity->OnChange = [&changes](TField& sender) { changes << sender.AsString(); };
    dataSet.Edit();
    EXPECT_EQ(errorOf([quantity] { quantity->SetAsInteger(101); }), QStringLiteral("too many"));
    EXPECT_EQ(quantity->AsInteger(), 5);
    EXPECT_FALSE(dataSet.Modified());
    quantity->SetAsInteger(7);
    EXPECT_EQ(changes, QStringList({"7"}));
}

// OnGetText receives a flag: DisplayText asks for display text (true, bracketed form) and Text
// asks for edit text (false, plain form). OnSetText takes over SetText, so "  x09 " is trimmed and
// uppercased before it is stored.
TEST_F(EditingTest, TextHandlersReplaceDisplayAndEntry)
{
    TField* day = field("CODE");
    day->OnGetText = [](TField& sender, QString& text, bool displayText) {
        text = (displayText ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(sender.AsString().toLower());
    };
    day->OnSetText = [](TField& sender, const QString& text) { sender.SetAsString(text.trimmed().toUpper()); };
    EXPECT_EQ(day->DisplayText(), QStringLiteral("[s01]"));
    EXPECT_EQ(day->Text(), QStringLiteral("s01"));
    dataSet.Edit();
    day->SetText(QStringLiteral("  x09 "));
    EXPECT_EQ(day->AsString(), QStringLiteral("X09"));
    EXPECT_EQ(day->DisplayText(), QStringLiteral("[x09]"));
}

// Persistent fields declared on the closed dataset replace the packet's columns, so only CODE, QTY
// and the calculated TWICE exist.
TEST_F(EditingTest, CalculatedFieldsAreFilledPerRecordAndCannotBeWrittenWhileBrowsing)
{
    dataSet.Close();
    dataSet.AddField(QStringLiteral("CODE"), FieldType::String, 10);
    dataSet.AddField(QStringLiteral("QTY"), FieldType::Integer);
    TField* twice = dataSet.AddField(QStringLiteral("TWICE"), FieldType::Integer, 0, FieldKind::Calculated);
    int calls = 0;
    // OnCalcFields runs once per current record and its result is cached. Two reads of TWICE on
    // S01 (QTY 5, giving 10) leave calls at 1.
    dataSet.OnCalcFields = [&calls](TClientDataSet& set) {
        ++calls;
        set.FieldByName("TWICE")->SetAsInteger(set.FieldByName("QTY")->AsInteger() * 2);
    };
    dataSet.Open();
    EXPECT_EQ(twice->AsInteger(), 10);
    EXPECT_EQ(twice->AsInteger(), 10);
    EXPECT_EQ(calls, 1);
    dataSet.Next();
    EXPECT_EQ(twice->AsInteger(), 6);
    // DisplayTextAt reads another record without moving the cursor. Here 3 reaches S04 (QTY 1,
    // giving 2), so the index counts from zero, and TWICE for the current S02 stays 6 afterwards.
    EXPECT_EQ(dataSet.DisplayTextAt(3, *twice), QStringLiteral("2"));
    EXPECT_EQ(twice->AsInteger(), 6);
    dataSet.Edit();
    // Changing QTY during an edit recalculates at once, giving 4*2 = 8.
    field("QTY")->SetAsInteger(4);
    EXPECT_EQ(twice->AsInteger(), 8);
    dataSet.Cancel();
    // Calculated fields are written through the same mode check as data fields, so a write while
    // browsing is refused.
    EXPECT_EQ(errorOf([twice] { twice->SetAsInteger(1); }), QStringLiteral("cdsMain: Dataset not in edit or insert mode"));
}

TEST(ClientDataSetLocal, CreateDataSetFromFieldDefsAndEmptyIt)
{
    // A dataset with no provider is built from FieldDefs by CreateDataSet, which opens it empty.
    // The fourth Add argument makes ID required.
    TClientDataSet dataSet;
    dataSet.setObjectName(QStringLiteral("cdsLocal"));
    dataSet.FieldDefs().Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    dataSet.FieldDefs().Add(QStringLiteral("TEXT"), FieldType::String, 10);
    dataSet.CreateDataSet();
    EXPECT_TRUE(dataSet.Active());
    EXPECT_TRUE(dataSet.IsEmpty());
    for (int id = 1; id <= 3; ++id) {
        dataSet.Append();
        dataSet.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        dataSet.Post();
    }
    EXPECT_EQ(dataSet.RecordCount(), 3);
    EXPECT_TRUE(dataSet.FieldByName(QStringLiteral("ID"))->Required());
    // EmptyDataSet removes the records and clears the change log as well, leaving the cursor at
    // Eof.
    dataSet.EmptyDataSet();
    EXPECT_EQ(dataSet.RecordCount(), 0);
    EXPECT_EQ(dataSet.ChangeCount(), 0);
    EXPECT_TRUE(dataSet.Eof());
}

} // namespace
} // namespace kv::test
