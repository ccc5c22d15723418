// ErrorReport: a structured report of a caught exception, written line by line to
// the generator log (see AlertLog.h) for the developers who maintain the system.
//
// The report is a header of dashes (naming the context when there is one), then,
// for an error, "讯息信息:", one line per contained error and a count line, then the
// programmer's message when there is one. Database errors list each of their
// contained errors (kv::DatabaseEngineError); std::ios_base::failure reads as an
// input/output error, any other std::system_error as a system error, and every
// other exception is named by its C++ class. Like the log writers it never raises;
// it returns false when a line could not be written.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>
#include <vector>

namespace kv {

// An error of a database engine that carries the list of errors the engine reported.
class DatabaseEngineError : public std::runtime_error {
public:
    struct Entry {
        int code = 0;
        QString message;
    };

    DatabaseEngineError(const QString& message, std::vector<Entry> errors)
        : std::runtime_error(message.toStdString()), errors_(std::move(errors))
    {
    }
    const std::vector<Entry>& errors() const { return errors_; }

private:
    std::vector<Entry> errors_;
};

// The report's lines, without writing them.
QStringList errorReportLines(const std::exception* error, const QString& context, const QString& programmerMessage);

} // namespace kv

bool WriteErrorReport(const std::exception* error, const QString& context, const QString& programmerMessage);
