// The unattended import of open mode 11 on the single-head form, against the
// reference application server on a copy of the demo company: every head row of
// the import text becomes a saved supplier, and a text that cannot be imported
// whole says why and which records were saved.
#include "DemoServerFixture.h"
#include "FakeService.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "support/BoxTexts.h"
#include "support/ConnectedForm.h"
#include "support/FirstCell.h"
#include "support/TestDatabase.h"

#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/dataset/TSocketConnection.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using kv::server::DemoIdentity;
using kvtest::demoDatabase;
using kvtest::firstCell;

namespace {

QString importText(const QString& rows)
{
    // headfields lists the pipe-separated fields each head row carries; bodyfields is empty, so
    // the records have no body.
    return QStringLiteral("<?xml version=\"1.0\"?><root><dataimport headfields=\"MA001|MA002|MA021\" bodyfields=\"\">")
           + rows + QStringLiteral("</dataimport></root>");
}

QString headRow(const char* code, const char* name)
{
    // Each record has a single head row, with the currency field fixed to "RMB".
    return QStringLiteral("<record><head><row MA001=\"%1\" MA002=\"%2\" MA021=\"RMB\"/></head></record>")
        .arg(QString::fromUtf8(code), QString::fromUtf8(name));
}

// The single-head form on its own data module, connected to a copy of the demo
// database, opened in mode 11 with an import text.
class SingleFormImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test saves into its own copy inside the temporary folder, so rows added by one test
        // never reach another or the shared demo database.
        database = kvtest::demoCopy(demoDatabase(), folder.filePath("import.sqlite"));
        ASSERT_FALSE(database.isEmpty());
        session = std::make_unique<Connected>(database, QStringLiteral("127.0.0.1"), 211, QStringLiteral("dmSingle"),
                                            Connected::Session{DemoIdentity::user, QStringLiteral("SYS150=Y")});
        // The shell's message catalogue: "000032" shows its text as given.
        manager->on("GetMessage", [](std::vector<kv::Variant>& arguments) {
            const QString code = arguments.at(1).toString();
            // Codes other than "000032" come back as argument 0 followed by the code, so a test
            // can see which code the form asked for.
            return kv::Variant(code == "000032" ? QStringLiteral("%s") : arguments.at(0).toString() + code);
        });
        session->form->Brokers()->Manager = asVariant(manager);
        session->form->LoadUserRights();
        ASSERT_TRUE(session->module->IsConnected());
        session->form->SetupControls();
    }

    void import(const QString& text)
    {
        // Open mode 11 and the import text are set first; AfterShow, called last, is where the
        // tests observe the import running and the close flags being set.
        session->form->SetOpenMode(11);
        session->form->SetStartWhere(text);
        session->form->AfterShow();
    }

    int suppliers() const { return firstCell(database, "SELECT COUNT(*) FROM PURMA").toInt(); }
    QStringList shown() const { return kvtest::trimmedBoxTexts(dialogs); }

    using Connected = kvtest::ConnectedForm<TdmSingle, TfrmSingle>;
    QTemporaryDir folder;
    QString database;
    kv::ScriptedDialogService dialogs;
    // Declared after dialogs, so the scoped service is built after the dialog service it installs
    // and removed before that service is destroyed.
    kv::ScopedDialogService scopedDialogs{dialogs};
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("Manager");
    // Declared last, so the form session is destroyed before the manager and the dialog members
    // above it.
    std::unique_ptr<Connected> session;
};

TEST_F(SingleFormImportTest, TwoHeadRowsAddTwoSuppliers)
{
    const int before = suppliers();
    import(importText(headRow("N001", "新厂一") + headRow("N002", "新厂二")));

    // A fully imported text shows no dialog at all.
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(suppliers(), before + 2);
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='N001'"), "新厂一");
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='N002'"), "新厂二");
    EXPECT_EQ(firstCell(database, "SELECT MA021 FROM PURMA WHERE MA001='N002'"), "RMB");
    // Saved records carry the session user as their creator.
    EXPECT_EQ(firstCell(database, "SELECT CREATOR FROM PURMA WHERE MA001='N002'"), DemoIdentity::user);
    // After the import, the form is back in browse mode, is not kept open for adding and is marked
    // to close.
    EXPECT_EQ(session->form->EditMode(), TfrmBase::emBrowse);
    EXPECT_FALSE(session->form->KeepOnAdd);
    EXPECT_TRUE(session->form->CloseAfterShow);
}

TEST_F(SingleFormImportTest, TextThatCannotBeImportedAddsNothing)
{
    // Each text fails before any record is saved, and the single dialog names the reason;
    // malformed XML reports the parser's message with its byte offset.
    const struct {
        const char* name;
        QString text;
        const char* message;
    } rows[] = {
        {"malformed", QStringLiteral("<dataimport headfields=\"MA001\"><record>"),
         "导入资料不是正确的 XML: Start-end tags mismatch (第 39 个字节)"},
        {"no dataimport", QStringLiteral("<import/>"), "导入资料缺少 dataimport 元素"},
        {"unknown head field",
         QStringLiteral("<dataimport headfields=\"MA001|MA999\"><r><head><row MA001=\"N003\"/></head></r></dataimport>"),
         "导入资料的单头栏位 MA999 不存在"},
        {"body without a body data set",
         QStringLiteral("<dataimport headfields=\"MA001\" bodyfields=\"TD001\"><r><head><row MA001=\"N003\"/></head>"
                        "<body><row TD001=\"1\"/></body></r></dataimport>"),
         "导入资料有单身, 但本作业没有单身资料"},
    };
    const int before = suppliers();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Dialogs are cleared per row so each row is checked against its own message only.
        dialogs.clear();
        import(row.text);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(suppliers(), before);
        EXPECT_EQ(session->form->EditMode(), TfrmBase::emBrowse);
        EXPECT_TRUE(session->form->CloseAfterShow);
    }
}

TEST_F(SingleFormImportTest, RefusedSaveStopsTheImportAndNamesWhatWasSaved)
{
    const int before = suppliers();
    // S001 exists already: the server refuses the second record.
    import(importText(headRow("N001", "新厂一") + headRow("S001", "重复") + headRow("N002", "新厂二")));

    // The server's refusal, the failed save, then what the import did.
    EXPECT_EQ(shown(), (QStringList{"SQL 错误: UNIQUE constraint failed: PURMA.MA001", "E000008",
                                    "导入资料第 2 笔未能存档; 已存档 1 笔, 其后的资料未导入"}));
    EXPECT_EQ(suppliers(), before + 1);
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='N001'"), "新厂一");
    // The existing S001 supplier keeps its own name; the refused record did not overwrite it.
    EXPECT_NE(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='S001'"), "重复");
    // Records after the refused one are not tried.
    EXPECT_EQ(firstCell(database, "SELECT COUNT(*) FROM PURMA WHERE MA001='N002'"), "0");
    EXPECT_EQ(session->form->EditMode(), TfrmBase::emBrowse);
}

TEST_F(SingleFormImportTest, EmptyTextLeavesTheFormOpen)
{
    import(QStringLiteral("  "));
    EXPECT_FALSE(session->form->CloseAfterShow);
    EXPECT_TRUE(session->form->KeepOnAdd);
    EXPECT_EQ(shown(), QStringList());
}

} // namespace
