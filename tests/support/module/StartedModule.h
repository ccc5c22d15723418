// StartedModule: the module started as the reference shell (kvshell) starts it,
// for tests of the screen on the path a user takes. Copy this fixture's pattern
// (tests/venq31/StartedModuleTest.cpp) for a fault a user meets in the form.
//
// Each test gets a demo installation of its own in a temporary folder, written
// by the one installation writer (registry file, client folder, server folder,
// a fresh copy of the demo company), with KVT_REGISTRY and the system code page
// (936) pointing at it; the shell's work-centre manager with its validator,
// lookup-window and counter services over that company; and a
// ScriptedDialogService in force. start() then does what kvshell does:
// GetController; WorkCenter and OnNotify; Init with the start array (user,
// company, database, window 0, parameter block); SetCondition([0, condition])
// when a condition is given; SetRunMode; SetVisible(True); and lets the form's
// start-up events run.
//
// The test then reads and works the running form: form() and dataModule() are
// the TfrmVenQ31 and its TdmVenQ31; dialogs() answers boxes (queue answers
// before start() for the boxes of the start) and records what the user saw,
// boxes() as the shell prints them; notifications() the codes the controller
// sent; lastRequest() and requestLines() the query server's last request since
// the test began (as the shell's "request" prints it). Controls are named as in
// the scripted sessions ("edMA001", "form", "sp04.from"); pressKeys(NAME, KEYS)
// moves the focus there through the focus chain (exit checks run) and presses
// KEYS ("F9", "Ctrl+E", or text typed key by key), set(NAME, TEXT) and
// page(NAME, INDEX) do what the session's "set" and "page" do. Each action lets the events it posted run before it
// returns. Names that do not exist and controls a user could not work raise
// kv::AutomationError, which fails the test.
//
// How it differs from the shell, and why: the module's code is linked into the
// test program instead of being opened with dlopen, so that the test holds the
// form's own classes; GetController and every controller call are the module's
// own. A suite using the fixture is built with kv_started_module_suite
// (tests/CMakeLists.txt), which names the program "Venq31c.Tessel_<suite>": the
// module derives its program id ("VENQ31") and its title ("Venq31c") from that
// file name as it does from Venq31c.so, and the form, created in a program whose
// name holds "TESSEL", knows it is hosted, as it does in the shell. The form is
// shown modeless; a modal start (ShowModal runs its own loop) and a daemon are
// for the scripted sessions.
//
// Ownership: the controller owns the form; the fixture frees the form (as the
// shell does when a session ends) and the controller after each test. GUI
// thread only.
#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "support/installation/InstallationWriter.h"

#include "moduleinterface/TDLLBaseController.h"
#include "platform/automation/Variant.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

class TfrmVenQ31;
class TdmVenQ31;

namespace kvshell {
class WindowPicks;
class WorkCenterManager;
}

namespace kvtest {

// What the shell passes, as kvshell's options do; the defaults are the demo
// user's start with every right.
struct ModuleStart {
    QString user = QStringLiteral("DS");
    QString company = QStringLiteral("KVT01");
    QString database = QStringLiteral("KVTDEMO");
    bool withParameterBlock = true;                  // element 4 of the start array
    bool withWorkCenter = true;
    std::int32_t dependencyVersion = 8000;           // what the work centre reports
    std::optional<QString> condition;                // SetCondition([0, condition])
    std::int32_t mode = 0;                           // SetRunMode's mode, rights and argument
    std::uint32_t rights = 0xFF;
    kv::Variant argument;
};

class StartedModule : public ::testing::Test {
protected:
    StartedModule();
    ~StartedModule() override;

    // The demo installation's layout, to change and install() before start():
    //   InstallationLayout layout = demoLayout(); layout.uiCodePage = 950; install(layout);
    static InstallationLayout demoLayout();
    // Lays the installation out again as `layout` says; the demo company stays.
    void install(const InstallationLayout& layout);
    const InstallationWriter& installation() const { return installation_; }
    QString databasePath() const { return installation_.databaseLocation(); }

    // The shell's sequence up to the form shown; true when Init answered 0 and
    // the form is held. A start that fails leaves initAnswer() and startError().
    bool start(const ModuleStart& how = {});
    std::int32_t initAnswer() const { return initAnswer_; }
    QString startError() const { return startError_; }

    TDLLBaseController& controller() const;
    // The running form and its data module; raise std::logic_error when the
    // controller holds no form.
    TfrmVenQ31& form() const;
    TdmVenQ31& dataModule() const;
    // A control by its session name; raises kv::AutomationError when unknown.
    QWidget* component(const QString& name) const;
    template <class Widget>
    Widget& component(const QString& name) const;

    // The user's hands.
    void focus(const QString& name);
    void pressKeys(const QString& name, const QString& keys);
    void pressKeys(const QString& keys);   // on the control that has the focus
    void set(const QString& name, const QString& text);
    // Page INDEX of a page control, as a click on its tab chooses it: the form's
    // page-change rules apply; a hidden or disabled page is not chosen.
    void page(const QString& name, int index);
    // Lets posted events and due timers run, as the shell's event loop would.
    static void settle();

    kv::ScriptedDialogService& dialogs() { return dialogs_; }
    // "box <type> <caption> :: <text>", one per message box, as kvshell prints them.
    QStringList boxes() const;
    // The work centre's lookup windows take these picks ("2", "1,3", "ok", "cancel").
    kvshell::WindowPicks& windowPicks() const { return *picks_; }
    // One line per lookup or date window the work centre opened, as kvshell's
    // "lookup" and "day" lines read ("lookup CMSMF 01 -> HKD", "day  -> cancel").
    QStringList windowLines() const { return windowLines_; }
    QList<std::int32_t> notifications() const { return notifications_; }

    // The last request the process's query server received since the test began.
    std::optional<kv::Variant> lastRequest() const;
    QStringList requestLines() const;

private:
    void markQueryServerRecord();

    TempDir folder_;
    InstallationWriter installation_;
    ScopedEnvironmentVariable registry_;
    ScopedEnvironmentVariable codePage_;
    kv::ScriptedDialogService dialogs_;
    kv::ScopedDialogService dialogsGuard_{dialogs_};
    std::shared_ptr<kvshell::WindowPicks> picks_;
    std::shared_ptr<kvshell::WorkCenterManager> manager_;
    QList<std::int32_t> notifications_;
    QStringList windowLines_;
    std::int32_t initAnswer_ = -1;
    QString startError_;
    // Last: freed first, while everything it may still call is there.
    std::unique_ptr<TDLLBaseController> controller_;
};

template <class Widget>
Widget& StartedModule::component(const QString& name) const
{
    auto* widget = qobject_cast<Widget*>(component(name));
    if (!widget)
        throw std::logic_error(name.toStdString() + " is not a " + Widget::staticMetaObject.className());
    return *widget;
}

} // namespace kvtest
