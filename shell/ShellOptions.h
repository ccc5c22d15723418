// ShellOptions: the reference shell's command line.
//
//   --library PATH             the module library (default: Venq31c.so beside the shell)
//   --user, --company, --database TEXT   elements 0 to 2 of the start array; a
//                              --database naming an existing file is also the
//                              database of the work centre's services (otherwise
//                              the server profile names it)
//   --mode N, --rights N       SetRunMode's mode and shell rights (rights default 255)
//   --argument TEXT            SetRunMode's argument
//   --condition TEXT           SetCondition with [0, TEXT]
//   --modal                    ShowModal instead of SetVisible(True)
//   --dependency-version N     the work centre's interface version (default 8000)
//   --no-work-center           leaves the controller's WorkCenter empty
//   --no-parameter-block       a start array of four elements (no element 4)
//   --script FILE|-            a scripted session (- reads standard input)
//   --offscreen                no windows on a screen (the offscreen platform)
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kvshell {

struct ShellOptions {
    QString library;
    QString user = QStringLiteral("KV");
    QString company = QStringLiteral("DEMO");
    QString database = QStringLiteral("DEMO");
    std::int32_t mode = 0;
    std::uint32_t rights = 0xFF;
    std::optional<QString> argument;
    std::optional<QString> condition;
    bool modal = false;
    std::int32_t dependencyVersion = 8000;
    bool noWorkCenter = false;
    bool noParameterBlock = false;
    std::optional<QString> script;
    bool offscreen = false;

    // The file the services work over; empty when the server profile decides.
    QString databaseFile() const;

    // Parses the arguments (argv[0] first). On a usage error, returns nothing and
    // fills `error`.
    static std::optional<ShellOptions> parse(const QStringList& arguments, QString* error);
    // Whether the raw arguments ask for the offscreen platform (read before the
    // application object exists, when the platform is chosen).
    static bool wantsOffscreen(int argc, char** argv);
    // Whether the raw arguments ask for the help text (--help, -h).
    static bool wantsHelp(int argc, char** argv);
    // Whether a platform can show windows: one is named (QT_QPA_PLATFORM) or an X
    // or Wayland display is set.
    static bool hasDisplay();
};

} // namespace kvshell
