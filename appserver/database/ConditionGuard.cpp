/*
 * Checks a condition written by a client before it is used as a SQL condition, and checks client
 * order lists. condition() takes the body that SqlText extracts, tokenises it with ConditionLexer
 * and runs ConditionParser over the tokens. The parser first refuses clause and command words
 * anywhere. It then descends through OR, AND, NOT, predicate, sum, product, sign and primary,
 * admitting only columns and qualifiers of the ConditionScope and the listed functions. The whole
 * must be logical. Every refusal is a DatabaseError, logged through RefusalLog with the place and
 * the client's text before it reaches the caller.
 */
#include "appserver/database/ConditionGuard.h"

#include "appserver/database/ConditionLexer.h"
#include "appserver/database/ReadCursor.h"
#include "appserver/database/RefusalLog.h"
#include "appserver/database/Schema.h"
#include "appserver/database/SqlText.h"

#include <QSet>

namespace kv::server {
namespace {

// Bounds NOT, unary signs, parentheses and function calls counted together: "NOT (a = -(b))"
// reaches depth 4.
constexpr int maximumDepth = 100;

QSet<QString> wordSet(const char* commaSeparated)
{
    // Splits on commas only, with no trimming, so the lists hold no spaces. They are upper case,
    // and lookups upper-case the token first.
    QSet<QString> words;
    for (const QString& word : QString::fromLatin1(commaSeparated).split(QLatin1Char(',')))
        words.insert(word);
    return words;
}

// Words that start or continue another statement or clause: a condition never needs them.
const QSet<QString>& clauseWords()
{
    static const QSet<QString> words = wordSet(
        "SELECT,EXISTS,UNION,INTERSECT,EXCEPT,WITH,FROM,VALUES,WHERE,JOIN,ORDER,GROUP,HAVING,LIMIT,OFFSET,INTO,"
        "RETURNING,WINDOW,OVER");
    return words;
}

const QSet<QString>& commandWords()
{
    static const QSet<QString> words = wordSet(
        "INSERT,UPDATE,DELETE,DROP,CREATE,ALTER,ATTACH,DETACH,PRAGMA,VACUUM,REINDEX,ANALYZE,BEGIN,COMMIT,ROLLBACK,"
        "SAVEPOINT,RELEASE,TRUNCATE,GRANT,REVOKE,COPY,EXECUTE,EXPLAIN,CALL,LOAD,SET,RESET,LOCK,LISTEN,NOTIFY");
    return words;
}

const QSet<QString>& allowedFunctions()
{
    static const QSet<QString> words =
        wordSet("SUBSTRING,SUBSTR,UPPER,LOWER,TRIM,LTRIM,RTRIM,LENGTH,ABS,ROUND,COALESCE,NULLIF,REPLACE");
    return words;
}

const QSet<QString>& grammarWords()
{
    static const QSet<QString> words = wordSet("AND,OR,NOT,IN,LIKE,BETWEEN,IS,NULL,ESCAPE");
    return words;
}

bool namesATable(const QString& word)
{
    const QString lower = word.toLower();
    // Used only to pick the refusal message: a word that is a schema table, starts with sqlite_ or
    // pg_, or is information_schema gets the table message.
    return Schema::table(word) || lower.startsWith(QLatin1String("sqlite_")) || lower.startsWith(QLatin1String("pg_"))
        || lower == QLatin1String("information_schema");
}

bool isComparison(const ConditionToken& token)
{
    for (const char* symbol : {"=", "<>", "!=", "<", "<=", ">", ">="}) {
        if (token.isSymbol(symbol))
            return true;
    }
    return false;
}

[[noreturn]] void refuse(const QString& message)
{
    // The DatabaseError is caught in condition, logged and raised again.
    throw DatabaseError(message);
}

// Recursive descent over the tokens; each step returns what its span yields:
// a value (a literal, a column, arithmetic) or a logical expression.
class ConditionParser {
public:
    ConditionParser(const QString& text, std::vector<ConditionToken> tokens, const ConditionScope& scope)
        : text_(text), tokens_(std::move(tokens)), scope_(scope)
    {
    }

    void run()
    {
        // Words are screened before parsing, so a SELECT is refused wherever it stands. Only Word
        // tokens are screened, so such a word inside quoted text is not refused.
        refuseForeignWords();
        const Node whole = disjunction();
        // A complete parse must end on the End token. "a = b = c" stops after "a = b" and is
        // refused at the second "=".
        if (current().kind != ConditionToken::Kind::End)
            refuseSyntax();
        // The whole must be logical: "a = 1" passes, while "a + 1" is refused and quoted in the
        // message.
        requireLogical(whole);
    }

private:
    enum class Kind { Value, Logical };
    // start and end are character offsets into text_, used to quote the offending part in
    // messages.
    struct Node {
        Kind kind;
        qsizetype start;
        qsizetype end;
    };

    // Entered for every step that may nest, so a text of a million "(" is
    // refused instead of exhausting the stack.
    class Nesting {
    public:
        explicit Nesting(int& depth) : depth_(depth)
        {
            if (++depth_ > maximumDepth)
                refuse(QStringLiteral("拒绝执行: 条件嵌套过深, 最多 %1 层").arg(maximumDepth));
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    const ConditionToken& current() const { return tokens_[position_]; }
    // Clamps to the last token, so peeking one past the end rereads it.
    const ConditionToken& next() const { return tokens_[std::min(position_ + 1, tokens_.size() - 1)]; }
    const ConditionToken& take() { return tokens_[position_++]; }
    // Ends the span at the last token taken, so it must follow at least one take.
    Node spanFrom(qsizetype start, Kind kind) const { return {kind, start, tokens_[position_ - 1].end}; }

    void refuseForeignWords() const
    {
        for (const ConditionToken& token : tokens_) {
            if (token.kind != ConditionToken::Kind::Word)
                continue;
            const QString word = token.text.toUpper();
            if (clauseWords().contains(word))
                refuse(QStringLiteral("拒绝执行: 条件不可包含子查询或其他子句, 不接受 %1").arg(token.text));
            if (commandWords().contains(word))
                refuse(QStringLiteral("拒绝执行: 条件不可写入或执行命令, 不接受 %1").arg(token.text));
        }
    }

    [[noreturn]] void refuseSyntax() const
    {
        const ConditionToken& token = current();
        const QString where = token.kind == ConditionToken::Kind::End ? QStringLiteral("条件结尾") : token.text;
        refuse(QStringLiteral("拒绝执行: 条件的写法有误, 在 %1 附近").arg(where));
    }

    void expectSymbol(const char* symbol)
    {
        if (!current().isSymbol(symbol))
            refuseSyntax();
        ++position_;
    }

    void requireLogical(const Node& node) const
    {
        if (node.kind != Kind::Logical)
            refuse(QStringLiteral("拒绝执行: 条件必须是逻辑表达式 (比较、IN、LIKE、BETWEEN、IS NULL), 不接受 %1")
                       .arg(text_.mid(node.start, node.end - node.start).trimmed()));
    }

    // A value is needed at the token where `node` started.
    void requireValue(const Node& node, std::size_t startToken)
    {
        if (node.kind == Kind::Value)
            return;
        // Rewinds so the message names the token where the misplaced logical expression began: "(a
        // = 1) + 2" is refused near "(".
        position_ = startToken;
        refuseSyntax();
    }

    Node disjunction()
    {
        const qsizetype start = current().start;
        Node left = conjunction();
        while (current().isWord("OR")) {
            // Both sides of OR and AND must be logical, so "a OR b" with bare columns is refused.
            requireLogical(left);
            ++position_;
            requireLogical(conjunction());
            left = spanFrom(start, Kind::Logical);
        }
        return left;
    }

    Node conjunction()
    {
        const qsizetype start = current().start;
        Node left = negation();
        while (current().isWord("AND")) {
            requireLogical(left);
            ++position_;
            requireLogical(negation());
            left = spanFrom(start, Kind::Logical);
        }
        return left;
    }

    Node negation()
    {
        if (!current().isWord("NOT"))
            return predicate();
        const Nesting nesting(depth_);
        const qsizetype start = take().start;
        // NOT takes only a logical operand and may repeat, each one counted by Nesting.
        requireLogical(negation());
        return spanFrom(start, Kind::Logical);
    }

    Node predicate()
    {
        const std::size_t startToken = position_;
        const qsizetype start = current().start;
        const Node left = sum();
        if (isComparison(current())) {
            requireValue(left, startToken);
            ++position_;
            valueOperand();
            return spanFrom(start, Kind::Logical);
        }
        const bool negated = current().isWord("NOT");
        // NOT before IN, LIKE or BETWEEN is seen by peeking, and both words are consumed, as in "x
        // NOT LIKE 'a%'".
        const ConditionToken& keyword = negated ? next() : current();
        if (keyword.isWord("IN") || keyword.isWord("LIKE") || keyword.isWord("BETWEEN")) {
            requireValue(left, startToken);
            position_ += negated ? 2 : 1;
            if (keyword.isWord("IN"))
                valueList();
            else if (keyword.isWord("LIKE"))
                likePattern();
            else
                betweenBounds();
            return spanFrom(start, Kind::Logical);
        }
        // Only IS NULL and IS NOT NULL are accepted; "x IS 1" is refused at "1".
        if (!negated && current().isWord("IS")) {
            requireValue(left, startToken);
            ++position_;
            if (current().isWord("NOT"))
                ++position_;
            if (!current().isWord("NULL"))
                refuseSyntax();
            ++position_;
            return spanFrom(start, Kind::Logical);
        }
        // With no operator the value is returned as is, and a caller that needs a logical
        // expression refuses it.
        return left;
    }

    void valueOperand()
    {
        const std::size_t startToken = position_;
        // Operands must be values: "a = (b = c)" is refused at its "(".
        requireValue(sum(), startToken);
    }

    void valueList()
    {
        // At least one value is needed: in "a IN ()" the ")" is not a primary and is refused.
        expectSymbol("(");
        valueOperand();
        while (current().isSymbol(",")) {
            ++position_;
            valueOperand();
        }
        expectSymbol(")");
    }

    void likePattern()
    {
        valueOperand();
        if (current().isWord("ESCAPE")) {
            ++position_;
            valueOperand();
        }
    }

    void betweenBounds()
    {
        valueOperand();
        // This AND belongs to BETWEEN because a value stops at AND. In "a BETWEEN 1 AND 5 AND b =
        // 2", the second AND joins the two predicates.
        if (!current().isWord("AND"))
            refuseSyntax();
        ++position_;
        valueOperand();
    }

    Node sum()
    {
        const std::size_t startToken = position_;
        const qsizetype start = current().start;
        Node left = product();
        // "||" binds like + and -, looser than *, / and %, which product handles.
        while (current().isSymbol("+") || current().isSymbol("-") || current().isSymbol("||")) {
            requireValue(left, startToken);
            ++position_;
            valueOfProduct();
            left = spanFrom(start, Kind::Value);
        }
        return left;
    }

    void valueOfProduct()
    {
        const std::size_t startToken = position_;
        requireValue(product(), startToken);
    }

    Node product()
    {
        const std::size_t startToken = position_;
        const qsizetype start = current().start;
        Node left = signedPrimary();
        while (current().isSymbol("*") || current().isSymbol("/") || current().isSymbol("%")) {
            requireValue(left, startToken);
            ++position_;
            const std::size_t operandToken = position_;
            requireValue(signedPrimary(), operandToken);
            left = spanFrom(start, Kind::Value);
        }
        return left;
    }

    Node signedPrimary()
    {
        // A sign applies to a value only and may repeat, as in "- -a".
        if (!current().isSymbol("-") && !current().isSymbol("+"))
            return primary();
        const Nesting nesting(depth_);
        const qsizetype start = take().start;
        const std::size_t operandToken = position_;
        requireValue(signedPrimary(), operandToken);
        return spanFrom(start, Kind::Value);
    }

    Node primary()
    {
        const ConditionToken& token = current();
        switch (token.kind) {
        case ConditionToken::Kind::Number:
        case ConditionToken::Kind::Text:
            ++position_;
            // Number and text literals are values spanning their one token.
            return spanFrom(token.start, Kind::Value);
        case ConditionToken::Kind::Word:
            return named();
        case ConditionToken::Kind::Symbol:
            if (token.isSymbol("("))
                return parenthesised();
            break;
        case ConditionToken::Kind::End:
            break;
        }
        // Anything else, End included, cannot start a value.
        refuseSyntax();
    }

    Node parenthesised()
    {
        const Nesting nesting(depth_);
        const qsizetype start = take().start;
        const Node inner = disjunction();
        expectSymbol(")");
        // Parentheses take the kind of what they enclose, so "(a = 1) AND b = 2" is logical and
        // "(a + 1) * 2" is a value.
        return spanFrom(start, inner.kind);
    }

    Node named()
    {
        const ConditionToken& token = take();
        const QString word = token.text.toUpper();
        // NULL is a value, so "a = NULL" passes the guard.
        if (word == QLatin1String("NULL"))
            return spanFrom(token.start, Kind::Value);
        if (current().isSymbol("("))
            return functionCall(token);
        if (current().isSymbol("."))
            return qualifiedColumn(token);
        // A grammar word where a value belongs is reported at its own token, by stepping back over
        // it.
        if (grammarWords().contains(word)) {
            --position_;
            refuseSyntax();
        }
        // Checked after the function and qualifier cases, so only bare names must be columns of
        // the scope.
        if (!scope_.hasColumn(token.text))
            refuseName(token.text);
        return spanFrom(token.start, Kind::Value);
    }

    [[noreturn]] void refuseName(const QString& name) const
    {
        if (namesATable(name))
            refuse(QStringLiteral("拒绝执行: 条件只能使用本程序的资料表, 不接受 %1").arg(name));
        refuse(QStringLiteral("拒绝执行: 条件只能使用本程序的字段, 不接受 %1").arg(name));
    }

    Node functionCall(const ConditionToken& name)
    {
        // Only listed functions are accepted, each with one or more arguments that must all be
        // values.
        if (!allowedFunctions().contains(name.text.toUpper()))
            refuse(QStringLiteral("拒绝执行: 条件不可使用函数 %1").arg(name.text));
        const Nesting nesting(depth_);
        ++position_;   // "("
        valueOperand();
        while (current().isSymbol(",")) {
            ++position_;
            valueOperand();
        }
        expectSymbol(")");
        return spanFrom(name.start, Kind::Value);
    }

    Node qualifiedColumn(const ConditionToken& qualifier)
    {
        if (!scope_.hasQualifier(qualifier.text))
            refuse(QStringLiteral("拒绝执行: 条件只能使用本程序的资料表, 不接受 %1").arg(qualifier.text));
        ++position_;   // "."
        const ConditionToken& column = current();
        if (column.kind != ConditionToken::Kind::Word)
            refuseSyntax();
        ++position_;
        // The column after the dot is checked with the same hasColumn as a bare name, not against
        // the qualifier. A further "(" or "." as in "t.c.d" is refused.
        if (!scope_.hasColumn(column.text))
            refuse(QStringLiteral("拒绝执行: 条件只能使用本程序的字段, 不接受 %1.%2").arg(qualifier.text, column.text));
        if (current().isSymbol("(") || current().isSymbol("."))
            refuseSyntax();
        return spanFrom(qualifier.start, Kind::Value);
    }

    // A reference, so the parser must not outlive the text it was given; condition keeps that text
    // alive for the whole parse.
    const QString& text_;
    const std::vector<ConditionToken> tokens_;
    const ConditionScope& scope_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

} // namespace

ConditionGuard::ConditionGuard(ConditionScope scope) : scope_(std::move(scope)) {}

QString ConditionGuard::condition(const QString& clientText, const QString& place) const
{
    const QString body = SqlText::conditionBody(clientText);
    // An empty body is returned without parsing.
    if (body.isEmpty())
        return body;
    try {
        ConditionParser(body, ConditionLexer::tokens(body), scope_).run();
    } catch (const DatabaseError& error) {
        // The client's original text is logged, not the extracted body, and the same error is
        // raised again.
        RefusalLog::write(place, error.message(), clientText);
        throw;
    }
    // The caller gets back the extracted body, not clientText.
    return body;
}

QString ConditionGuard::order(const QString& clientOrder, const QStringList& columns, const QString& place)
{
    try {
        return SqlText::orderList(clientOrder, columns);
    } catch (const AutomationError& error) {
        RefusalLog::write(place, error.message(), clientOrder);
        // Errors from the order check are logged and raised as DatabaseError, the same type
        // condition raises.
        throw DatabaseError(error.message());
    }
}

} // namespace kv::server
