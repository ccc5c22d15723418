// TextConversionMemo: converts the texts of one value (an array of a result, a
// packet, a grid) through a conversion function, each distinct text once.
//
// Result arrays repeat their texts heavily (statuses, units, names, codes), and
// the conversion library costs far more per text than a hash lookup, so a text
// met again is answered from the memo. When the texts turn out to be mostly
// distinct, the memo stops remembering, so that such an array costs little more
// than its conversions.
//
// Not thread-safe: one memo serves one conversion call. The conversion's errors
// pass through unchanged, and nothing is remembered of a text whose conversion
// failed.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace kv {

class TextConversionMemo {
public:
    using Conversion = std::function<QString(const QString&)>;

    explicit TextConversionMemo(Conversion conversion);

    QString convert(const QString& text);

    // While remembering: how many texts were answered from the memo.
    std::size_t hits() const { return hits_; }
    bool remembering() const { return remembering_; }

    // The memo looks at this many texts before it judges whether it pays.
    static constexpr std::size_t probation = 1024;

private:
    void judgeAfterProbation();

    Conversion conversion_;
    QHash<QString, QString> converted_;
    std::size_t lookups_ = 0;
    std::size_t hits_ = 0;
    bool remembering_ = true;
};

} // namespace kv
