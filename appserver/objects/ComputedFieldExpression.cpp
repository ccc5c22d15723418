/*
 * Parses the expression text once into a tree of Nodes by recursive descent, then evaluates that
 * tree against a map of field values for each record. Parsing checks length, nesting depth and
 * operator count while it builds the tree, so the recursion of evaluation stays bounded.
 * Evaluation converts values between number and text as each node needs and raises AutomationError
 * for anything it cannot compute. fieldNames walks the same tree to list the fields an expression
 * uses.
 */
#include "appserver/objects/ComputedFieldExpression.h"

#include "platform/automation/AutomationError.h"

#include <cmath>
#include <variant>
#include <vector>

namespace kv::server {

struct ComputedFieldExpression::Node {
    enum class Kind { Number, Text, Field, Negate, Add, Subtract, Multiply, Divide, Join };
    Kind kind = Kind::Number;
    double number = 0;
    QString text;                       // a text literal, or a field name (upper case)
    // Number, Text and Field nodes have no operands; each node owns its operands, so freeing the
    // root frees the whole tree.
    std::unique_ptr<Node> left, right;  // operands (Negate uses left only)
};

namespace {

using Node = ComputedFieldExpression::Node;
using Kind = Node::Kind;

[[noreturn]] void refuse(const QString& message)
{
    // refuse never returns, so a branch may end with it, as parsePrimary does without a final
    // return.
    throw AutomationError(QStringLiteral("自定义栏位公式") + message);
}

bool isNameStart(QChar character)
{
    // Only ASCII letters and "_" start a name; a letter of another script reaches the
    // unknown-character message in parsePrimary.
    return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z') || character == u'_';
}

bool isNamePart(QChar character)
{
    return isNameStart(character) || character.isDigit();
}

std::unique_ptr<Node> leaf(Kind kind, double number, QString text)
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->number = number;
    node->text = std::move(text);
    return node;
}

std::unique_ptr<Node> branch(Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right = {})
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// Recursive descent over the text; positions in messages count characters from 1.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    std::unique_ptr<Node> parseWhole()
    {
        skipBlanks();
        if (atEnd())
            refuse(QStringLiteral("是空的"));
        auto root = parseJoin();
        skipBlanks();
        if (!atEnd())
            refuse(QStringLiteral("第%1个字符起多出: %2").arg(position_ + 1).arg(text_.mid(position_).trimmed()));
        return root;
    }

private:
    // Each level gets its operands from the next tighter level and loops, so operators on one
    // level group from the left: "10-4-3" becomes (10-4)-3 = 3, and "'A'||1+2" joins 'A' with 3 to
    // give "A3".
    std::unique_ptr<Node> parseJoin()
    {
        auto node = parseAdditive();
        while (takeOperator(QStringLiteral("||")))
            node = branch(Kind::Join, std::move(node), parseAdditive());
        return node;
    }

    std::unique_ptr<Node> parseAdditive()
    {
        auto node = parseTerm();
        for (;;) {
            if (takeOperator(QStringLiteral("+")))
                node = branch(Kind::Add, std::move(node), parseTerm());
            else if (takeOperator(QStringLiteral("-")))
                node = branch(Kind::Subtract, std::move(node), parseTerm());
            else
                return node;
        }
    }

    std::unique_ptr<Node> parseTerm()
    {
        auto node = parseUnary();
        for (;;) {
            if (takeOperator(QStringLiteral("*")))
                node = branch(Kind::Multiply, std::move(node), parseUnary());
            else if (takeOperator(QStringLiteral("/")))
                node = branch(Kind::Divide, std::move(node), parseUnary());
            else
                return node;
        }
    }

    std::unique_ptr<Node> parseUnary()
    {
        // Each active call counts one level, so "((-1))" reaches depth 4 by the time it reads the
        // 1.
        const DepthGuard guard(*this);
        // Signs also go through takeOperator, so "--1" uses two of maxOperators.
        if (takeOperator(QStringLiteral("-")))
            return branch(Kind::Negate, parseUnary());
        if (takeOperator(QStringLiteral("+")))
            return parseUnary();
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        skipBlanks();
        if (atEnd())
            refuse(QStringLiteral("在第%1个字符处缺少数值、文字或栏位").arg(position_ + 1));
        const QChar first = text_.at(position_);
        if (first == u'(') {
            const qsizetype open = position_++;
            auto inner = parseJoin();
            if (!take(QStringLiteral(")")))
                refuse(QStringLiteral("第%1个字符的左括号缺少对应的右括号").arg(open + 1));
            return inner;
        }
        if (first == u'\'')
            return parseText();
        if (first.isDigit() || first == u'.')
            return parseNumber();
        if (isNameStart(first))
            return parseField();
        // These characters can only follow an operand, so they are reported as a missing operand:
        // "1+*2" fails at character 3.
        if (first == u')' || first == u'*' || first == u'/' || first == u'|')
            refuse(QStringLiteral("在第%1个字符处缺少数值、文字或栏位").arg(position_ + 1));
        refuse(QStringLiteral("第%1个字符不认识: %2").arg(position_ + 1).arg(first));
    }

    std::unique_ptr<Node> parseText()
    {
        // Inside a text a doubled quote stands for one quote and every other character, blanks
        // included, is kept: 'it''s' gives it's.
        const qsizetype start = position_++;
        QString value;
        for (;;) {
            if (atEnd())
                refuse(QStringLiteral("第%1个字符起的文字缺少结尾的单引号").arg(start + 1));
            const QChar character = text_.at(position_++);
            if (character != u'\'') {
                value += character;
                continue;
            }
            if (!atEnd() && text_.at(position_) == u'\'') {
                value += character;
                ++position_;
                continue;
            }
            return leaf(Kind::Text, 0, value);
        }
    }

    std::unique_ptr<Node> parseNumber()
    {
        const qsizetype start = position_;
        while (!atEnd() && (text_.at(position_).isDigit() || text_.at(position_) == u'.'))
            ++position_;
        bool ok = false;
        const double value = text_.mid(start, position_ - start).toDouble(&ok);
        if (!ok || (!atEnd() && isNamePart(text_.at(position_))))
            refuse(QStringLiteral("第%1个字符起不是数字: %2").arg(start + 1).arg(wordAt(start)));
        return leaf(Kind::Number, value, {});
    }

    std::unique_ptr<Node> parseField()
    {
        const qsizetype start = position_;
        while (!atEnd() && isNamePart(text_.at(position_)))
            ++position_;
        // Names are upper-cased here, so the fields map must use upper-case keys.
        return leaf(Kind::Field, 0, text_.mid(start, position_ - start).toUpper());
    }

    QString wordAt(qsizetype start) const
    {
        qsizetype end = start;
        // Dots are included so that a bad number such as "1.2.3" appears whole in the message.
        while (end < text_.size() && (isNamePart(text_.at(end)) || text_.at(end) == u'.'))
            ++end;
        return text_.mid(start, end - start);
    }

    bool take(const QString& symbol)
    {
        skipBlanks();
        if (!QStringView(text_).mid(position_).startsWith(symbol))
            return false;
        position_ += symbol.size();
        return true;
    }

    // An operator deepens the tree that evaluation walks: their number is bounded.
    bool takeOperator(const QString& symbol)
    {
        if (!take(symbol))
            return false;
        // The count covers the whole text, not one nesting level: the 201st operator anywhere is
        // refused.
        if (++operators_ > ComputedFieldExpression::maxOperators)
            refuse(QStringLiteral("的运算符超过%1个").arg(ComputedFieldExpression::maxOperators));
        return true;
    }

    void skipBlanks()
    {
        while (!atEnd() && text_.at(position_).isSpace())
            ++position_;
    }

    bool atEnd() const { return position_ >= text_.size(); }

    // Unary signs and parentheses recurse; both count towards the depth.
    struct DepthGuard {
        explicit DepthGuard(Parser& parser) : parser_(parser)
        {
            if (++parser_.depth_ > ComputedFieldExpression::maxDepth)
                refuse(QStringLiteral("括号或正负号嵌套超过%1层").arg(ComputedFieldExpression::maxDepth));
        }
        // Restores the depth when a call returns, so "(1)+(2)" starts each parenthesis from the
        // same depth.
        ~DepthGuard() { --parser_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        Parser& parser_;
    };

    // Only a reference, so a Parser must not outlive its text; the constructor uses it within a
    // single statement.
    const QString& text_;
    qsizetype position_ = 0;
    int depth_ = 0;
    int operators_ = 0;
};

// A value while evaluating: a number, or a text with where it came from (for messages).
struct Value {
    std::variant<double, QString> content;
    QString origin;   // "栏位 MA021" for a field's text, empty for a literal or a result
};

double asNumber(const Value& value)
{
    if (const double* number = std::get_if<double>(&value.content))
        return *number;
    // Blanks around a number are ignored and a blank or empty text counts as 0; a text that parses
    // to infinity or NaN is refused like one that does not parse.
    const QString text = std::get<QString>(value.content).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        const QString what = value.origin.isEmpty() ? QStringLiteral("文字") : value.origin;
        refuse(QStringLiteral("中%1的值 '%2' 不是数字，不能计算").arg(what, std::get<QString>(value.content)));
    }
    return number;
}

QString asText(const Value& value)
{
    if (const double* number = std::get_if<double>(&value.content))
        return ComputedFieldExpression::numberText(*number);
    return std::get<QString>(value.content);
}

// Catches overflow and NaN at each step, for example a field of 1e308 multiplied by 10.
double checked(double result)
{
    if (!std::isfinite(result))
        refuse(QStringLiteral("的结果超出数值范围"));
    return result;
}

Value evaluateNode(const Node& node, const QHash<QString, QString>& fields)
{
    switch (node.kind) {
    case Kind::Number:
        return {node.number, {}};
    case Kind::Text:
        return {node.text, {}};
    case Kind::Field: {
        const auto found = fields.constFind(node.text);
        if (found == fields.constEnd())
            refuse(QStringLiteral("引用的栏位 %1 不是本笔资料的关联栏位").arg(node.text));
        return {*found, QStringLiteral("栏位 %1 ").arg(node.text)};
    }
    case Kind::Negate:
        return {checked(-asNumber(evaluateNode(*node.left, fields))), {}};
    case Kind::Join:
        // Join converts each side with asText, so numbers appear in numberText form: "'No.'||2.50"
        // gives "No.2.5".
        return {asText(evaluateNode(*node.left, fields)) + asText(evaluateNode(*node.right, fields)), {}};
    // The kinds left are the four arithmetic ones; both operands are evaluated, left first, and
    // taken as numbers before the operator is chosen.
    default:
        break;
    }
    const double left = asNumber(evaluateNode(*node.left, fields));
    const double right = asNumber(evaluateNode(*node.right, fields));
    switch (node.kind) {
    case Kind::Add:
        return {checked(left + right), {}};
    case Kind::Subtract:
        return {checked(left - right), {}};
    case Kind::Multiply:
        return {checked(left * right), {}};
    // Only Divide reaches this default. A text divisor is converted first, so dividing by an empty
    // field counts as dividing by 0 and is refused.
    default:
        if (right == 0)
            refuse(QStringLiteral("除数为零"));
        return {checked(left / right), {}};
    }
}

void collectFields(const Node& node, QStringList& names)
{
    // A preorder walk with left before right lists fields in the order they appear in the text; a
    // name used twice is listed once.
    if (node.kind == Kind::Field && !names.contains(node.text))
        names << node.text;
    if (node.left)
        collectFields(*node.left, names);
    if (node.right)
        collectFields(*node.right, names);
}

} // namespace

ComputedFieldExpression::ComputedFieldExpression(const QString& text)
{
    // Length is checked before parsing, so an overlong text is refused without being walked.
    if (text.size() > maxLength)
        refuse(QStringLiteral("超过%1个字符").arg(maxLength));
    root_ = Parser(text).parseWhole();
}

// Defined here, where Node is complete, because unique_ptr<Node> needs the full type to destroy
// it.
ComputedFieldExpression::~ComputedFieldExpression() = default;
ComputedFieldExpression::ComputedFieldExpression(ComputedFieldExpression&&) noexcept = default;
ComputedFieldExpression& ComputedFieldExpression::operator=(ComputedFieldExpression&&) noexcept = default;

QStringList ComputedFieldExpression::fieldNames() const
{
    QStringList names;
    collectFields(*root_, names);
    return names;
}

QString ComputedFieldExpression::evaluate(const QHash<QString, QString>& fields) const
{
    return asText(evaluateNode(*root_, fields));
}

QString ComputedFieldExpression::numberText(double value)
{
    // Fixed notation with ten decimals, then trailing zeros and the dot are dropped: 2.5 gives
    // "2.5" and 3 gives "3", while -0.00000000001 rounds to "-0.0000000000", ends as "-0" and
    // becomes "0".
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace kv::server
