/*
 * Writes each event line to standard output with a trailing newline and flushes it at once;
 * callers apply escapeLineBreaks so that a text cannot split a line.
 */
#include "ShellOutput.h"

#include <cstdio>

namespace kvshell {

void ShellOutput::line(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString ShellOutput::escapeLineBreaks(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return escaped;
}

} // namespace kvshell
