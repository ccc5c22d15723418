// EncodingError: raised when text cannot pass between QString and a byte encoding
// without loss (a byte sequence that is not valid in the source encoding, or a
// character that has no form in the target encoding). Conversions of this system
// never substitute characters silently; they raise this instead. The message says
// what failed and where, in English, for logs and developers.
#pragma once

#include <QString>
#include <stdexcept>

namespace kv {

class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kv
