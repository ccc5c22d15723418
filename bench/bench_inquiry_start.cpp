// Starting the inquiry: from the controller's Init to its form shown, driven as the
// reference shell drives it (the module library opened with dlopen, a work-centre
// manager in the controller, the server objects in process over the demo company),
// against a bare QMainWindow created and shown in the same process. Each run frees
// its form (or window) outside the timing. Message boxes are answered as in a
// scripted session.
#include "InquiryInstallation.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>

namespace {

using Shell = kvbench::InquiryShell;

Shell& shell()
{
    static kvbench::InquiryInstallation installation;
    static Shell shared;
    return shared;
}

void BM_InquiryInitToShown(benchmark::State& state)
{
    Shell& host = shell();
    for (auto _ : state) {
        std::unique_ptr<TDLLBaseController> controller = host.host.createController();
        controller->WorkCenter = kv::Variant(kv::DispatchPtr(host.manager));
        if (controller->Init(Shell::startArray()) != 0) {
            state.SkipWithError("Init failed");
            break;
        }
        controller->SetRunMode(0, 0xFF, kv::Variant());
        controller->SetVisible(true);
        QApplication::processEvents();
        state.PauseTiming();
        if (controller->GetVisible() != -1) {
            state.SkipWithError("the form is not shown");
            break;
        }
        controller->FreeForm(true);
        controller.reset();
        QApplication::processEvents();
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
BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANG", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    shell();   // the installation and the library are made outside the timing
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("inquiry_init_to_shown", "BM_InquiryInitToShown", "BM_BareMainWindowShown", "3");
    benchmark::Shutdown();
    return 0;
}
