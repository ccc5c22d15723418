// kvshell, the reference ERP shell: runs a module library the way the ERP shell
// does, with a work-centre manager of its own, and plays scripted sessions.
#include "ShellOptions.h"
#include "ShellSession.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (kvshell::ShellOptions::wantsOffscreen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QString error;
    const auto options = kvshell::ShellOptions::parse(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        const QStringList arguments = QApplication::arguments();
        const bool askedForHelp = arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
        return askedForHelp ? 0 : 2;
    }
    kvshell::ShellSession session(*options);
    return session.run();
}
