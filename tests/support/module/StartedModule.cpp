/*
 * Starts the inquiry module through its controller the way the shell does, then drives and reads
 * the running form for a test. The constructor writes this test's own installation, copies in a
 * demo company that is built once per test program, and leaves a marker request in the query
 * server's record. start() gives the controller a fresh work-centre manager and its services, then
 * runs Init with the start array, the optional condition, the run mode and SetVisible. form(),
 * dataModule() and component() all reach the form through controller(), so they throw until
 * start() has run. Each user action ends with settle(), so the events it posted have run before
 * the test checks anything.
 */
#include "support/module/StartedModule.h"

#include "shell/services/CounterService.h"
#include "shell/commands/FormCommands.h"
#include "shell/services/LookUpWindowService.h"
#include "shell/MessageCatalogue.h"
#include "shell/commands/RequestLines.h"
#include "shell/commands/ShellOutput.h"
#include "shell/services/ServiceDatabase.h"
#include "shell/commands/UserInput.h"
#include "shell/services/ValidatorService.h"
#include "shell/services/WindowPicks.h"
#include "shell/WorkCenterManager.h"

#include "appserver/database/Database.h"
#include "appserver/objects/QueryServer.h"
#include "module/TDLLMTCtrller.h"
#include "platform/automation/AutomationError.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTabWidget>
#include <stdexcept>

namespace kvtest {

namespace {

// What the fixture leaves in the query server's record before a test, so that a
// request the module sends is told apart from one an earlier test left there.
const QString noRequestYet = QStringLiteral("kvtest: no request since the test began");

// The demo company, written once per test program and copied for each test, which
// may change its copy.
QString demoCompanyTemplate()
{
    // The static folder lives until the program exits, so the template file it holds stays there
    // for every test's copy.
    static QTemporaryDir folder;
    // The lambda runs on the first call only; later calls return the same path without writing
    // again.
    static const QString path = [] {
        // This writer uses its own folder, apart from any test's installation, and only the
        // database file it produces is used afterwards.
        const InstallationWriter writer(folder.path());
        writer.writeDemoCompany(InstallationWriter::DemoCompany::Fresh);
        return writer.databaseLocation();
    }();
    return path;
}

// The array handed to Init holds user, company, database, the number 0 and, when asked, the array
// from createArray(0, -1). With the defaults it starts "DS", "KVT01", "KVTDEMO", 0.
kv::Variant startArray(const ModuleStart& how)
{
    std::vector<kv::Variant> elements{kv::Variant(how.user), kv::Variant(how.company), kv::Variant(how.database),
                                      kv::Variant(std::int64_t(0))};
    // Leaving the block out gives a four-element array, so a test can start the module without a
    // parameter block.
    if (how.withParameterBlock)
        elements.push_back(kv::Variant::createArray(0, -1));
    return kv::Variant::arrayOf(elements);
}

} // namespace

// Members start in declaration order, so folder_ exists before installation_ is built on its path,
// and the registry variable gets the writer's registry path.
StartedModule::StartedModule()
    : installation_(folder_.path(), demoLayout())
    , registry_("KVT_REGISTRY", installation_.registryPath().toUtf8())
    , codePage_("KVT_CODEPAGE", QByteArray("936"))
    , picks_(std::make_shared<kvshell::WindowPicks>(true))
{
    installation_.write();
    const QString database = installation_.databaseLocation();
    // QFile::copy does not overwrite an existing file, so a file already at the location makes the
    // copy fail and the test abort here.
    if (!QFile::copy(demoCompanyTemplate(), database))
        throw std::runtime_error("cannot copy the demo company to " + database.toStdString());
    // The marker must come after the copy, because it queries this test's database.
    markQueryServerRecord();
}

StartedModule::~StartedModule()
{
    // When a test has already freed the form, FreeForm is not called a second time.
    if (controller_ && !controller_->IsFreed())
        controller_->FreeForm(false);
    controller_.reset();
    // Runs the deferred deletions that freeing the form posted, while the other members still
    // exist.
    settle();
}

InstallationLayout StartedModule::demoLayout()
{
    InstallationLayout layout;
    // Only the server library path is set; every other field keeps InstallationLayout's defaults.
    layout.serverLibrary = QCoreApplication::applicationDirPath() + QStringLiteral("/libkvappserver.so");
    return layout;
}

void StartedModule::install(const InstallationLayout& layout)
{
    // The writer is replaced and writes again into the same folder; the demo company copied by the
    // constructor is not copied again.
    installation_ = InstallationWriter(folder_.path(), layout);
    installation_.write();
}

void StartedModule::markQueryServerRecord()
{
    // lastRequest() is read through a static call on QueryServer, so this marker overwrites
    // whatever an earlier test left. The answer is thrown away.
    kv::server::QueryServer server(std::make_shared<kv::server::Database>(installation_.databaseLocation()));
    kv::Variant answer;
    server.getQueryData(kv::Variant(noRequestYet), answer);
}

bool StartedModule::start(const ModuleStart& how)
{
    // A new manager is made on each start, so a second start in one test gets new services, but
    // windowLines_ and notifications_ keep what earlier starts added.
    manager_ = std::make_shared<kvshell::WorkCenterManager>(how.dependencyVersion, kvshell::MessageCatalogue::builtIn());
    const auto services = std::make_shared<kvshell::ServiceDatabase>();
    // Each window line the lookup service reports is appended here, in order, and windowLines()
    // returns them.
    const kvshell::LookUpWindowService::Report report = [this](const QString& line) { windowLines_ << line; };
    manager_->setServices({std::make_shared<kvshell::ValidatorService>(services),
                           std::make_shared<kvshell::LookUpWindowService>(services, picks_, report),
                           std::make_shared<kvshell::CounterService>(services)});
    kvshell::WorkCenterManager::registerInstance(manager_);

    // reset deletes any controller left from an earlier start() before it holds the new one.
    controller_.reset(GetController());
    // With withWorkCenter false, WorkCenter is left unset, as for a host without a work centre.
    if (how.withWorkCenter)
        controller_->WorkCenter = kv::Variant(kv::DispatchPtr(manager_));
    controller_->OnNotify = [this](std::int32_t code, TDLLBaseController*) { notifications_ << code; };
    // When Init throws, start() returns false at once, and initAnswer_ keeps its earlier value (-1
    // on a first start).
    try {
        initAnswer_ = controller_->Init(startArray(how));
    } catch (const std::exception& error) {
        startError_ = QString::fromUtf8(error.what());
        return false;
    }
    // The condition is wrapped as [0, condition]; for example "Where MA001='S004'" becomes [0,
    // "Where MA001='S004'"].
    if (how.condition)
        controller_->SetCondition(kv::Variant::arrayOf({0, *how.condition}));
    controller_->SetRunMode(how.mode, how.rights, how.argument);
    controller_->SetVisible(true);
    settle();
    // The run mode and visibility are set even after a nonzero Init answer, but such a start, or a
    // form freed during start-up, counts as failed.
    return initAnswer_ == 0 && !controller_->IsFreed();
}

TDLLBaseController& StartedModule::controller() const
{
    if (!controller_)
        throw std::logic_error("the module was not started");
    return *controller_;
}

TfrmVenQ31& StartedModule::form() const
{
    // A controller of another class, or a form that is not a TfrmVenQ31, gives a null pointer here
    // and the logic_error below.
    auto* moduleController = dynamic_cast<TDLLMTCtrller*>(&controller());
    auto* form = moduleController ? qobject_cast<TfrmVenQ31*>(moduleController->Form()) : nullptr;
    if (!form)
        throw std::logic_error("the controller holds no inquiry form");
    return *form;
}

TdmVenQ31& StartedModule::dataModule() const
{
    TdmVenQ31* module = form().VenQ31Module();
    if (!module)
        throw std::logic_error("the inquiry form has no data module");
    return *module;
}

QWidget* StartedModule::component(const QString& name) const
{
    // The lambda hands FormCommands the controller only when it needs it, so an unstarted fixture
    // throws from controller().
    return kvshell::FormCommands([this] { return &controller(); }).component(name);
}

void StartedModule::focus(const QString& name)
{
    kvshell::UserInput(component(name), name).takeFocus();
    settle();
}

void StartedModule::pressKeys(const QString& name, const QString& keys)
{
    // Moving the focus first lets the exit checks of the control that had it run before any key is
    // pressed.
    focus(name);
    pressKeys(keys);
}

void StartedModule::pressKeys(const QString& keys)
{
    QWidget& window = form();
    kvshell::UserInput::activateWindow(&window);
    // When no widget has the application focus, or that widget sits in another window, the keys go
    // to the form's own focus widget, or to the form itself.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &window)
        target = window.focusWidget() ? window.focusWidget() : &window;
    kvshell::FormCommands::sendKeys(target, keys);
    settle();
}

void StartedModule::set(const QString& name, const QString& text)
{
    // A false answer means the control takes no text; the fixture raises AutomationError and does
    // not settle.
    if (!kvshell::UserInput(component(name), name).set(text))
        throw kv::AutomationError(QStringLiteral("%1 takes no text from a user").arg(name));
    settle();
}

void StartedModule::page(const QString& name, int index)
{
    auto& pages = component<QTabWidget>(name);
    // An index out of range throws. A hidden or disabled tab is left unchosen without an error,
    // and settle still runs.
    if (index < 0 || index >= pages.count())
        throw kv::AutomationError(QStringLiteral("no page %1 in %2").arg(index).arg(name));
    if (pages.isTabEnabled(index) && pages.isTabVisible(index))
        pages.setCurrentIndex(index);
    settle();
}

void StartedModule::settle()
{
    // Three rounds, because events handled in one round can post more events or deletions.
    // DeferredDelete is sent explicitly because processEvents does not delete deleteLater()
    // objects by itself.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList StartedModule::boxes() const
{
    QStringList lines;
    for (const kv::MessageRequest& box : dialogs_.messages())
        lines << QStringLiteral("box %1 %2 :: %3")
                     .arg(kv::dialogTypeName(box.type), box.caption, kvshell::ShellOutput::escapeLineBreaks(box.text));
    return lines;
}

std::optional<kv::Variant> StartedModule::lastRequest() const
{
    std::optional<kv::Variant> request = kv::server::QueryServer::lastRequest();
    // Only a non-array request equal to the marker is treated as "nothing sent since the test
    // began"; any array request is returned as it is.
    if (request && !request->isArray() && request->toString() == noRequestYet)
        return std::nullopt;
    return request;
}

QStringList StartedModule::requestLines() const
{
    return kvshell::RequestLines::of(lastRequest());
}

} // namespace kvtest
