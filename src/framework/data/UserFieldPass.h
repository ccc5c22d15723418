// UserFieldPass: one pass of computed-field assignments into a head record
// (filling a new record, or recomputing after a related field changed). For
// each definition it sends the current texts of the related fields to the
// server and writes the answer into the target field.
//
// The first failure of a pass is shown to the user as coded message "000032"
// of kind "E": a value the target field cannot hold with "sUDFError" (section
// "TfrmSingle") and the field's display label; a refused evaluation with
// "sUDFCalcError", the label and the server's reason. Later failures in the
// same pass are silent. An answer that is not a value, or a target the data
// set lacks, leaves the record as it was. A pass lives on the stack of the one
// thread that changes the record.
#pragma once

#include <QString>
#include <functional>

class TBrokers;
class TClientDataSet;
struct TUDFField;

namespace kv {
class NameValueList;
}

class UserFieldPass {
public:
    // The translated text of (section, key), else the default text.
    using TextSource = std::function<QString(const QString& section, const QString& key, const QString& defaultText)>;

    UserFieldPass(TBrokers& brokers, TextSource text) : brokers_(brokers), text_(std::move(text)) {}

    // A related name without a field in `record` takes its value from
    // `extraValues` when given, else the empty text.
    void Apply(const TUDFField& definition, TClientDataSet& record, const kv::NameValueList* extraValues = nullptr);
    bool Failed() const { return reported_; }

private:
    void ReportOnce(const char* key, const char* defaultText, const QString& label, const QString& reason = {});

    TBrokers& brokers_;
    TextSource text_;
    bool reported_ = false;
};
