// DataImport: the text a caller hands a head form to add records without a user
// (open mode 11), read into records the form then adds one by one.
//
// The text is XML. Its element "dataimport" (found anywhere, "//dataimport")
// carries the attributes "headfields" and "bodyfields", each a list of field
// names separated by "|". Every child element of it is one record: the
// attributes of its "head/row" element give the head values, and each child
// element of its "body" element one body row, by the same names. A listed name
// without an attribute on a row is left out of that row (the new record keeps
// its default), so a row never blanks a field it does not mention.
//
// Reading checks the whole text before anything is added: malformed XML, a text
// without "dataimport", a record without "head/row", or field names the caller
// does not know (see CheckFields) raise DataImportError with a message for the
// user, and no record has been touched. Pure text work; UTF-8 inside (pugixml).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kv {

class DataImportError : public std::runtime_error {
public:
    explicit DataImportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

// One row's values, in the order of the field list.
using ImportValues = QList<QPair<QString, QString>>;

struct ImportRecord {
    ImportValues head;
    QList<ImportValues> body;
};

struct DataImportDocument {
    QStringList headFields;
    QStringList bodyFields;
    QList<ImportRecord> records;
};

// Reads the import text; raises DataImportError.
DataImportDocument ReadDataImport(const QString& text);

// Raises DataImportError naming the first listed field that `hasHeadField` or
// `hasBodyField` does not know; body fields are only checked when some record
// has body rows, and `hasBodyField` may be empty when there is no body data set.
void CheckImportFields(const DataImportDocument& document, const std::function<bool(const QString&)>& hasHeadField,
                       const std::function<bool(const QString&)>& hasBodyField);

} // namespace kv
