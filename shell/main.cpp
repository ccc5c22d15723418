// kvshell, the reference ERP shell: runs a module library the way the ERP shell
// does, with a work-centre manager of its own, and plays scripted sessions.
#include "ShellOptions.h"
#include "ShellSession.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Help needs no screen; without any screen the toolkit would abort, so say so.
    const bool askedForHelp = kvshell::ShellOptions::wantsHelp(argc, argv);
    if (kvshell::ShellOptions::wantsOffscreen(argc, argv) || askedForHelp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!kvshell::ShellOptions::hasDisplay()) {
        std::fprintf(stderr, "kvshell: no display (DISPLAY is not set): use --offscreen, or QT_QPA_PLATFORM=vnc\n");
        return 2;
    }
    QApplication application(argc, argv);
    QString error;
    const auto options = kvshell::ShellOptions::parse(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(askedForHelp ? stdout : stderr, "%s\n", error.toLocal8Bit().constData());
        return askedForHelp ? 0 : 2;
    }
    kvshell::ShellSession session(*options);
    return session.run();
}
