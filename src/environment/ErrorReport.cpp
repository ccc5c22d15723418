/*
 * Builds the lines of an error report and hands them one by one to WriteGeneratorLog.
 * describeError chooses the lines by the exception's dynamic type, tested in a fixed order, and
 * reports how many errors it listed. errorReportLines frames those lines with the header, the
 * count line and the programmer's message.
 */
#include "environment/ErrorReport.h"

#include "environment/AlertLog.h"

#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <ios>
#include <memory>
#include <system_error>
#include <typeinfo>

namespace {

const QString Dashes(34, u'-');

QString demangledClassName(const std::exception& error)
{
    // typeid on a reference gives the dynamic type, so an exception is named by its most derived
    // class.
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangled buffer is allocated with malloc, hence free as the deleter. On any failure the
    // status is non-zero and the mangled name is shown instead.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                            &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString numberedLine(const char* kind, int number, int code, const QString& message)
{
    // %.2d pads the number to two digits: number 3 with code 17 gives "Error 03: Code: 17,
    // Message: " after the kind.
    return QString::asprintf("%s Error %.2d: Code: %d, Message: ", kind, number, code) + message;
}

// The lines that describe the error itself, and how many errors they list.
QStringList describeError(const std::exception& error, int& errorCount)
{
    const QString message = QString::fromUtf8(error.what());
    if (const auto* database = dynamic_cast<const kv::DatabaseEngineError*>(&error)) {
        QStringList lines;
        int number = 0;
        for (const kv::DatabaseEngineError::Entry& entry : database->errors())
            lines.append(numberedLine("EDBEngineError", ++number, entry.code, entry.message));
        // A database error with an empty list yields no lines and a count of 0.
        errorCount = number;
        return lines;
    }
    errorCount = 1;
    // std::ios_base::failure derives from std::system_error, so it has to be tested first or it
    // would read as a system error.
    if (const auto* inputOutput = dynamic_cast<const std::ios_base::failure*>(&error))
        return {numberedLine("EInOutError", 1, inputOutput->code().value(), message)};
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return {numberedLine("EWin32Error", 1, system->code().value(), message)};
    return {QStringLiteral("Exception is %1\r\n").arg(demangledClassName(error))
            + QString::asprintf("Message %.2d: ", 1) + message};
}

} // namespace

namespace kv {

QStringList errorReportLines(const std::exception* error, const QString& context, const QString& programmerMessage)
{
    QStringList lines;
    // A blank context leaves the two runs of dashes joined directly.
    const QString contextPart = context.trimmed().isEmpty() ? QString() : QStringLiteral(" on ") + context + u' ';
    lines.append(Dashes + contextPart + Dashes);
    if (error) {
        lines.append(QStringLiteral("讯息信息:"));
        int errorCount = 0;
        lines.append(describeError(*error, errorCount));
        lines.append(QStringLiteral("ErrorMessage Count: %1").arg(errorCount));
    }
    if (!programmerMessage.trimmed().isEmpty())
        lines.append(QStringLiteral("Programer Message: ") + programmerMessage);
    return lines;
}

} // namespace kv

bool WriteErrorReport(const std::exception* error, const QString& context, const QString& programmerMessage)
{
    try {
        bool allWritten = true;
        for (const QString& line : kv::errorReportLines(error, context, programmerMessage))
            allWritten = WriteGeneratorLog(line) && allWritten;
        return allWritten;
    } catch (...) {
        return false;
    }
}
