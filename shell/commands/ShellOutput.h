// ShellOutput: the shell's event lines on standard output, one line per event
// ("notify 256", "box error 标题 :: 正文", "result 2" ...), flushed at once so that
// a script driver reading the pipe sees each line when it happens.
//
// Texts are written as UTF-8 with their line breaks made visible ("\n", "\r"),
// so one event always stays one line.
#pragma once

#include <QString>

namespace kvshell {

class ShellOutput {
public:
    static void line(const QString& text);
    // Line breaks as the two characters "\n" and "\r".
    static QString escapeLineBreaks(const QString& text);
};

} // namespace kvshell
