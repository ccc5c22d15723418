// The change log: applying to the provider, reconciling failed records, undoing.
#include "DataSetFixture.h"
#include "support/RowNames.h"

namespace kv::test {
namespace {

class UpdatesTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        dataSet.Open();
        // The handler reads reconcileAction each time it is called, so a test can choose the
        // answer after SetUp. The kind is logged as its int: the refused modification of S02 is
        // expected as "0 Refused: S02".
        dataSet.OnReconcileError = [this](TClientDataSet&, const EReconcileError& error, TUpdateKind kind,
                                          TReconcileAction& action) {
            reconciled << QStringLiteral("%1 %2").arg(int(kind)).arg(error.Message);
            action = reconcileAction;
        };
    }

    // ASSERT_TRUE returns only from this helper, so a missing key marks the test failed but the
    // caller goes on. Each call leaves one posted modification in the change log.
    void change(const char* key, const char* name)
    {
        ASSERT_TRUE(dataSet.Locate(QStringLiteral("CODE"), Variant(key)));
        dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromUtf8(name));
        dataSet.Post();
    }
    // Append adds the row at the end of the data set, and it counts as usInserted until it is
    // applied.
    void insert(const char* key, const char* name)
    {
        dataSet.Append();
        dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QString::fromUtf8(key));
        dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromUtf8(name));
        dataSet.Post();
    }
    // Delete acts on whichever record Locate made current.
    void remove(const char* key)
    {
        ASSERT_TRUE(dataSet.Locate(QStringLiteral("CODE"), Variant(key)));
        dataSet.Delete();
    }
    // "CODE=NAME" of every row the server holds.
    QStringList serverRows()
    {
        // Reads the provider's table directly, in the table's own order, so it shows what was
        // actually applied and not what the data set displays.
        QStringList rows;
        for (const auto& row : server->table(QStringLiteral("pvdMain")).rows)
            rows << row[0].toString() + u'=' + row[1].toString();
        return rows;
    }
    QStringList clientRows()
    {
        QStringList rows;
        // Walks from First and leaves the cursor at Eof, so a caller that needs a particular
        // record must Locate it again.
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            rows << code() + u'=' + dataSet.FieldByName(QStringLiteral("NAME"))->AsString();
        return rows;
    }

    // Each reconcile call, in order, as "kind message".
    QStringList reconciled;
    TReconcileAction reconcileAction = raSkip;
};

// One change of each kind gives ChangeCount 3. After a full apply, S04 is gone and S09 sits at the
// end of the server table.
TEST_F(UpdatesTest, ApplyingSendsEveryKindOfChangeAndEmptiesTheLog)
{
    change("S02", "changed");
    insert("S09", "new");
    remove("S04");
    EXPECT_EQ(dataSet.ChangeCount(), 3);
    ASSERT_TRUE(dataSet.Locate(QStringLiteral("CODE"), Variant("S02")));
    EXPECT_EQ(dataSet.UpdateStatus(), usModified);
    ASSERT_TRUE(dataSet.Locate(QStringLiteral("CODE"), Variant("S09")));
    EXPECT_EQ(dataSet.UpdateStatus(), usInserted);
    // maxErrors 0 tolerates no failure. The return value counts errors, so 0 here means every
    // change was accepted.
    EXPECT_EQ(dataSet.ApplyUpdates(0), 0);
    EXPECT_EQ(dataSet.ChangeCount(), 0);
    EXPECT_EQ(serverRows(), QStringList({QStringLiteral("S01=北方"), "S02=changed", "S03=Alpha", "S05=alpha",
                                         "S09=new"}));
    EXPECT_TRUE(reconciled.isEmpty());
}

struct ApplyFailureCase {
    const char* name;
    int maxErrors;
    TReconcileAction action;
    int errors;
    int changeCount;
    // Rows are compared as ordered lists, so the order of entries matters.
    std::vector<const char*> server;   // rows the server holds afterwards
    std::vector<const char*> client;   // rows the client shows afterwards
};

class ApplyFailureTest : public UpdatesTest, public ::testing::WithParamInterface<ApplyFailureCase> {};

TEST_P(ApplyFailureTest, LosesNoneOfTheOtherChanges)
{
    const ApplyFailureCase& row = GetParam();
    reconcileAction = row.action;
    change("S01", "one");
    // The provider refuses the name "BAD", which makes S02 the one failing record among four
    // changes.
    change("S02", "BAD");
    insert("S09", "new");
    remove("S05");
    const int errors = dataSet.ApplyUpdates(row.maxErrors);
    EXPECT_EQ(errors, row.errors);
    // The handler runs exactly once, even when maxErrors 0 stops the apply at the failure.
    EXPECT_EQ(reconciled, QStringList({"0 Refused: S02"}));
    EXPECT_EQ(dataSet.ChangeCount(), row.changeCount);
    QStringList expectedServer;
    for (const char* text : row.server)
        expectedServer << QString::fromUtf8(text);
    QStringList expectedClient;
    for (const char* text : row.client)
        expectedClient << QString::fromUtf8(text);
    EXPECT_EQ(serverRows(), expectedServer);
    EXPECT_EQ(clientRows(), expectedClient);

    // Whatever stayed pending goes through once the failed record is corrected.
    if (row.action != raCancel && dataSet.Locate(QStringLiteral("CODE"), Variant("S02"))) {
        dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("fixed"));
        dataSet.Post();
    }
    EXPECT_EQ(dataSet.ApplyUpdates(-1), 0);
    EXPECT_EQ(dataSet.ChangeCount(), 0);
    // Five rows remain: S05 removed and S09 added.
    EXPECT_EQ(serverRows().size(), 5);
}

// NoErrorAllowed, traced: S01 is applied before S02 fails. The S02 modification, the S09 insert
// and the S05 delete stay pending, so changeCount is 3 and the server still holds S05 but not S09.
const ApplyFailureCase applyFailureCases[] = {
    // Every error reported: the good changes are applied, the failed one stays pending.
    {"AllErrorsReported", -1, raSkip, 1, 1,
     {"S01=one", "S02=beta", "S03=Alpha", "S04=东方", "S09=new"},
     {"S01=one", "S02=BAD", "S03=Alpha", "S04=东方", "S09=new"}},
    // No error allowed: the provider stops at the failure, later changes stay pending.
    {"NoErrorAllowed", 0, raSkip, 1, 3,
     {"S01=one", "S02=beta", "S03=Alpha", "S04=东方", "S05=alpha"},
     {"S01=one", "S02=BAD", "S03=Alpha", "S04=东方", "S09=new"}},
    // Cancelling the failed record in the handler restores what the server has.
    {"ReconcileCancels", -1, raCancel, 1, 0,
     {"S01=one", "S02=beta", "S03=Alpha", "S04=东方", "S09=new"},
     {"S01=one", "S02=beta", "S03=Alpha", "S04=东方", "S09=new"}},
};

INSTANTIATE_TEST_SUITE_P(Reconcile, ApplyFailureTest, ::testing::ValuesIn(applyFailureCases),
                         kvtest::RowName());

TEST_F(UpdatesTest, CancelUpdatesRestoresEveryRecordAsFetched)
{
    const QStringList before = clientRows();
    change("S03", "changed");
    change("S03", "twice");
    insert("S09", "new");
    remove("S01");
    // The append is left unposted, so CancelUpdates must also drop this open insert and return the
    // data set to dsBrowse.
    dataSet.Append();
    dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("S10"));
    dataSet.CancelUpdates();
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(dataSet.ChangeCount(), 0);
    EXPECT_EQ(clientRows(), before);
    // Cancelling works purely on the client and never calls the provider.
    EXPECT_EQ(server->applyCalls, 0);
}

TEST_F(UpdatesTest, RevertRecordUndoesOnlyTheCurrentRecord)
{
    change("S01", "one");
    change("S02", "two");
    // Only S02, the current record, reverts to its fetched name, beta. The S01 change stays, so
    // ChangeCount is 1.
    dataSet.RevertRecord();
    EXPECT_EQ(dataSet.ChangeCount(), 1);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("beta"));
}

TEST_F(UpdatesTest, DeletedModifiedRecordIsMatchedByItsFetchedValues)
{
    change("S02", "changed");
    // Deleting a record that was already modified leaves one log entry, a delete. The server must
    // find that row by the fetched name beta, not by "changed".
    remove("S02");
    EXPECT_EQ(dataSet.ChangeCount(), 1);
    EXPECT_EQ(dataSet.ApplyUpdates(0), 0);
    EXPECT_FALSE(serverRows().contains(QStringLiteral("S02=beta")));
    EXPECT_EQ(serverRows().size(), 4);
}

TEST_F(UpdatesTest, NestedDataSetsApplyWithTheirMaster)
{
    TClientDataSet detail;
    detail.SetRemoteServer(&link);
    detail.SetProviderName(QStringLiteral("pvdDetail"));
    server->addProvider(QStringLiteral("pvdDetail"), supplierTable());
    detail.Open();
    dataSet.AddNestedDataSet(&detail);
    detail.Edit();
    // The detail's current record after Open is its first, and the name BAD makes the provider
    // refuse it.
    detail.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("BAD"));
    detail.Post();
    change("S03", "three");
    EXPECT_EQ(dataSet.NestedDataSets(), QList<TClientDataSet*>({&detail}));
    // The master's change is applied while the detail's refused change is counted as the one error
    // and stays in the detail's log.
    EXPECT_EQ(dataSet.ApplyUpdates(-1), 1);
    EXPECT_EQ(dataSet.ChangeCount(), 0);
    EXPECT_EQ(detail.ChangeCount(), 1);
}

} // namespace
} // namespace kv::test
