// ComputedFieldExpression: the small language in which an administrator writes
// the value of a computed head field ("ADMTL" column TL013). The server
// evaluates it itself; it is never handed to the database as SQL.
//
// It accepts: numbers (123, 4.5), texts in single quotes ('A级', '' for a
// quote), field names (letters, digits and "_", starting with a letter or "_",
// any case), the arithmetic operators + - * / with unary signs and parentheses,
// and "||" to join texts. "||" binds loosest, then + and -, then * and /.
// A field's value is its text. Arithmetic takes a text as a number (an empty
// text counts as 0); joining takes a number as its shortest text with at most
// ten decimals. The result is text.
//
// What it refuses, each with its own message (kv::AutomationError): an empty or
// overlong expression, characters outside the language, an unclosed text, a
// missing operand or parenthesis, text left over after a whole expression,
// parentheses nested deeper than `maxDepth`, more than `maxOperators`
// operators, a field that is not among the
// record's fields given, a text that is not a number in arithmetic, division by
// zero and a result beyond the range of numbers. Parsing and evaluation have no
// side effects; one object may be evaluated from several threads.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace kv::server {

class ComputedFieldExpression {
public:
    static constexpr int maxLength = 4000;
    static constexpr int maxDepth = 32;
    static constexpr int maxOperators = 200;

    // Parses `text`; raises kv::AutomationError when it is not an expression.
    explicit ComputedFieldExpression(const QString& text);
    ~ComputedFieldExpression();
    ComputedFieldExpression(ComputedFieldExpression&&) noexcept;
    ComputedFieldExpression& operator=(ComputedFieldExpression&&) noexcept;

    // The field names it refers to, upper case, each once, in order of appearance.
    QStringList fieldNames() const;
    // The value with `fields` (upper-case name -> text) as the record's fields.
    QString evaluate(const QHash<QString, QString>& fields) const;

    // Formats a number the way joining does.
    static QString numberText(double value);

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace kv::server
