#include "ShellSession.h"

#include "shell/services/CounterService.h"
#include "shell/commands/DialogOnTop.h"
#include "shell/services/LookUpWindowService.h"
#include "shell/commands/ShellOutput.h"
#include "shell/services/ValidatorService.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

namespace kvshell {

ShellSession::ShellSession(ShellOptions options)
    : options_(std::move(options))
    , manager_(std::make_shared<WorkCenterManager>(options_.dependencyVersion, MessageCatalogue::builtIn()))
    , dialogs_(std::make_shared<ShellDialogs>(options_.script.has_value()))
    , picks_(std::make_shared<WindowPicks>(options_.script.has_value()))
    , formCommands_([this] { return controller_.get(); })
{
    WorkCenterManager::registerInstance(manager_);
    ShellDialogs::registerInstance(dialogs_);
    attachServices();
    dialogs_->setModalPlayer([this] { return runner_.keepPlaying(); });
    dialogs_->setWaitPlayer([this] {
        if (std::exchange(playDuringWait_, false))
            waitPlaying_ = runner_.keepPlaying();
    });
    formCommands_.registerInto(runner_);
    inspectCommands_.registerInto(runner_);
    exportCommand_.registerInto(runner_);
    chartCommand_.registerInto(runner_);
    qbeCommands_.registerInto(runner_);
    registerSessionCommands();
}

ShellSession::~ShellSession()
{
    // First: the controller may still notify, and its handler uses the members below.
    controller_.reset();
}

void ShellSession::attachServices()
{
    const auto database = std::make_shared<ServiceDatabase>(options_.databaseFile());
    manager_->setServices({std::make_shared<ValidatorService>(database),
                           std::make_shared<LookUpWindowService>(database, picks_, &ShellOutput::line,
                                                                [this](const QString& text) { runner_.reportError(text); }),
                           std::make_shared<CounterService>(database)});
}

// "lookup KEY [SECOND [list]]": opens the lookup window as a form's F2 would and
// prints the first cell of every row of the answer.
void ShellSession::lookUp(const QString& arguments)
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<kv::Variant> request(19);
    request[0] = words.value(0);
    request[1] = words.value(1);
    request[3] = false;
    request[9] = words.value(2).compare(QLatin1String("list"), Qt::CaseInsensitive) == 0;
    const kv::Variant service = manager_->getProperty(QStringLiteral("Com_F2Window"));
    const kv::Variant answer = service.call(QStringLiteral("F2GetData"), {kv::Variant::arrayOf(request)});
    ShellOutput::line(QStringLiteral("lookup answer ") + (answer.isArray() ? QStringLiteral("%1 rows").arg(answer.highBound(1) - answer.lowBound(1) + 1)
                                                                             : answer.typeName()));
}

void ShellSession::registerSessionCommands()
{
    runner_.addCommand(QStringLiteral("answer"), [this](const QString& button) { dialogs_->queueAnswer(button); });
    runner_.addCommand(QStringLiteral("pick"), [this](const QString& rows) { picks_->queue(rows); });
    runner_.addCommand(QStringLiteral("lookup"), [this](const QString& arguments) { lookUp(arguments); });
    runner_.addCommand(QStringLiteral("wait"), [this](const QString& milliseconds) {
        runner_.delayNext(milliseconds.toInt());
    });
    runner_.addCommand(QStringLiteral("begin"), [this](const QString& keys) { begin(keys); });
    runner_.addCommand(QStringLiteral("freeform"), [this](const QString& arguments) {
        controller_->FreeForm(arguments.trimmed().compare(QLatin1String("silent"), Qt::CaseInsensitive) == 0);
    });
    runner_.addCommand(QStringLiteral("isfreed"), [this](const QString&) {
        ShellOutput::line(QStringLiteral("isfreed %1").arg(controller_->IsFreed() ? 1 : 0));
    });
    runner_.addCommand(QStringLiteral("session"), [this](const QString&) {
        kv::Variant info;
        if (controller_->GetSessionInfo(info) != 0) {
            ShellOutput::line(QStringLiteral("session none"));
            return;
        }
        QStringList elements;
        for (int index = info.lowBound(); index <= info.highBound(); ++index)
            elements << info[index].toString();
        ShellOutput::line(QStringLiteral("session ") + elements.join(QLatin1Char(' ')));
    });
}

int ShellSession::run()
{
    if (!loadScript())
        return 2;
    QString error;
    if (!host_.load(options_.library, &error)) {
        runner_.reportError(error);
        return 2;
    }
    try {
        controller_ = host_.createController();
    } catch (const std::exception& failure) {
        runner_.reportError(QString::fromUtf8(failure.what()));
        return 1;
    }
    const bool started = startModule();
    // A modal form's own loop must find the script already waiting. A modeless
    // form is shown first, so the script begins once the form's start-up is over,
    // a query at start included (it keeps the loop turning while it waits).
    const auto startScript = [this] {
        if (options_.script)
            runner_.start([this] { finishScript(); });
    };
    if (options_.modal)
        startScript();
    if (started)
        showForm();
    if (!options_.modal)
        startScript();
    // Without a script the user ends the session by closing the form.
    const bool keepRunning = options_.script ? !runner_.isFinished() : started && !controller_->IsFreed();
    if (keepRunning)
        QApplication::exec();
    return endSession();
}

bool ShellSession::loadScript()
{
    if (!options_.script)
        return true;
    QFile file;
    const bool fromStandardInput = *options_.script == QLatin1String("-");
    const bool opened = fromStandardInput ? file.open(stdin, QIODevice::ReadOnly)
                                          : (file.setFileName(*options_.script), file.open(QIODevice::ReadOnly));
    if (!opened) {
        runner_.reportError(QStringLiteral("cannot read script %1").arg(*options_.script));
        return false;
    }
    runner_.load(QString::fromUtf8(file.readAll()));
    QApplication::setQuitOnLastWindowClosed(false);
    return true;
}

// The part of the sequence before the form is shown; false when Init failed.
bool ShellSession::startModule()
{
    if (!options_.noWorkCenter)
        controller_->WorkCenter = kv::Variant(kv::DispatchPtr(manager_));
    controller_->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
        ShellOutput::line(QStringLiteral("notify %1").arg(code));
        if (code == ncDestroyed && !options_.script && !modalRunning_)
            QCoreApplication::exit(0);
    };
    // Answers written before the first action are meant for boxes of the start.
    runner_.runLeading({QStringLiteral("answer"), QStringLiteral("pick")});
    try {
        const std::int32_t answer = controller_->Init(startArray());
        ShellOutput::line(QStringLiteral("init %1").arg(answer));
    } catch (const std::exception& failure) {
        runner_.reportError(QString::fromUtf8(failure.what()));
        return false;
    }
    if (options_.condition)
        controller_->SetCondition(kv::Variant::arrayOf({0, *options_.condition}));
    controller_->SetRunMode(options_.mode, options_.rights,
                            options_.argument ? kv::Variant(*options_.argument) : kv::Variant());
    return true;
}

void ShellSession::showForm()
{
    if (!options_.modal) {
        controller_->SetVisible(true);
        return;
    }
    modalRunning_ = true;
    kv::Variant value;
    controller_->ShowModal(value);
    modalRunning_ = false;
}

// `begin KEYS`: the keys' long query lets the script play while it waits.
void ShellSession::begin(const QString& keys)
{
    playDuringWait_ = true;
    const auto done = qScopeGuard([this] {
        playDuringWait_ = false;
        waitPlaying_ = false;
        waitCancelled_ = false;
    });
    formCommands_.key(keys);
}

// The script is done. A dialog still open is closed as Esc would close it, and
// the session ends only once the command that opened it has returned (the
// module's code after the dialog runs first, and the form outlives it). Then a
// modal form is ended (the modal loop returns to run()); otherwise the
// application's loop is left.
void ShellSession::finishScript()
{
    // A query the script left waiting is cancelled as the user's Esc would.
    if (waitPlaying_ && !std::exchange(waitCancelled_, true))
        formCommands_.key(QStringLiteral("Escape"));
    QWidget* dialog = formCommands_.dialog();
    if (dialog) {
        const QString className = DialogOnTop::className(*dialog);
        if (!DialogOnTop::closeAsEscape(*dialog))
            runner_.reportError(QStringLiteral("%1 did not close on Esc").arg(className));
    }
    if (dialog || runner_.isRunningCommand()) {
        QTimer::singleShot(0, &runner_, [this] { finishScript(); });
        return;
    }
    if (modalRunning_)
        controller_->FreeForm(false);
    else
        QCoreApplication::exit(0);
}

int ShellSession::endSession()
{
    if (!controller_->IsFreed())
        controller_->FreeForm(false);
    const std::int32_t resultCode = controller_->ResultCode;
    controller_.reset();
    ShellOutput::line(QStringLiteral("result %1").arg(resultCode));
    // A batch must see that its script did not do what it says.
    return runner_.errorCount() > 0 ? 1 : 0;
}

kv::Variant ShellSession::startArray() const
{
    std::vector<kv::Variant> elements{kv::Variant(options_.user), kv::Variant(options_.company),
                                      kv::Variant(options_.database), kv::Variant(std::int64_t(0))};
    if (!options_.noParameterBlock)
        elements.push_back(kv::Variant::createArray(0, -1));
    return kv::Variant::arrayOf(elements);
}

} // namespace kvshell
