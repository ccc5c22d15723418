#include "environment/TextConversionMemo.h"

namespace kv {

TextConversionMemo::TextConversionMemo(Conversion conversion) : conversion_(std::move(conversion)) {}

QString TextConversionMemo::convert(const QString& text)
{
    if (!remembering_)
        return conversion_(text);
    ++lookups_;
    if (const auto found = converted_.constFind(text); found != converted_.constEnd()) {
        ++hits_;
        return found.value();
    }
    QString result = conversion_(text);
    converted_.insert(text, result);
    if (lookups_ == probation)
        judgeAfterProbation();
    return result;
}

// Fewer than one text in four met again: the hashing costs more than it saves.
void TextConversionMemo::judgeAfterProbation()
{
    if (hits_ * 4 >= lookups_)
        return;
    remembering_ = false;
    converted_ = {};
}

} // namespace kv
