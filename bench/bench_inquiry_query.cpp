// A query of the inquiry from F9 to its result page shown with the footer's
// totals: the payables page (its footer totals what is unpaid) for the bulk
// supplier holding 100,000 payables, through the module started as the
// reference shell starts it (dlopen, controller, work-centre manager). Figures,
// each the best of three wall times:
// - in process (the server objects created in this process at 127.0.0.1),
//   against SQLite alone running the statement the query server builds for that
//   query, stepping over every row and reading every column;
// - through a kvappserver daemon on another loop-back address, against the in
//   process figure.
// Wall time, as the daemon's work happens in another process. A run repeats the
// query on the same form, so all but the first also free the previous result.
// - in process on 1,000,000 payables against 100,000: the processor time and
//   the peak resident bytes the first query adds, each size measured by this
//   program run again as a process of its own (KV_BENCH_SCALE_ONLY), so that
//   neither size inherits the other's heap. Linear growth is a ratio of 10.
// KV_BENCH_PAYABLES sets the number of payables (default 100,000).
#include "DaemonLoad.h"
#include "BestTime.h"
#include "ResidentMemory.h"
#include "InquiryInstallation.h"
#include "SqliteStepping.h"
#include "shell/commands/UserInput.h"

#include "framework/rules/QueryRequest.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

using kv::server::DemoIdentity;

const int payableCount = qEnvironmentVariableIsSet("KV_BENCH_PAYABLES") ? qEnvironmentVariableIntValue("KV_BENCH_PAYABLES")
                                                                         : 100'000;
constexpr int payablesPage = 0;
const QString footerName = QStringLiteral("qryFoot0");
const QString footerTotalName = QStringLiteral("edTA003C2");

template <class Object>
Object* required(const QObject* owner, const QString& name)
{
    auto* found = owner->findChild<Object*>(name);
    if (!found)
        throw std::runtime_error("no " + name.toStdString() + " in the inquiry");
    return found;
}

// One inquiry form, started on the bulk supplier, over whichever server the
// installation names when it starts.
class InquiryForm {
public:
    explicit InquiryForm(kvbench::InquiryShell& shell)
        : controller_(shell.host.createController())
    {
        controller_->WorkCenter = kv::Variant(kv::DispatchPtr(shell.manager));
        if (controller_->Init(kvbench::InquiryShell::startArray()) != 0)
            throw std::runtime_error("the inquiry did not start");
        controller_->SetRunMode(0, 0xFF, kv::Variant());
        controller_->SetVisible(true);
        QApplication::processEvents();
        form_ = QWidget::find(WId(controller_->GetHandle()));
        if (!form_)
            throw std::runtime_error("the inquiry shows no form");
        // Ctrl+E goes to the last supplier fetched; the second reaches the end.
        pressKey(Qt::Key_E, Qt::ControlModifier);
        pressKey(Qt::Key_E, Qt::ControlModifier);
        if (required<QLineEdit>(form_, QStringLiteral("edMA001"))->text() != QLatin1String(DemoIdentity::bulkSupplier))
            throw std::runtime_error("the last supplier is not the bulk supplier");
        pages_ = required<QTabWidget>(form_, QStringLiteral("pgBody"));
        footer_ = required<QFrame>(form_, footerName);
        total_ = required<QLineEdit>(form_, footerTotalName);
        result_ = required<QAbstractItemView>(form_, QStringLiteral("gdMain"));
    }

    ~InquiryForm()
    {
        controller_->FreeForm(true);
        controller_.reset();
        QApplication::processEvents();
    }

    InquiryForm(const InquiryForm&) = delete;
    InquiryForm& operator=(const InquiryForm&) = delete;

    struct Timing {
        double seconds = 1e300;            // wall time, the best of three
        double processorSeconds = 1e300;   // the process's processor time, the best of three
        std::size_t firstPeakBytes = 0;    // the peak resident bytes the first query added
    };

    // Three queries from F9 on the payables page to the footer shown.
    Timing timeQueries()
    {
        Timing timing;
        for (int attempt = 0; attempt < 3; ++attempt) {
            pages_->setCurrentIndex(payablesPage);
            total_->clear();
            QApplication::processEvents();
            const std::size_t residentBefore = kvbench::settledResidentBytes();
            kvbench::resetPeak();
            const double processorStart = kvbench::processorSeconds();
            QElapsedTimer timer;
            timer.start();
            pressKey(Qt::Key_F9, Qt::NoModifier);
            waitForFooter();
            timing.seconds = std::min(timing.seconds, double(timer.nsecsElapsed()) / 1e9);
            timing.processorSeconds = std::min(timing.processorSeconds, kvbench::processorSeconds() - processorStart);
            const std::size_t peak = kvbench::peakResidentBytes();
            if (attempt == 0)
                timing.firstPeakBytes = peak - std::min(residentBefore, peak);
        }
        return timing;
    }

    int resultRecords() const { return result_->model() ? result_->model()->rowCount() : 0; }
    QString footerTotal() const { return total_->text(); }

private:
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        kvshell::UserInput::activateWindow(form_);
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != form_)
            target = form_->focusWidget() ? form_->focusWidget() : form_;
        kvshell::UserInput::pressKey(target, key, modifiers, QString());
        QApplication::processEvents();
    }

    void waitForFooter()
    {
        QElapsedTimer waited;
        waited.start();
        while (!(footer_->isVisible() && !total_->text().isEmpty())) {
            if (waited.elapsed() > 600'000)
                throw std::runtime_error("no footer ten minutes after F9");
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    std::unique_ptr<TDLLBaseController> controller_;
    QWidget* form_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QFrame* footer_ = nullptr;
    QLineEdit* total_ = nullptr;
    QAbstractItemView* result_ = nullptr;
};

struct Figure {
    double seconds = 0;
    double processorSeconds = 0;
    std::size_t peakBytes = 0;
    int records = 0;
    QString total;
};

Figure measure(kvbench::InquiryShell& shell)
{
    InquiryForm form(shell);
    Figure figure;
    const InquiryForm::Timing timing = form.timeQueries();
    figure.seconds = timing.seconds;
    figure.processorSeconds = timing.processorSeconds;
    figure.peakBytes = timing.firstPeakBytes;
    figure.records = form.resultRecords();
    figure.total = form.footerTotal();
    return figure;
}

// The statement the query server runs for the payables page's query of the bulk
// supplier, asked of a server object of its own.
QString payablesStatement()
{
    const QString supplier = QLatin1String(DemoIdentity::bulkSupplier);
    kv::QueryRequestParts parts;
    parts.queryTable = QStringLiteral("ACPTA");
    parts.queryOption = QStringLiteral("53");
    parts.databaseName = QLatin1String(DemoIdentity::databaseName);
    parts.company = QLatin1String(DemoIdentity::company);
    parts.useConditionMap = false;
    parts.pageArgument = kv::Variant::arrayOf({QStringLiteral(" and ACPTA.TA004='%1'").arg(supplier),
                                               QStringLiteral(" and ACPTI.TI004='%1'").arg(supplier)});
    parts.uiCodePage = QStringLiteral("936");
    const kv::Variant request = kv::buildQueryRequest(parts);
    const kv::DispatchPtr server = kv::CreateOleObject(QStringLiteral("KvQueryS.Class1"));
    std::vector<kv::Variant> arguments{request, kv::Variant()};
    if (!server->invoke(QStringLiteral("GetQueryData"), arguments).toBool())
        throw std::runtime_error("the query server refused the payables query");
    std::vector<kv::Variant> none;
    return server->invoke(QStringLiteral("SQLCommand"), none).toString();
}

// The queries a daemon's log shows it served.
int queriesServedBy(const QString& logFile)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count("GetQueryData"));
}

// The in-process figures against SQLite, and the daemon's against in process.
void measureAgainstBaselines()
{
    kvbench::InquiryInstallation installation(
        [](kv::server::Database& database) { kv::server::DemoData::addBulkPayables(database, payableCount); });
    kvbench::InquiryShell shell;

    const Figure inProcess = measure(shell);
    const kvbench::SteppingResult sqlite = kvbench::sqliteStepping(installation.databasePath(), payablesStatement());
    std::printf("F9 to footer in process: %.3f s for %d records (unpaid total %s); sqlite stepping %.3f s for %d rows\n",
                inProcess.seconds, inProcess.records, qPrintable(inProcess.total), sqlite.seconds, sqlite.records);
    if (inProcess.records != sqlite.records)
        throw std::runtime_error("the form and sqlite read different row counts");
    kvbench::printRatio("inquiry_query_inprocess_vs_sqlite", inProcess.seconds / sqlite.seconds, 1.15);

    const QString host = QStringLiteral("127.0.0.2");
    kvload::DaemonProcesses daemon(QApplication::applicationDirPath() + QStringLiteral("/kvappserver"), {host},
                                   installation.databasePath(), installation.folderPath());
    installation.useServer(host, daemon.port());
    const Figure remote = measure(shell);
    std::printf("F9 to footer through the daemon: %.3f s for %d records (unpaid total %s)\n", remote.seconds,
                remote.records, qPrintable(remote.total));
    if (remote.records != inProcess.records || remote.total != inProcess.total)
        throw std::runtime_error("the daemon's result differs from the in-process one");
    if (queriesServedBy(QDir(installation.folderPath()).filePath(host + QStringLiteral(".log"))) < 3)
        throw std::runtime_error("the daemon did not serve the queries");
    kvbench::printRatio("inquiry_query_daemon_vs_inprocess", remote.seconds / inProcess.seconds, 1.2);
}

// One size in process, for the scale figure: "scale RECORDS PROCESSOR_SECONDS PEAK_BYTES".
void measureOneSize()
{
    kvbench::InquiryInstallation installation(
        [](kv::server::Database& database) { kv::server::DemoData::addBulkPayables(database, payableCount); });
    kvbench::InquiryShell shell;
    const Figure figure = measure(shell);
    std::printf("scale %d %.6f %zu\n", figure.records, figure.processorSeconds, figure.peakBytes);
}

struct SizeFigure {
    int records = 0;
    double processorSeconds = 0;
    double peakBytes = 0;
};

SizeFigure measureSizeApart(int payables)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KV_BENCH_PAYABLES"), QString::number(payables));
    environment.insert(QStringLiteral("KV_BENCH_SCALE_ONLY"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the run on " + std::to_string(payables) + " payables failed");
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[0] == "scale")
            return {words[1].toInt(), words[2].toDouble(), words[3].toDouble()};
    }
    throw std::runtime_error("the run on " + std::to_string(payables) + " payables printed no figure");
}

void measureScale()
{
    const SizeFigure small = measureSizeApart(100'000);
    const SizeFigure large = measureSizeApart(1'000'000);
    std::printf("F9 to footer in process: %d records %.3f s (processor), peak %.1f MB added; %d records %.3f s, "
                "peak %.1f MB added\n",
                small.records, small.processorSeconds, small.peakBytes / 1e6, large.records, large.processorSeconds,
                large.peakBytes / 1e6);
    if (small.records != 100'000 || large.records != 1'000'000)
        throw std::runtime_error("the result does not hold every payable");
    kvbench::printRatio("inquiry_query_1m_vs_100k_time", large.processorSeconds / small.processorSeconds, 10.5);
    kvbench::printRatio("inquiry_query_1m_vs_100k_memory", large.peakBytes / std::max(small.peakBytes, 1.0), 10.5);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANG", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        if (qEnvironmentVariableIsSet("KV_BENCH_SCALE_ONLY")) {
            measureOneSize();
            return 0;
        }
        measureAgainstBaselines();
        measureScale();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_inquiry_query: %s\n", error.what());
        return 1;
    }
    return 0;
}
