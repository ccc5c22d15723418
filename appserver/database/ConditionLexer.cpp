/*
 * Turns a condition into a flat list of tokens in one left-to-right pass. Scanner walks the text
 * by position and dispatches on the first character to a literal, word, number or symbol reader.
 * Each reader advances position_ and appends a token with its span. A bad character raises
 * DatabaseError as soon as it is met, so no partial list is returned. After the pass the
 * parentheses are counted over the tokens, and an End token at the text's length closes the list.
 */
#include "appserver/database/ConditionLexer.h"

#include "appserver/database/ReadCursor.h"

namespace kv::server {
namespace {

bool isBlank(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t') || character == QLatin1Char('\r')
        || character == QLatin1Char('\n');
}

// ASCII letters only: a non-ASCII letter falls through to symbol(), which refuses it.
bool isWordStart(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || code == u'_';
}

bool isDigit(QChar character)
{
    return character.unicode() >= u'0' && character.unicode() <= u'9';
}

bool isWordPart(QChar character)
{
    return isWordStart(character) || isDigit(character);
}

// Control characters end a statement early on some engines (NUL) or hide text
// from a reader of the log; none belongs in a condition, not even in a literal.
bool isControl(QChar character)
{
    // Tab, CR and LF are control characters too, but they are allowed as separators, so blanks are
    // excluded.
    return character.category() == QChar::Other_Control && !isBlank(character);
}

// These are tried before the one-character symbols, so "<=" becomes one token rather than "<"
// followed by "=".
const char* const twoCharacterSymbols[] = {"<=", ">=", "<>", "!=", "||"};
const char oneCharacterSymbols[] = "(),.=<>+-*/%";

[[noreturn]] void refuse(const QString& message)
{
    throw DatabaseError(message);
}

[[noreturn]] void refuseControl(QChar character)
{
    refuse(QStringLiteral("拒绝执行: 条件不可包含控制字符 U+%1")
               .arg(QString::number(character.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
}

class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    std::vector<ConditionToken> run()
    {
        while (position_ < text_.size()) {
            const QChar character = text_.at(position_);
            if (isControl(character))
                refuseControl(character);
            if (isBlank(character))
                ++position_;
            else if (character == QLatin1Char('\''))
                text();
            else if (isWordStart(character))
                word();
            else if (isDigit(character) || (character == QLatin1Char('.') && isDigit(at(position_ + 1))))
                number();
            else
                symbol();
        }
        checkParentheses();
        // The End token has empty text and starts and ends at the text's size, so a position
        // reported for it points just past the last character.
        tokens_.push_back({ConditionToken::Kind::End, QString(), text_.size(), text_.size()});
        return std::move(tokens_);
    }

private:
    // Returns a null QChar past the end, so lookahead needs no bounds check; a null QChar is
    // neither a digit nor a quote.
    QChar at(qsizetype index) const { return index < text_.size() ? text_.at(index) : QChar(); }

    void add(ConditionToken::Kind kind, qsizetype start)
    {
        tokens_.push_back({kind, text_.mid(start, position_ - start), start, position_});
    }

    void text()
    {
        // Example "'it''s'": the quote after "it" is followed by another quote, so both are
        // consumed and the loop goes on. The last quote is followed by nothing, so the loop breaks
        // and the token spans 0..7 with its quotes.
        const qsizetype start = position_++;
        for (;;) {
            if (position_ >= text_.size())
                refuse(QStringLiteral("拒绝执行: 条件中的引号没有配对"));
            const QChar character = text_.at(position_);
            // Control characters are refused inside literals as well, not only between tokens.
            if (isControl(character))
                refuseControl(character);
            ++position_;
            if (character != QLatin1Char('\''))
                continue;
            if (at(position_) != QLatin1Char('\''))
                break;
            ++position_;   // a doubled quote inside the literal
        }
        add(ConditionToken::Kind::Text, start);
    }

    void word()
    {
        const qsizetype start = position_;
        while (position_ < text_.size() && isWordPart(text_.at(position_)))
            ++position_;
        add(ConditionToken::Kind::Word, start);
    }

    void digits()
    {
        while (position_ < text_.size() && isDigit(text_.at(position_)))
            ++position_;
    }

    // "2e-3" is one Number. "12." is accepted because the digits after the dot may be empty. In
    // "1.5e" the "e" has no digit after it, so the token stops at "1.5" and "e" is then read as a
    // Word.
    void number()
    {
        const qsizetype start = position_;
        digits();
        if (at(position_) == QLatin1Char('.')) {
            ++position_;
            digits();
        }
        const QChar exponent = at(position_);
        if (exponent == QLatin1Char('e') || exponent == QLatin1Char('E')) {
            qsizetype next = position_ + 1;
            if (at(next) == QLatin1Char('+') || at(next) == QLatin1Char('-'))
                ++next;
            if (isDigit(at(next))) {
                position_ = next;
                digits();
            }
        }
        add(ConditionToken::Kind::Number, start);
    }

    void symbol()
    {
        const qsizetype start = position_;
        // At the last character mid() yields one character, so the two-character comparisons
        // simply fail there.
        const QStringView pair = QStringView(text_).mid(position_, 2);
        // Comments are checked before "-" and "/" are accepted alone; otherwise "--" would be read
        // as two minus symbols.
        if (pair == QLatin1String("--") || pair == QLatin1String("/*"))
            refuse(QStringLiteral("拒绝执行: 条件不可包含注释 %1").arg(pair));
        const QChar character = text_.at(position_);
        if (character == QLatin1Char(';'))
            refuse(QStringLiteral("拒绝执行: 条件不可包含语句分隔符 ;"));
        for (const char* twoCharacters : twoCharacterSymbols) {
            if (pair == QLatin1String(twoCharacters)) {
                position_ += 2;
                add(ConditionToken::Kind::Symbol, start);
                return;
            }
        }
        for (const char* one = oneCharacterSymbols; *one; ++one) {
            if (character == QLatin1Char(*one)) {
                ++position_;
                add(ConditionToken::Kind::Symbol, start);
                return;
            }
        }
        refuse(QStringLiteral("拒绝执行: 条件不可包含字符 %1").arg(character));
    }

    void checkParentheses() const
    {
        // A ")" met before its "(" stops the count at -1, which is then refused. Counting on
        // plainly would let ")(" reach 0 and pass.
        int depth = 0;
        for (const ConditionToken& token : tokens_) {
            if (token.isSymbol("("))
                ++depth;
            else if (token.isSymbol(")") && --depth < 0)
                break;
        }
        if (depth != 0)
            refuse(QStringLiteral("拒绝执行: 条件中的括号没有配对"));
    }

    // Only a reference is kept, so the string must outlive the Scanner; ConditionLexer::tokens
    // keeps it alive for the whole run.
    const QString& text_;
    qsizetype position_ = 0;
    std::vector<ConditionToken> tokens_;
};

} // namespace

std::vector<ConditionToken> ConditionLexer::tokens(const QString& condition)
{
    return Scanner(condition).run();
}

} // namespace kv::server
