// Scripted sessions on modal dialogs, played through the shell's dialog object as
// the module's dialog service reaches it: while a dialog that a command opened is
// shown, the script's next lines act on it (names looked up in the dialog first,
// then in the form), boxes shown from inside it are answered from the script,
// "dialog" names it and "cursor" reads a grid's current cell; a dialog the script
// cannot play is answered Cancel and never shown.
#include "shell/commands/FormCommands.h"
#include "FormController.h"
#include "shell/commands/InspectCommands.h"
#include "shell/commands/ScriptRunner.h"
#include "shell/commands/ShellDialogs.h"

#include "platform/automation/ClassFactory.h"
#include "platform/ui/DialogService.h"

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

template <typename Widget>
Widget* addNamed(QWidget& parent, const char* name)
{
    auto* widget = new Widget(&parent);
    widget->setObjectName(QLatin1String(name));
    parent.layout()->addWidget(widget);
    return widget;
}

} // namespace

// A search dialog of the test's own, named as the system names its classes: its
// Next button tells what it did not find (a box through the dialog service) and
// moves its grid's cursor to the last record's second column.
class TfrmProbeDlg : public QDialog {
    Q_OBJECT

public:
    explicit TfrmProbeDlg(QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("frmProbeDlg"));
        setWindowTitle(QStringLiteral("快速定位"));
        new QVBoxLayout(this);
        edText = addNamed<QLineEdit>(*this, "edText");
        grid = addNamed<QTableWidget>(*this, "gdFound");
        grid->setColumnCount(2);
        grid->setRowCount(3);
        grid->setHorizontalHeaderLabels({QStringLiteral("代号"), QStringLiteral("名称")});
        connect(addNamed<QPushButton>(*this, "btnNext"), &QPushButton::clicked, this, [this] {
            kv::DialogService::showText(kv::DialogType::Information, windowTitle(),
                                        QStringLiteral("\"%1\"没有找到").arg(edText->text()));
            grid->setCurrentCell(2, 1);
        });
        connect(addNamed<QPushButton>(*this, "btnClose"), &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* edText;
    QTableWidget* grid;
};

// One of the framework's forms; shown modal it stands in a frame that carries its name.
class TfrmProbeForm : public QWidget {
    Q_OBJECT

public:
    explicit TfrmProbeForm(QDialog& frame) : QWidget(&frame)
    {
        setObjectName(QStringLiteral("frmDocuCondition"));
        new QVBoxLayout(this);
        connect(addNamed<QPushButton>(*this, "btnCancel"), &QPushButton::clicked, &frame, &QDialog::reject);
        frame.setObjectName(objectName());
        frame.setWindowTitle(QStringLiteral("保存条件"));
        frame.setLayout(new QVBoxLayout);
        frame.layout()->addWidget(this);
    }
};

namespace {

class ScriptedDialogs : public ::testing::Test {
protected:
    ScriptedDialogs()
    {
        new QVBoxLayout(&form);
        addButton("btnOpen", [this] {
            TfrmProbeDlg dialog(&form);
            openResult = kv::DialogService::current().execModal(dialog);
            typed = dialog.edText->text();
        });
        addButton("btnFrame", [this] {
            QDialog frame(&form);
            new TfrmProbeForm(frame);
            frameResult = kv::DialogService::current().execModal(frame);
        });
        // Hidden, so that "state" tells it from the dialog's button of the same name.
        addButton("btnNext", [this] { ++formNextClicks; })->hide();
        auto* grid = addNamed<QTableWidget>(form, "gdForm");
        grid->setColumnCount(1);
        form.show();

        kvshell::ShellDialogs::registerInstance(dialogs);
        dialogs->setModalPlayer([this] { return runner.keepPlaying(); });
        commands.registerInto(runner);
        inspect.registerInto(runner);
        runner.addCommand(QStringLiteral("answer"), [this](const QString& button) { dialogs->queueAnswer(button); });
    }
    ~ScriptedDialogs() override { kv::ClassFactory::instance().unregisterClass(kvshell::ShellDialogs::progId()); }

    QPushButton* addButton(const char* name, std::function<void()> handler)
    {
        auto* button = addNamed<QPushButton>(form, name);
        QObject::connect(button, &QPushButton::clicked, &form, std::move(handler));
        return button;
    }

    // Plays the script from the event loop, as the shell does, and returns what it
    // printed, one entry per line.
    QStringList play(const QString& script)
    {
        runner.load(script);
        ::testing::internal::CaptureStdout();
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        runner.start([this, &loop] {
            ++finishes;
            loop.quit();
        });
        loop.exec();
        return printedLines();
    }

    static QStringList printedLines()
    {
        const QString printed = QString::fromStdString(::testing::internal::GetCapturedStdout());
        return printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QWidget form;
    kvtest::FormController controller{form};
    std::shared_ptr<kvshell::ShellDialogs> dialogs = std::make_shared<kvshell::ShellDialogs>(true);
    kvshell::FormCommands commands{[this] { return &controller; }};
    kvshell::InspectCommands inspect{commands};
    kvshell::ScriptRunner runner;
    int openResult = -1;
    int frameResult = -1;
    QString typed;
    int formNextClicks = 0;
    int finishes = 0;
};

TEST_F(ScriptedDialogs, TheLinesAfterACommandThatOpensADialogActOnTheDialog)
{
    const QStringList printed = play(QStringLiteral("dialog\n"
                                                    "click btnOpen\n"
                                                    "dialog\n"
                                                    "set edText 委外\n"
                                                    "answer OK\n"
                                                    "click btnNext\n"
                                                    "cursor gdFound\n"
                                                    "state btnNext\n"
                                                    "set nothing X\n"
                                                    "cursor edText\n"
                                                    "cursor\n"
                                                    "key Escape\n"
                                                    "dialog\n"
                                                    "state btnNext\n"
                                                    "click btnNext\n"
                                                    "cursor gdForm\n"));
    EXPECT_EQ(printed, (QStringList{
                           "dialog none",
                           "modal frmProbeDlg 快速定位",
                           "dialog TfrmProbeDlg 快速定位",
                           "box information 快速定位 :: \"委外\"没有找到",
                           "cursor gdFound 3 名称",
                           "state btnNext enabled=1 visible=1 checked=0",
                           "error line 9: no component nothing",
                           "error line 10: edText is no grid",
                           "error line 11: cursor needs a name",
                           "dialog none",
                           "state btnNext enabled=1 visible=0 checked=0",
                           "cursor gdForm 0 ",
                       }));
    EXPECT_EQ(openResult, QDialog::Rejected);
    EXPECT_EQ(typed, QStringLiteral("委外"));
    EXPECT_FALSE(dialogs->hasQueuedAnswers());
    // The command that opened the dialog returned after it closed, and the script
    // went on once: every line ran once and the end came once.
    EXPECT_EQ(formNextClicks, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ScriptedDialogs, AFrameAroundAFormIsNamedByTheFormsClass)
{
    EXPECT_EQ(play(QStringLiteral("click btnFrame\ndialog\nclick btnCancel\ndialog")),
              (QStringList{"modal frmDocuCondition 保存条件", "dialog TfrmProbeForm 保存条件", "dialog none"}));
    EXPECT_EQ(frameResult, QDialog::Rejected);
}

// Before the script plays (boxes of the start) and after it ended nothing would
// close a dialog: it is answered as Esc would, without being shown.
TEST_F(ScriptedDialogs, ADialogTheScriptCannotPlayIsAnsweredCancel)
{
    const auto execModal = [this] {
        TfrmProbeDlg dialog(&form);
        QObject::connect(&dialog, &QDialog::finished, &dialog, [] { ADD_FAILURE() << "the dialog was shown"; });
        ::testing::internal::CaptureStdout();
        const int result = kv::DialogService::current().execModal(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(printedLines(), QStringList("modal frmProbeDlg 快速定位"));
        return result;
    };
    EXPECT_EQ(execModal(), int(kv::DialogButton::Cancel));
    play(QStringLiteral("dialog"));
    EXPECT_EQ(execModal(), int(kv::DialogButton::Cancel));
}

} // namespace

#include "ScriptedDialogsTest.moc"
