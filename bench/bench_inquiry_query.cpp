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
// KV_BENCH_PAYABLES sets the number of payables (default 100,000).
#include "DaemonLoad.h"
#include "InquiryInstallation.h"
#include "SqliteStepping.h"
#include "UserInput.h"

#include "framework/forms/QueryRequest.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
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

    // The best of three queries from F9 on the payables page to the footer shown.
    double bestQuerySeconds()
    {
        double best = 1e300;
        for (int attempt = 0; attempt < 3; ++attempt) {
            pages_->setCurrentIndex(payablesPage);
            total_->clear();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            pressKey(Qt::Key_F9, Qt::NoModifier);
            waitForFooter();
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        }
        return best;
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
    int records = 0;
    QString total;
};

Figure measure(kvbench::InquiryShell& shell)
{
    InquiryForm form(shell);
    Figure figure;
    figure.seconds = form.bestQuerySeconds();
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANG", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        kvbench::InquiryInstallation installation(
            [](kv::server::Database& database) { kv::server::DemoData::addBulkPayables(database, payableCount); });
        kvbench::InquiryShell shell;

        const Figure inProcess = measure(shell);
        const kvbench::SteppingResult sqlite = kvbench::sqliteStepping(installation.databasePath(), payablesStatement());
        std::printf("F9 to footer in process: %.3f s for %d records (unpaid total %s); sqlite stepping %.3f s for %d rows\n",
                    inProcess.seconds, inProcess.records, qPrintable(inProcess.total), sqlite.seconds, sqlite.records);
        if (inProcess.records != sqlite.records)
            throw std::runtime_error("the form and sqlite read different row counts");
        kvbench::printRatio("inquiry_query_inprocess_vs_sqlite", inProcess.seconds / sqlite.seconds, 1.3);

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
        kvbench::printRatio("inquiry_query_daemon_vs_inprocess", remote.seconds / inProcess.seconds, 1.5);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_inquiry_query: %s\n", error.what());
        return 1;
    }
    return 0;
}
