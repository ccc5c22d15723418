// Computed fields on the single-head form through the real servers: the
// application server's objects in process over a copy of the demo company, and
// the work centre's counter that reads the definitions and evaluates them. A new
// supplier gets its initial grade once; changing the trade currency recomputes
// the settlement note, also after a new query rebuilt the head's fields; what
// the form computed is what gets saved.
#include "DemoServerFixture.h"
#include "FakeService.h"
#include "shell/services/CounterService.h"
#include "shell/services/ServiceDatabase.h"
#include "appserver/demo/DemoData.h"
#include "support/BoxTexts.h"
#include "support/ConnectedForm.h"
#include "support/FirstCell.h"
#include "support/TestDatabase.h"

#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using kv::server::DemoIdentity;
using kvtest::demoDatabase;
using kvtest::firstCell;

namespace {

class UserFieldServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = kvtest::demoCopy(demoDatabase(), folder.filePath("computed.sqlite"));
        ASSERT_FALSE(database.isEmpty());
    }

    // The form as it starts: connected, the definitions read and hooked.
    void start()
    {
        session = std::make_unique<Connected>(database, QStringLiteral("127.0.0.1"), 211, QStringLiteral("dmSingle"),
                                              Connected::Session{DemoIdentity::user, QStringLiteral("SYS150=Y")});
        // The shell's message catalogue: "000032" shows its text as given.
        manager->on("GetMessage", [](std::vector<kv::Variant>& arguments) {
            const QString code = arguments.at(1).toString();
            return kv::Variant(code == "000032" ? QStringLiteral("%s") : arguments.at(0).toString() + code);
        });
        TBrokers& brokers = *session->form->Brokers();
        brokers.Manager = asVariant(manager);
        brokers.Counter = kv::Variant(kv::DispatchPtr(
            std::make_shared<kvshell::CounterService>(std::make_shared<kvshell::ServiceDatabase>(database))));
        session->form->LoadUserRights();
        ASSERT_TRUE(session->module->IsConnected());
        session->form->SetupControls();
    }

    // A further definition line of the supplier head, in the demo's program and category.
    void define(const char* code, int order, const char* target, const char* related, const char* expression)
    {
        kvtest::runSql(database, QStringLiteral("INSERT INTO ADMTK (TK001,TK002,TK003) VALUES ('%1','测试','Y')")
                                     .arg(QLatin1String(code)));
        kvtest::runSql(database,
                       QStringLiteral("INSERT INTO ADMTL (TL001,TL002,TL003,TL005,TL006,TL010,TL011,TL012,TL013) "
                                      "VALUES ('%1','0001','VENQ31','Z01','%2','Y',%3,'%4','%5')")
                           .arg(QLatin1String(code), QLatin1String(target))
                           .arg(order)
                           .arg(QLatin1String(related), QString::fromUtf8(expression).replace("'", "''")));
    }

    TClientDataSet& main() const { return *session->module->cdsMain(); }
    QString value(const char* field) const { return main().FieldByName(QString::fromLatin1(field))->AsString(); }
    void type(const char* field, const char* text) { main().FieldByName(QString::fromLatin1(field))->SetText(QString::fromUtf8(text)); }
    QString stored(const char* supplier, const char* field) const
    {
        return firstCell(database, QStringLiteral("SELECT %1 FROM PURMA WHERE MA001='%2'")
                                       .arg(QLatin1String(field), QLatin1String(supplier)));
    }
    QStringList shown() const { return kvtest::trimmedBoxTexts(dialogs); }

    using Connected = kvtest::ConnectedForm<TdmSingle, TfrmSingle>;
    QTemporaryDir folder;
    QString database;
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scopedDialogs{dialogs};
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("Manager");
    std::unique_ptr<Connected> session;
};

TEST_F(UserFieldServerTest, NewSupplierGetsItsGradeOnceAndItsNoteFromTheCurrency)
{
    start();
    ASSERT_TRUE(session->form->DoAdd(false));
    EXPECT_EQ(value("UDF01"), "B");       // computed when the record is created
    EXPECT_EQ(value("UDF02"), "以" + value("MA021") + "结算");
    type("MA001", "N001");
    type("MA002", "新厂");
    type("MA021", "JPY");
    EXPECT_EQ(value("UDF02"), "以JPY结算");
    // The grade has no related field: what the user types stays, whatever changes.
    type("UDF01", "A");
    type("MA021", "USD");
    EXPECT_EQ(value("UDF01"), "A");
    EXPECT_EQ(value("UDF02"), "以USD结算");
    ASSERT_TRUE(session->form->DoSave());

    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(stored("N001", "UDF01"), "A");
    EXPECT_EQ(stored("N001", "UDF02"), "以USD结算");
}

TEST_F(UserFieldServerTest, EditAfterANewQueryRecomputesAndSaves)
{
    start();
    // A new query opens the head again with fields made anew.
    ASSERT_TRUE(session->form->SetMainFilter(main(), QStringLiteral("MA001='S002'"), QString()));
    ASSERT_EQ(value("MA001"), "S002");
    ASSERT_TRUE(session->form->DoEdit());
    type("MA021", "EUR");
    EXPECT_EQ(value("UDF02"), "以EUR结算");
    ASSERT_TRUE(session->form->DoSave());
    EXPECT_EQ(stored("S002", "UDF02"), "以EUR结算");
    EXPECT_EQ(shown(), QStringList());
}

// Definitions that share the changed field are all recomputed in the server's
// order (TL011, not the order the rows were written), and a related field the
// head does not have sends an empty value in its place.
TEST_F(UserFieldServerTest, DefinitionsOfOneFieldRecomputeInTheServersOrder)
{
    define("UDF-FIRST", 1, "UDF02", "MA021", "'先' || MA021");
    define("UDF-MISSING", 3, "UDF01", "MA021;MA999;MA002", "MA021 || '[' || MA999 || ']' || MA002");
    start();
    ASSERT_TRUE(session->form->DoEdit());
    type("MA021", "HKD");
    EXPECT_EQ(value("UDF02"), "以HKD结算");   // the demo's definition (order 2) comes after "UDF-FIRST"
    EXPECT_EQ(value("UDF01"), "HKD[]" + value("MA002"));
    EXPECT_EQ(shown(), QStringList());
}

// Text answers for a numeric field: the first failure of the change shows the
// message, the second is silent, the field keeps its value until an answer
// fits; the edit of the currency itself is kept.
TEST_F(UserFieldServerTest, TextAnswerForANumericFieldShowsTheMessageOnce)
{
    define("UDF-BAD1", 3, "FLAG", "MA021", "'以' || MA021");
    define("UDF-BAD2", 4, "FLAG", "MA021", "MA021 || '级'");
    start();
    ASSERT_TRUE(session->form->DoEdit());
    const QString flag = value("FLAG");
    const QString label = main().FieldByName("FLAG")->DisplayLabel();
    type("MA021", "TWD");
    EXPECT_EQ(shown(), QStringList{"自定义栏位(" + label + ")赋值错误，可能是类型不匹配！！"});
    EXPECT_EQ(value("FLAG"), flag);
    EXPECT_EQ(value("MA021"), "TWD");
    EXPECT_EQ(value("UDF02"), "以TWD结算");

    // The next change is a new pass with its own message.
    dialogs.clear();
    type("MA021", "RMB");
    EXPECT_EQ(shown().size(), 1);
}

// The same when the record is created: one message for the pass, the other
// computed fields of the record are still filled.
TEST_F(UserFieldServerTest, TextAnswersForANumericFieldOfANewRecordShowTheMessageOnce)
{
    define("UDF-BAD1", 3, "FLAG", "", "'甲'");
    define("UDF-BAD2", 4, "FLAG", "", "'乙'");
    start();
    ASSERT_TRUE(session->form->DoAdd(false));
    const QString label = main().FieldByName("FLAG")->DisplayLabel();
    EXPECT_EQ(shown(), QStringList{"自定义栏位(" + label + ")赋值错误，可能是类型不匹配！！"});
    EXPECT_EQ(value("UDF01"), "B");
}

} // namespace
