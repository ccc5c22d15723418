// Starting the inquiry: from the controller's Init to its form shown, driven as the
// reference shell drives it (the module library opened with dlopen, a work-centre
// manager in the controller, the server objects in process over the demo company),
// against a bare QMainWindow created and shown in the same process. Each run frees
// its form (or window) outside the timing. Message boxes are answered as in a
// scripted session.
#include "ModuleHost.h"
#include "ShellDialogs.h"
#include "WorkCenterManager.h"

#include "RatioReporter.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using kv::server::DemoIdentity;

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The client and server folders of one workstation, the registry pointing at them
// and the demo company's database, in a temporary folder.
class Installation {
public:
    Installation()
    {
        const QString root = folder_.path();
        const QString serverLibrary = QCoreApplication::applicationDirPath() + QStringLiteral("/libkvappserver.so");
        QString registry = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath=%1/client\n"
                                          "ServerPath=%1/server\nProfileType=0\n").arg(root);
        for (const char* progId : {"VOVEZ01O.Class1", "KvQueryS.Class1", "F2WindowS.Class1"})
            registry += QStringLiteral("\n[CLSID\\%1]\nLibrary=%2\n").arg(QLatin1String(progId), serverLibrary);
        writeFile(root + QStringLiteral("/registry.ini"), registry);
        writeFile(root + QStringLiteral("/client/KeelsonC.ini"),
                  QStringLiteral("[Client Components]\nLangType=CHS\n\n[CodePage]\nUICodePage=936\nDBCodePage=936\n\n"
                                 "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\nSupportCallBack=0\n"));
        writeFile(root + QStringLiteral("/server/KeelsonS.ini"),
                  QStringLiteral("[CodePage]\nUICodePage=936\nDBCodePage=936\n\n[DBE Setting]\nMainDBType=SQLITE\n"
                                 "MainDBName=%1/server/demo.db\nMainServerName=127.0.0.1\n").arg(root));
        for (const char* folder : {"client/MultiLanguage", "client/Log", "client/c_Data"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        kv::server::Database database(root + QStringLiteral("/server/demo.db"));
        kv::server::DemoData::fill(database);
        qputenv("KVT_REGISTRY", (root + QStringLiteral("/registry.ini")).toUtf8());
        qputenv("KVT_CODEPAGE", "936");
    }

private:
    QTemporaryDir folder_;
};

struct Shell {
    kvshell::ModuleHost host;
    std::shared_ptr<kvshell::WorkCenterManager> manager =
        std::make_shared<kvshell::WorkCenterManager>(8000, kvshell::MessageCatalogue::fromText(QString()));
    // A box the start shows is printed and answered with its default button, never waited on.
    std::shared_ptr<kvshell::ShellDialogs> dialogs = std::make_shared<kvshell::ShellDialogs>(true);

    Shell()
    {
        kvshell::WorkCenterManager::registerInstance(manager);
        kvshell::ShellDialogs::registerInstance(dialogs);
        QString error;
        if (!host.load(QCoreApplication::applicationDirPath() + QStringLiteral("/Venq31c.so"), &error))
            throw std::runtime_error(error.toStdString());
    }

    static kv::Variant startArray()
    {
        return kv::Variant::arrayOf({kv::Variant(QLatin1String(DemoIdentity::user)),
                                     kv::Variant(QLatin1String(DemoIdentity::company)),
                                     kv::Variant(QLatin1String(DemoIdentity::databaseName)),
                                     kv::Variant(std::int64_t(0)), kv::Variant::createArray(0, -1)});
    }
};

Shell& shell()
{
    static Installation installation;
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
