// DataSetError: the exception of the data-set layer. A field read as a type it
// cannot give, a write outside edit or insert state, a missing field, a failed
// provider call: each raises a DataSetError whose message names the data set or
// field concerned, so a log line or a message box says what went wrong.
// Remote failures from the automation layer pass through unchanged.
#pragma once

#include <QString>
#include <stdexcept>

namespace kv {

class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace kv
