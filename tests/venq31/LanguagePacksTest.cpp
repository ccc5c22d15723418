// Every text the inquiry can show has a wording in the English and in the
// traditional-Chinese language pack, so a missing translation is found here and
// not by a user. The module is started on the demo installation as the shell
// starts it (simplified Chinese, the texts as authored); the test walks the form,
// its data module and every dialog the user can open from it, collects each
// program text (caption, hint, menu item, page caption, column label, list item)
// with the component and property that words it, and looks each up in both packs
// as the installation laid them out. The query server's result labels, the
// messages of the work centre's catalogue and the framework's own messages are
// looked up by their keys.
//
// To cover a new screen, open it in `openEveryDialog`; a new message key of the
// framework goes into `frameworkMessages` (the test says which key in the source
// has no row there).
#include "support/module/StartedModule.h"

#include "appserver/objects/QueryCatalog.h"
#include "conditions/TQBEForm.h"
#include "framework/forms/TKVForm.h"
#include "venq31/LanguagePack.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"
#include "venq31/VisibleTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

namespace {

using kvtest::LanguagePack;
using kvtest::VisibleText;
using kvtest::VisibleTexts;

// The framework's messages, looked up by class and key (GetLangText and the
// classes' own wrappers over it); keys separated by blanks.
const struct {
    const char* section;
    const char* keys;
} frameworkMessages[] = {
    {"TBrokers", "sExecWork1 sExecWork2 sExecWork3 sExecWork4 sExecWork5 sExecWork6 sExecWork7 sContinue "
                 "sUpdateF2Window sYes sNo sOK sCancel sAbort sRetry sIgnore sAll sNoToAll sYesToAll sHelp"},
    {"TdmRadical", "sCompany sCreator sGroup sCreateDate sModifier sModiDate sFlag"},
    {"TdmSingle", "sFailedSave sExportCancelled sSaveAsError sFailedCreateExcell sConvertStat sOpenDoc"},
    {"TfrmBase", "sSaveViewError"},
    {"TfrmSingle", "sGridHint sUdfFieldDisplay sQuery sHINT_PHRASE sCancelDefaultFormat sSetDefaultFormat sUpdError "
                   "sUDFCalcError sUDFError"},
    {"TfrmKvQuery", "sDefine2 sDefine4 sDefine7 sDefine8 sDefine9 sDateError sResultCounter sQueryWaiting "
                    "sQueryReading sQueryCancelling sQueryCancelled sQueryCancelButton"},
    {"TfrmDocuCondition", "sProjNameEmpty sReplaceProj"},
    {"TfrmSearchDlg", "sSearchedTextBlank sSearchedTextNotFound"},
    {"TQBEForm", "C_Operators moMsgLngLines Cells00 Cells10 Cells20"},
};

QStringList keysOf(const char* keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Components whose texts are the company's data or repeat a text worded
// elsewhere, by window class and a pattern of component names.
const struct {
    const char* window;
    const char* components;
    const char* why;
} notWordedThemselves[] = {
    {"TfrmSearchDlg", "^cbbFields$", "the searched grid's column labels"},
    {"TQBEForm", "^(ListBox1|cboField)$", "the supplier list's field labels"},
    {"TQBEForm", "^CbOperator$", "the operators of the message C_Operators"},
    {"TQBEForm", "^sg1$", "the grid titles of the messages Cells00 to Cells20"},
    {"TQBEForm", "^lstCondition$", "the scheme list's titles of the message moMsgLngLines"},
    {"TColorQBEForm", "^chkColor[0-9]+$", "the company's colour conditions"},
    {"TfrmVenQ31", "^kvSearchDialog1$", "the quick search's title, worded by TfrmSearchDlg"},
    {"TfrmVenQ31", "^$", "the program's name in the program table and the company's"},
};

bool isWordedElsewhere(const VisibleText& text)
{
    for (const auto& rule : notWordedThemselves)
        if (text.classes.value(text.classes.size() - 1) == QLatin1String(rule.window)
            && QRegularExpression(QLatin1String(rule.components)).match(text.component).hasMatch())
            return true;
    return false;
}

// Collects the texts of every modal dialog the form opens and closes it as Esc
// would; in the query-by-example dialog a condition is entered and saved on the
// way, so the scheme's name dialog is walked too.
class WalkingDialogs : public kv::DialogService {
public:
    explicit WalkingDialogs(kv::ScriptedDialogService& boxes) : boxes_(boxes) {}

    kv::DialogButton showMessage(const kv::MessageRequest& request) override { return boxes_.showMessage(request); }
    int execModal(QDialog& dialog) override
    {
        const auto forms = dialog.findChildren<TKVForm*>(Qt::FindDirectChildrenOnly);
        const QObject& window = forms.isEmpty() ? static_cast<const QObject&>(dialog) : *forms.constFirst();
        shown << QString::fromLatin1(window.metaObject()->className());
        texts += VisibleTexts::of(window);
        if (auto* qbe = qobject_cast<TQBEForm*>(forms.value(0))) {
            // A scheme is saved only with a condition in it.
            qbe->ScriptAddRow(QStringLiteral("简称"), QStringLiteral("起始于"), QStringLiteral("温州"), QStringLiteral("AND"));
            qbe->btnInsert->click();
        }
        return QDialog::Rejected;
    }

    QStringList shown;
    QList<VisibleText> texts;

private:
    kv::ScriptedDialogService& boxes_;
};

class LanguagePacks : public kvtest::StartedModule {
protected:
    void SetUp() override { ASSERT_TRUE(start()) << startError().toStdString(); }

    LanguagePack pack(const char* language) const
    {
        return LanguagePack(installation().clientFolder() + QStringLiteral("/MultiLanguage/") + QLatin1String(language));
    }

    void trigger(const char* actionName)
    {
        auto* action = form().findChild<QAction*>(QLatin1String(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
        settle();
    }
    void click(const char* buttonName)
    {
        auto* button = form().findChild<QAbstractButton*>(QLatin1String(buttonName));
        ASSERT_NE(button, nullptr) << buttonName;
        button->click();
        settle();
    }

    // The dialogs a user opens from the inquiry: options, query by example with
    // its scheme name, the colour filter, the quick search.
    QList<VisibleText> openEveryDialog(QStringList* shown)
    {
        WalkingDialogs walking(dialogs());
        const kv::ScopedDialogService scope(walking);
        trigger("miOptions");
        pressKeys(QStringLiteral("edMA001"), QStringLiteral("F6"));
        click("btnColorQuery");
        pressKeys(QStringLiteral("edMA001"), QStringLiteral("Ctrl+Tab"));
        pressKeys(QStringLiteral("gdHead"), QStringLiteral("Ctrl+F"));
        *shown = walking.shown;
        return walking.texts;
    }

    // Each component text, as "LANGUAGE: window component property "text"".
    static QStringList unworded(const LanguagePack& pack, const char* language, const QList<VisibleText>& texts)
    {
        QStringList missing;
        for (const VisibleText& text : texts)
            if (!isWordedElsewhere(text) && !pack.words(text.classes, text.component, text.property))
                missing << QStringLiteral("%1: %2").arg(QLatin1String(language), text.describe());
        missing.removeDuplicates();
        return missing;
    }
    static QStringList unworded(const LanguagePack& pack, const char* language, const QString& section,
                                const QStringList& keys)
    {
        QStringList missing;
        for (const QString& key : keys)
            if (!pack.hasMessage(section, key))
                missing << QStringLiteral("%1: %2 message %3").arg(QLatin1String(language), section, key);
        return missing;
    }
};

// Every result label of the queries the inquiry's pages run, as
// "ACPTA-50.TA003": the form's class words them.
QStringList resultLabelKeys()
{
    QStringList keys;
    for (const kv::server::QueryDefinition& query : kv::server::QueryCatalog::all())
        for (const kv::server::QueryField& field : query.fields)
            if (VisibleTexts::isProgramText(field.field.label))
                keys << query.id + QLatin1Char('.') + field.field.name.toUpper();
    return keys;
}

// The codes of the work centre's message catalogue, as "M" + the catalogue's key.
QStringList catalogueMessageKeys()
{
    QFile catalogue(QStringLiteral(":/kvshell/MessageCatalogue.txt"));
    if (!catalogue.open(QIODevice::ReadOnly))
        return {QStringLiteral("(the message catalogue cannot be read)")};
    QStringList keys;
    for (const QString& line : QString::fromUtf8(catalogue.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('#')) && equals > 0 && VisibleTexts::isProgramText(line.mid(equals + 1)))
            keys << QStringLiteral("M") + line.left(equals).trimmed();
    }
    return keys;
}

TEST_F(LanguagePacks, WordEveryTextTheInquiryShows)
{
    QList<VisibleText> texts = VisibleTexts::of(form()) + VisibleTexts::of(dataModule());
    QStringList shown;
    texts += openEveryDialog(&shown);
    EXPECT_EQ(shown, QStringList({"TfrmOptions", "TQBEForm", "TfrmDocuCondition", "TColorQBEForm", "TfrmSearchDlg"}));

    QStringList missing;
    for (const char* language : {"ENG", "CHT"}) {
        const LanguagePack languagePack = pack(language);
        missing += unworded(languagePack, language, texts);
        missing += unworded(languagePack, language, QStringLiteral("TfrmVenQ31"), resultLabelKeys());
        missing += unworded(languagePack, language, QStringLiteral("TBrokers"), catalogueMessageKeys());
        for (const auto& messages : frameworkMessages)
            missing += unworded(languagePack, language, QLatin1String(messages.section), keysOf(messages.keys));
    }
    EXPECT_EQ(missing, QStringList()) << missing.join(QLatin1Char('\n')).toStdString();
}

// A message key written in the framework's source ("sSomething") that the
// table above does not list would never be checked.
TEST_F(LanguagePacks, ListEveryMessageKeyOfTheSource)
{
    QSet<QString> listed;
    for (const auto& messages : frameworkMessages)
        for (const QString& key : keysOf(messages.keys))
            listed.insert(key);
    static const QRegularExpression messageKey(QStringLiteral("\"(s[A-Z][A-Za-z0-9_]*)\""));
    QStringList unlisted;
    QDirIterator files(QStringLiteral(KV_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : messageKey.globalMatch(source))
            if (!listed.contains(match.captured(1)))
                unlisted << match.captured(1) + QStringLiteral(" in ") + file.fileName();
    }
    EXPECT_EQ(unlisted, QStringList());
}

} // namespace
