// A query by example over a generated company of 100,000 suppliers, from the
// condition dialog's OK to the first screenful of the supplier list shown, in
// the module started as the reference shell starts it (server objects in
// process). The row: the short name contains "7", with the dialog's row limit of
// 500. Baseline: SQLite alone running the statement the supplier provider runs
// for that row, stepped to its first 40 rows (one packet, the first screenful).
// Each figure is the best of three wall times. KV_BENCH_SUPPLIERS sets the number
// of generated suppliers (default 100,000).
#include "BestTime.h"
#include "InquiryInstallation.h"
#include "shell/commands/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <sqlite3.h>
#include <cstdio>
#include <stdexcept>

namespace {

const int supplierCount = qEnvironmentVariableIsSet("KV_BENCH_SUPPLIERS") ? qEnvironmentVariableIntValue("KV_BENCH_SUPPLIERS")
                                                                          : 100'000;
constexpr int screenful = 40;

void addSuppliers(kv::server::Database& database)
{
    database.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?)"
                     " INSERT INTO PURMA (MA001,MA002,MA003,MA021,MA031,MA040,COMPANY,CREATOR,CREATE_DATE,FLAG)"
                     " SELECT printf('G%07d',i), printf('厂商%06d',i), printf('生成的委外厂商 %d',i), 'RMB', 'B', 'Y',"
                     " 'KVT01', 'DS', '20240101', 1 FROM n",
                     {kv::Variant(supplierCount)});
}

// The supplier provider's statement for the row, with the row limit: the same
// text the server builds for it (its select list, its join, the client's
// condition after "1=1", the order and the limit).
QString providerStatement()
{
    const QString columns = QStringLiteral(
        "PURMA.MA001 AS MA001,PURMA.MA002 AS MA002,PURMA.MA012 AS MA012,PURMA.MA013 AS MA013,PURMA.MA021 AS MA021,"
        "PURMA.MA022 AS MA022,PURMA.MA023 AS MA023,PURMA.MA031 AS MA031,PURMA.MA032 AS MA032,PURMA.MA033 AS MA033,"
        "PURMA.MA045 AS MA045,PURMA.MA055 AS MA055,CMSNA.NA003 AS NA003,PURMA.MA026 AS MA026,PURMA.MA034 AS MA034,"
        "PURMA.MA035 AS MA035,PURMA.UDF01 AS UDF01,PURMA.UDF02 AS UDF02,PURMA.COMPANY AS COMPANY,"
        "PURMA.CREATOR AS CREATOR,PURMA.USR_GROUP AS USR_GROUP,PURMA.CREATE_DATE AS CREATE_DATE,"
        "PURMA.MODIFIER AS MODIFIER,PURMA.MODI_DATE AS MODI_DATE,PURMA.FLAG AS FLAG");
    return QStringLiteral("SELECT * FROM (SELECT %1 FROM PURMA LEFT JOIN CMSNA ON CMSNA.NA001=PURMA.MA055"
                          " WHERE PURMA.MA040='Y') PURMA WHERE 1=1 AND ( (PURMA.MA002 like '%7%' ) )"
                          " ORDER BY MA001 LIMIT 500")
        .arg(columns);
}

// SQLite alone: prepare, step to the first screenful reading every column, finalize.
double sqliteFirstScreenful(const QString& file, int& rows)
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = providerStatement().toUtf8();
    const double seconds = kvbench::bestSecondsOf([&] {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(connection));
        std::size_t bytes = 0;
        rows = 0;
        while (rows < screenful && sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                bytes += std::size_t(sqlite3_column_bytes(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
        if (bytes == 0)
            throw std::runtime_error("the baseline read nothing");
    });
    sqlite3_close(connection);
    return seconds;
}

class SupplierForm {
public:
    explicit SupplierForm(kvbench::InquiryShell& shell) : shell_(shell), controller_(shell.host.createController())
    {
        controller_->WorkCenter = kv::Variant(kv::DispatchPtr(shell.manager));
        if (controller_->Init(kvbench::InquiryShell::startArray()) != 0)
            throw std::runtime_error("the inquiry did not start");
        controller_->SetRunMode(0, 0xFF, kv::Variant());
        controller_->SetVisible(true);
        QApplication::processEvents();
        form_ = QWidget::find(WId(controller_->GetHandle()));
        grid_ = form_ ? form_->findChild<QAbstractItemView*>(QStringLiteral("gdHead")) : nullptr;
        dialog_ = grid_ ? conditionDialog() : nullptr;
        if (!grid_ || !dialog_)
            throw std::runtime_error("the inquiry shows no supplier list or no condition dialog");
    }

    ~SupplierForm()
    {
        controller_->FreeForm(true);
        controller_.reset();
        QApplication::processEvents();
    }

    // F6 with the row entered and the dialog confirmed (OK), to the first screenful shown.
    double bestQuerySeconds(int& rows)
    {
        double best = 1e300;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QString refusal;
            QMetaObject::invokeMethod(dialog_, "ScriptAddRow", Q_RETURN_ARG(QString, refusal),
                                      Q_ARG(QString, QStringLiteral("简称")), Q_ARG(QString, QStringLiteral("包含")),
                                      Q_ARG(QString, QStringLiteral("7")), Q_ARG(QString, QStringLiteral("AND")));
            if (!refusal.isEmpty())
                throw std::runtime_error(refusal.toStdString());
            shell_.dialogs->queueAnswer(QStringLiteral("OK"));
            kvshell::UserInput::activateWindow(form_);
            QElapsedTimer timer;
            timer.start();
            kvshell::UserInput::pressKey(grid_, Qt::Key_F6, Qt::NoModifier, QString());
            QApplication::processEvents();
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
            rows = grid_->model() ? std::min(grid_->model()->rowCount(), screenful) : 0;
        }
        return best;
    }

private:
    // The dialog is made the first time F6 asks for it: once, cancelled, before
    // the timed queries.
    QWidget* conditionDialog()
    {
        if (auto* made = form_->findChild<QWidget*>(QStringLiteral("QBEForm")))
            return made;
        shell_.dialogs->queueAnswer(QStringLiteral("Cancel"));
        kvshell::UserInput::activateWindow(form_);
        kvshell::UserInput::pressKey(grid_, Qt::Key_F6, Qt::NoModifier, QString());
        QApplication::processEvents();
        return form_->findChild<QWidget*>(QStringLiteral("QBEForm"));
    }

    kvbench::InquiryShell& shell_;
    std::unique_ptr<TDLLBaseController> controller_;
    QWidget* form_ = nullptr;
    QAbstractItemView* grid_ = nullptr;
    QWidget* dialog_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANG", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        kvbench::InquiryInstallation installation(addSuppliers);
        kvbench::InquiryShell shell;
        int formRows = 0;
        double ours = 0;
        {
            SupplierForm form(shell);
            ours = form.bestQuerySeconds(formRows);
        }
        int sqliteRows = 0;
        const double baseline = sqliteFirstScreenful(installation.databasePath(), sqliteRows);
        std::printf("OK to the first screenful: %.4f s for %d rows shown; sqlite to its first %d rows %.4f s\n", ours,
                    formRows, sqliteRows, baseline);
        if (formRows != sqliteRows)
            throw std::runtime_error("the form and sqlite show different numbers of rows");
        kvbench::printRatio("qbe_first_screenful_vs_sqlite", ours / baseline, 1.5);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_qbe: %s\n", error.what());
        return 1;
    }
    return 0;
}
