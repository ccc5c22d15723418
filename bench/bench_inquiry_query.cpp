// A query of the inquiry from F9 to its result page shown with the footer's
// totals: the payables page (its footer totals what is unpaid) for the bulk
// supplier holding 100,000 payables, through the module started as the
// reference shell starts it (dlopen, controller, work-centre manager). Figures,
// each the best of three wall times:
// - in process (the server objects created in this process at 127.0.0.1),
//   against SQLite alone running the statement the query server ran, stepping
//   over every row and reading every column;
// - through a kvappserver daemon on another loop-back address, against the in
//   process figure.
// Wall time, as the daemon's work happens in another process. A run repeats the
// query on the same form, so all but the first also free the previous result.
// KV_BENCH_PAYABLES sets the number of payables (default 100,000).
#include "DaemonLoad.h"
#include "InquiryInstallation.h"
#include "SqliteStepping.h"
#include "UserInput.h"

#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TSocketConnection.h"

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
        auto* suppliers = required<TClientDataSet>(form_, QStringLiteral("cdsMain"));
        suppliers->Last();
        if (suppliers->FieldByName(QStringLiteral("MA001"))->AsString() != QLatin1String(DemoIdentity::bulkSupplier))
            throw std::runtime_error("the last supplier is not the bulk supplier");
        pages_ = required<QTabWidget>(form_, QStringLiteral("pgBody"));
        footer_ = required<QFrame>(form_, footerName);
        total_ = required<QLineEdit>(form_, footerTotalName);
        result_ = required<TClientDataSet>(form_, QStringLiteral("cdsBody"));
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
            pressF9();
            waitForFooter();
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        }
        return best;
    }

    int resultRecords() const { return result_->RecordCount(); }
    QString footerTotal() const { return total_->text(); }

    // The statement the query server ran for the last query.
    QString serverStatement() const
    {
        for (auto* connection : form_->findChildren<TSocketConnection*>()) {
            if (connection->ServerName().compare(QLatin1String("KvQueryS.Class1"), Qt::CaseInsensitive) == 0) {
                std::vector<kv::Variant> none;
                return connection->appServer()->invoke(QStringLiteral("SQLCommand"), none).toString();
            }
        }
        throw std::runtime_error("the inquiry has no query server connection");
    }

private:
    void pressF9()
    {
        kvshell::UserInput::activateWindow(form_);
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != form_)
            target = form_->focusWidget() ? form_->focusWidget() : form_;
        kvshell::UserInput::pressKey(target, Qt::Key_F9, Qt::NoModifier, QString());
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
    TClientDataSet* result_ = nullptr;
};

struct Figure {
    double seconds = 0;
    int records = 0;
    QString total;
    QString statement;
};

Figure measure(kvbench::InquiryShell& shell)
{
    InquiryForm form(shell);
    Figure figure;
    figure.seconds = form.bestQuerySeconds();
    figure.records = form.resultRecords();
    figure.total = form.footerTotal();
    figure.statement = form.serverStatement();
    return figure;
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
        const kvbench::SteppingResult sqlite = kvbench::sqliteStepping(installation.databasePath(), inProcess.statement);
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
