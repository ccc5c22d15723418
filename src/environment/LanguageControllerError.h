// LanguageControllerError: the error a language controller raises: a language
// file that cannot be found or parsed when it is explicitly activated ("Cannot
// Find File <name>!", or the parser's reason), and asking for the reader of an
// inactive controller ("No active LanguageController!").
#pragma once

#include <QString>
#include <stdexcept>

class LanguageControllerError : public std::runtime_error {
public:
    explicit LanguageControllerError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};
