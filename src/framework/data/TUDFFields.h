// TUDFFields: the computed ("user-defined") fields an administrator defined for
// a program's head record, as read from the system tables "ADMTK"/"ADMTL", in
// the server's order (TL011). Each TUDFField names the head field that receives
// the value (TL006), the expression the server evaluates (TL013, sent
// unchanged) and its related fields (TL012, separated by ";"), whose current
// texts the server gets, in order.
//
// Read and Evaluate are the two server calls, both through the broker's counter
// ("SimpleSql" and "QueryUDFData"). They raise what the broker raises; a
// broker without a counter reads no definitions and evaluates to nothing. The
// collections hold names only: fields are looked up in the data set when a
// value is needed, so a data set that rebuilt its fields (a new query) is
// never met through a stale field object.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TBrokers;
class TField;

struct TUDFRelatedField {
    QString FieldName;
};

class TUDFRelatedFields {
public:
    std::vector<TUDFRelatedField> Items;

    // The related field named like `field` (case-insensitive), or nullptr.
    const TUDFRelatedField* FindByField(const TField& field) const;
    QStringList Names() const;
};

struct TUDFField {
    QString FieldName;
    QString Expression;
    TUDFRelatedFields RelatedFields;
};

class TUDFFields {
public:
    // Which definitions Read returns.
    enum class Filter { WithRelatedFields, WithoutRelatedFields, All };
    // "Y": with related fields, "N": without, anything else: all.
    static Filter FilterOf(const QString& choice);

    // The statement Read sends for `program` and `category`.
    static QString Statement(const QString& program, const QString& category, Filter filter);
    static std::unique_ptr<TUDFFields> Read(TBrokers& brokers, const QString& program, const QString& category,
                                            Filter filter);
    // The server's value of `field` with `values` (one per related field, in
    // order); nothing when the answer is not an array holding an array.
    static std::optional<QString> Evaluate(TBrokers& brokers, const TUDFField& field, const QStringList& values);

    std::vector<TUDFField> Items;
};
