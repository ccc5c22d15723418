// The query-by-example dialog on the running inquiry, started as the shell starts
// it: what the server receives for the user's rows, the list a refused query
// leaves, and the schemes the user saves, per user and program.
#include "support/module/StartedModule.h"

#include "appserver/database/Database.h"
#include "appserver/objects/MainServer.h"
#include "conditions/TQBEForm.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"
#include "platform/ui/ScriptedDialogService.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"
#include "support/RowNames.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

using kv::Variant;
using kv::server::MainServer;

// Answers the name dialog by typing a name and pressing its OK button, so the
// dialog's own checks run; everything else goes to the fixture's scripted service.
class NameTypingDialogs : public kv::DialogService {
public:
    // Holds the fixture's scripted service by reference, so an instance must not outlive it.
    // saveScheme keeps each one on its stack for a single click.
    NameTypingDialogs(kv::ScriptedDialogService& others, QString name) : others_(others), name_(std::move(name)) {}

    kv::DialogButton showMessage(const kv::MessageRequest& request) override { return others_.showMessage(request); }
    // Only a dialog with an edConName edit is answered by typing. Any other modal dialog, and
    // every message, goes to the fixture's service, so messages raised while saving still show in
    // boxes(). The value returned is whatever result the OK button's handler left on the dialog.
    int execModal(QDialog& dialog) override
    {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edConName"));
        if (!edit)
            return others_.execModal(dialog);
        edit->setText(name_);
        dialog.findChild<QAbstractButton*>(QStringLiteral("btnOk"))->click();
        return dialog.result();
    }

private:
    kv::ScriptedDialogService& others_;
    QString name_;
};

class QueryByExample : public kvtest::StartedModule {
protected:
    // Throws when the form's dialog is absent or of another type, so a test fails there instead of
    // dereferencing null.
    TQBEForm& qbe()
    {
        auto* dialog = dynamic_cast<TQBEForm*>(form().QBEForm());
        if (!dialog)
            throw std::logic_error("the inquiry has no query-by-example dialog");
        return *dialog;
    }

    // F6 with the dialog confirmed.
    void queryWithF6()
    {
        // The modal result is queued before the key press because the dialog F6 opens runs modally
        // inside pressKeys and takes the queued answer then.
        dialogs().queueModalResult(1);
        pressKeys(QStringLiteral("F6"));   // on the control that has the focus
    }

    // Walks cdsMain from First to Eof, so its cursor is left at the end. An empty result gives an
    // empty list.
    QStringList shortNames()
    {
        TClientDataSet& suppliers = *dataModule().cdsMain();
        QStringList names;
        for (suppliers.First(); !suppliers.Eof(); suppliers.Next())
            names << suppliers.FieldByName(QStringLiteral("MA002"))->AsString();
        return names;
    }

    // The scope routes the dialogs that btnInsert opens to typing, which types the given name.
    void saveScheme(const QString& name)
    {
        NameTypingDialogs typing(dialogs(), name);
        kv::ScopedDialogService scope(typing);
        qbe().btnInsert->click();
    }
};

TEST_F(QueryByExample, OneRowNarrowsTheSuppliersToThoseItNames)
{
    ASSERT_TRUE(start());
    ASSERT_FALSE(qbe().GridRows().isEmpty());
    EXPECT_EQ(qbe().GridRows().first().field, "委外供应商");   // the key field, pre-entered
    // ScriptAddRow returns an empty string when it accepts the row, and anything else is its
    // complaint.
    ASSERT_EQ(qbe().ScriptAddRow(QStringLiteral("简称"), QStringLiteral("起始于"), QStringLiteral("温州"),
                                 QStringLiteral("AND")), "");
    queryWithF6();

    const std::optional<MainServer::ClientTexts> texts = MainServer::lastClientTexts();
    ASSERT_TRUE(texts);
    // "起始于" on 简称 becomes a LIKE on PURMA.MA002 with the value followed by '%'. The order stays on
    // MA001.
    EXPECT_EQ(texts->where, " (PURMA.MA002 like '温州%' ) ");
    EXPECT_EQ(texts->order, "MA001");
    const QStringList names = shortNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith(QStringLiteral("温州"))) << name.toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

TEST_F(QueryByExample, ARefusedConditionIsSaidAndTheListStays)
{
    ASSERT_TRUE(start());
    const QStringList before = shortNames();
    ASSERT_FALSE(before.isEmpty());
    // A memo with a second statement after the condition must be refused before the query replaces
    // the list.
    qbe().ScriptSetMemo(QStringLiteral("MA001 = 'S001'; DELETE FROM PURMA"));
    queryWithF6();

    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("box warning"))) << boxes().first().toStdString();
    EXPECT_EQ(shortNames(), before);
}

TEST_F(QueryByExample, AValueCannotEndItsQuotes)
{
    ASSERT_TRUE(start());
    qbe().ScriptAddRow(QStringLiteral("简称"), QStringLiteral("等于"), QStringLiteral("x' OR '1'='1"),
                       QStringLiteral("AND"));
    queryWithF6();
    // Each single quote in the value is doubled, so the whole text stays one literal, as in 'x''
    // OR ''1''=''1'. No supplier has that short name, so the list comes back empty.
    EXPECT_EQ(MainServer::lastClientTexts()->where, " (PURMA.MA002 = 'x'' OR ''1''=''1' ) ");
    EXPECT_TRUE(shortNames().isEmpty());
}

// Saved through the dialog by the demo user: listed for that user and program
// only, and run again from the query button's drop-down.
TEST_F(QueryByExample, ASchemeIsKeptForItsUserAndProgram)
{
    ASSERT_TRUE(start());
    qbe().ScriptAddRow(QStringLiteral("简称"), QStringLiteral("起始于"), QStringLiteral("温州"), QStringLiteral("AND"));
    saveScheme(QStringLiteral("温州供应商"));
    EXPECT_EQ(qbe().SchemeNames(), QStringList{QStringLiteral("温州供应商")});
    auto* menu = form().findChild<QMenu*>(QStringLiteral("mnCondition"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->objectName(), "mnu0");

    // A second server over the same database file reads the stored schemes as another client
    // would.
    auto server = std::make_shared<kv::server::Database>(databasePath());
    // Connects as the given user, loads the table for (user, program), then fetches up to 50 rows
    // from pvdConSave. The row count is the upper bound of packet[2]'s first dimension plus one,
    // or 0 when packet[2] is not an array.
    const auto listed = [&](const char* user, const char* program) {
        MainServer other(server);
        std::vector<Variant> login{Variant::arrayOf({"VENQ31", user, "KVT01", "KVTDEMO", "True", "False"})};
        other.invoke(QStringLiteral("Connect"), login);
        std::vector<Variant> owner{Variant::arrayOf({user, program})};
        other.invoke(QStringLiteral("LoadTable"), owner);
        std::vector<Variant> fetch{Variant("pvdConSave"), Variant(50), Variant(std::int64_t(0)), Variant()};
        const Variant packet = other.invoke(QLatin1String(kv::provider::FetchMethod), fetch);
        return packet[2].isArray() ? packet[2].highBound(1) + 1 : 0;
    };
    EXPECT_EQ(listed("DS", "VENQ31"), 1);
    EXPECT_EQ(listed("ZHANGW", "VENQ31"), 0);
    EXPECT_EQ(listed("DS", "PURI01"), 0);

    // Running the scheme from the drop-down must send the same condition the dialog built.
    menu->actions().first()->trigger();
    EXPECT_EQ(MainServer::lastClientTexts()->where, " (PURMA.MA002 like '温州%' ) ");

    // The query button's drop-down, for a look when KV_SHOT_DIR names a folder.
    if (const QString folder = qEnvironmentVariable("KV_SHOT_DIR"); !folder.isEmpty()) {
        menu->popup(QPoint(0, 0));
        settle();
        menu->grab().save(folder + QStringLiteral("/qbe-dropdown.png"));
        menu->hide();
    }
}

struct NameCase {
    const char* name;
    const char* typed;
    const char* message;
};

class SchemeNames : public QueryByExample, public ::testing::WithParamInterface<NameCase> {};

// A refused name is said and nothing is stored.
TEST_P(SchemeNames, AreRefusedWithTheirMessage)
{
    ASSERT_TRUE(start());
    qbe().ScriptAddRow(QStringLiteral("简称"), QStringLiteral("起始于"), QStringLiteral("温州"), QStringLiteral("AND"));
    // A first scheme "甲" exists, and clearing the dialogs drops its boxes, so the checks below see
    // only the refusal.
    saveScheme(QStringLiteral("甲"));
    dialogs().clear();
    // A leading '>' makes the case a rename of "甲" to the rest of the text. The rename call itself
    // returns an empty string, and its refusal must appear as a box. Other cases save a second
    // scheme under the typed name.
    if (QString::fromUtf8(GetParam().typed).startsWith(u'>')) {
        EXPECT_EQ(qbe().ScriptRenameScheme(QStringLiteral("甲"), QString::fromUtf8(GetParam().typed).mid(1)), "");
    } else {
        saveScheme(QString::fromUtf8(GetParam().typed));
    }
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_TRUE(boxes().last().contains(QString::fromUtf8(GetParam().message))) << boxes().last().toStdString();
    // Whatever the refusal, "甲" stays the only scheme and keeps its name.
    EXPECT_EQ(qbe().SchemeNames(), QStringList{QStringLiteral("甲")});
}

// The blank rename is two spaces after the '>'. The quote cases expect the generic failure
// messages for saving and renaming.
INSTANTIATE_TEST_SUITE_P(Cases, SchemeNames, ::testing::Values(
    NameCase{"SavedOver20Bytes", "一二三四五六七八九十A", "方案名长度不可大于20!"},
    NameCase{"SavedWithAQuote", "引号'名", "方案保存失败!"},
    NameCase{"RenamedOver20Bytes", ">一二三四五六七八九十A", "方案名长度不可大于20!"},
    NameCase{"RenamedBlank", ">  ", "方案名不可空白!"},
    NameCase{"RenamedWithAQuote", ">引号'名", "更改方案名失败!"}),
    kvtest::RowName());

} // namespace
