// FormatDocumentError: a form-format document that cannot be read or applied: text
// that does not parse, or a setting whose value does not fit the property it names
// (a word for a number, a page that does not exist). The message names the
// component, the setting and the value, so an administrator can mend the document.
// Whoever raises it has changed nothing: documents are checked before they apply;
// whoever catches it logs it under FormatDocumentLogSource.
#pragma once

#include <QString>
#include <stdexcept>

namespace kv {

// The alert-log source of the documents that were refused, apart from the
// requery failures of the forms.
inline const QString FormatDocumentLogSource = QStringLiteral("MT_Doc-101");

class FormatDocumentError : public std::runtime_error {
public:
    explicit FormatDocumentError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace kv
