// ESearchError: the search dialog was asked to search a grid that shows no active
// data set (no data source, no data set, or a closed one). The message is the
// dialog's inactive-data-set text (TKvUserMessages), so a form that replaces the
// texts replaces this one too.
#pragma once

#include <QString>
#include <stdexcept>

class ESearchError : public std::runtime_error {
public:
    explicit ESearchError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};
