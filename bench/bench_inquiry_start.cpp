// Starting the inquiry: from the controller's Init to its form shown, driven as the
// reference shell drives it (the module library opened with dlopen, a work-centre
// manager in the controller, the server objects in process over the demo company).
// Baselines, in the same process:
// - the same widget tree built directly with Qt widgets and shown: described once
//   from the live form (class, name, parent, geometry, text; PlainWidgetTree),
//   plus one SQLite open of the demo database and the reading statements the
//   server objects ran during one Init (the login and head queries), run directly
//   and stepped to the end ("inquiry_init_vs_plain_qt");
// - a bare QMainWindow shown ("inquiry_init_to_shown", the older figure, printed
//   for its history as a plain "figure" line: it judges nothing).
// Each run frees its form (or window) outside the timing; processor time. Message
// boxes are answered as in a scripted session.
//
// The machine is shared and its load changes from second to second: each figure
// is measured in several repetitions, run in random order among the other
// benchmark's (so a busy moment falls on either side alike), and the ratio is
// taken of the medians.
#include "InquiryInstallation.h"
#include "PlainWidgetTree.h"
#include "RatioReporter.h"
#include "StatementRecorder.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Shell = kvbench::InquiryShell;

kvbench::InquiryInstallation& installation()
{
    static kvbench::InquiryInstallation made;
    return made;
}

Shell& shell()
{
    installation();
    static Shell shared;
    return shared;
}

// The controller of one started form; nullptr when Init refused.
std::unique_ptr<TDLLBaseController> startForm(Shell& host)
{
    std::unique_ptr<TDLLBaseController> controller = host.host.createController();
    controller->WorkCenter = kv::Variant(kv::DispatchPtr(host.manager));
    if (controller->Init(Shell::startArray()) != 0)
        return nullptr;
    controller->SetRunMode(0, 0xFF, kv::Variant());
    controller->SetVisible(true);
    QApplication::processEvents();
    return controller;
}

void freeForm(std::unique_ptr<TDLLBaseController>& controller)
{
    controller->FreeForm(true);
    controller.reset();
    QApplication::processEvents();
}

// What one Init builds and asks of the database, taken from a started form once.
struct LiveForm {
    kvbench::PlainWidgetTree tree;
    QStringList statements;
};

const LiveForm& liveForm()
{
    static const LiveForm described = [] {
        std::unique_ptr<TDLLBaseController> warm = startForm(shell());   // one-off caches are not the baseline's
        if (!warm)
            throw std::runtime_error("the inquiry did not start");
        freeForm(warm);
        std::optional<kvbench::StatementRecorder> recorder(std::in_place);
        std::unique_ptr<TDLLBaseController> controller = startForm(shell());
        LiveForm form{{}, recorder->statements()};
        recorder.reset();
        QWidget* window = controller ? QWidget::find(WId(controller->GetHandle())) : nullptr;
        if (!window)
            throw std::runtime_error("the inquiry shows no form");
        form.tree = kvbench::PlainWidgetTree::describe(*window);
        freeForm(controller);
        std::printf("plain baseline: %d widgets, %lld statements\n", form.tree.widgetCount(),
                    static_cast<long long>(form.statements.size()));
        return form;
    }();
    return described;
}

// Runs one statement to its end, reading every column; false when it fails.
bool stepThrough(sqlite3* connection, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            bytes += std::size_t(sqlite3_column_bytes(statement, column));
    }
    benchmark::DoNotOptimize(bytes);
    return sqlite3_finalize(statement) == SQLITE_OK;
}

void BM_InquiryInitToShown(benchmark::State& state)
{
    Shell& host = shell();
    for (auto _ : state) {
        std::unique_ptr<TDLLBaseController> controller = startForm(host);
        state.PauseTiming();
        if (!controller) {
            state.SkipWithError("Init failed");
            break;
        }
        if (controller->GetVisible() != -1) {
            state.SkipWithError("the form is not shown");
            break;
        }
        freeForm(controller);
        state.ResumeTiming();
    }
}

void BM_PlainQtInquiryShown(benchmark::State& state)
{
    const LiveForm& form = liveForm();
    const QByteArray database = installation().databasePath().toUtf8();
    for (auto _ : state) {
        sqlite3* connection = nullptr;
        bool ran = sqlite3_open_v2(database.constData(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        for (const QString& sql : form.statements)
            ran = stepThrough(connection, sql) && ran;
        std::unique_ptr<QWidget> window = form.tree.build();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        sqlite3_close(connection);
        window.reset();
        QApplication::processEvents();
        if (!ran) {
            state.SkipWithError("a statement of the login or head failed");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_BareMainWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->resize(800, 600);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_InquiryInitToShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQtInquiryShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond);

// The command line with the repetitions, interleaved at random and reported by
// their statistics, unless it says otherwise.
std::vector<char*> withRepetitions(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> arguments(argv, argv + argc);
    for (char* wanted : {repetitions, interleaving, aggregatesOnly}) {
        const std::size_t flagLength = std::strchr(wanted, '=') - wanted;
        const bool given = std::any_of(arguments.begin(), arguments.end(), [&](const char* argument) {
            return std::strncmp(argument, wanted, flagLength) == 0;
        });
        if (!given)
            arguments.push_back(wanted);
    }
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANG", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<char*> arguments = withRepetitions(argc, argv);
    int argumentCount = int(arguments.size()) - 1;
    benchmark::Initialize(&argumentCount, arguments.data());
    try {
        liveForm();   // the installation, the library and the description are made outside the timing
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_inquiry_start: %s\n", error.what());
        return 1;
    }
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The older figure against a bare window says little of the form's own cost:
    // printed for its history only, not as a ratio with a target.
    if (const double bare = reporter.timeOf("BM_BareMainWindowShown_median"); bare > 0)
        std::printf("figure inquiry_init_to_shown %.1f (against a bare window, for history)\n",
                    reporter.timeOf("BM_InquiryInitToShown_median") / bare);
    std::fflush(stdout);
    reporter.printRatio("inquiry_init_vs_plain_qt", "BM_InquiryInitToShown_median", "BM_PlainQtInquiryShown_median",
                        "1.5");
    benchmark::Shutdown();
    return 0;
}
