// ConditionLexer: cuts a client condition (a WHERE text from the screen, a
// lookup filter, a colour condition) into the tokens ConditionGuard judges.
//
// It knows only the few shapes a condition may have: words, numbers, text
// literals in single quotes (a doubled quote stands for one), and the operator
// symbols of comparisons, arithmetic and "||". Whatever could end, hide or
// change the statement around a condition is refused here, before any parsing:
// a statement separator, a comment, an unclosed quote, unbalanced parentheses,
// a control character, and every other character (double quotes, brackets,
// "$", "?", "::" ...) outside a literal. Refusals raise DatabaseError with a
// message naming what was found; nothing is logged here (ConditionGuard does).
#pragma once

#include <QString>
#include <vector>

namespace kv::server {

struct ConditionToken {
    enum class Kind { Word, Number, Text, Symbol, End };
    Kind kind = Kind::End;
    QString text;           // as written; a Text token keeps its quotes
    qsizetype start = 0;    // position in the condition
    qsizetype end = 0;      // one past the last character

    bool isSymbol(const char* symbol) const { return kind == Kind::Symbol && text == QLatin1String(symbol); }
    bool isWord(const char* word) const
    {
        return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

class ConditionLexer {
public:
    // The tokens of `condition`, ending with one End token.
    static std::vector<ConditionToken> tokens(const QString& condition);
};

} // namespace kv::server
