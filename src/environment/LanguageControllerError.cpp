/*
 * The message is kept as UTF-8 in what(), which message() decodes back.
 */
#include "environment/LanguageControllerError.h"

LanguageControllerError::LanguageControllerError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}
