// EncodingError: raised when text cannot pass between QString and a byte encoding
// without loss (a byte sequence that is not valid in the source encoding, or a
// character that has no form in the target encoding). Conversions of this system
// never substitute characters silently; they raise this instead. The message says
// what failed and where, in English, for logs and developers.
//
// A decoding failure also carries where it happened, so a reader of a file can
// tell the user which file and which line to mend: the byte offset in the
// decoded text, and, once a file reader has passed it on, the file and its line.
#pragma once

#include <QString>
#include <stdexcept>

namespace kv {

class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const QString& message, qsizetype byteOffset = -1)
        : std::runtime_error(message.toStdString()), byteOffset_(byteOffset)
    {
    }
    // The same failure, located in a file: the message gets the file's name in front.
    EncodingError(const QString& filePath, int line, const EncodingError& cause)
        : std::runtime_error((filePath + QStringLiteral(": ") + cause.message()).toStdString()),
          byteOffset_(cause.byteOffset_), filePath_(filePath), line_(line)
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
    // Offset of the first byte that failed; -1 when not known (encoding failures).
    qsizetype byteOffset() const { return byteOffset_; }
    // The file and its line (from 1) that failed; empty and 0 when not known.
    QString filePath() const { return filePath_; }
    int line() const { return line_; }

private:
    qsizetype byteOffset_ = -1;
    QString filePath_;
    int line_ = 0;
};

} // namespace kv
