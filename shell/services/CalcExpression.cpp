/*
 * Evaluates calculator text as a double. Commas are stripped first, then a recursive descent reads
 * sums of products of signed factors, where a factor is a number or a parenthesised sum, so * and
 * / bind tighter than + and -. One failed_ flag stops the loops, and run() then answers nothing;
 * leftover text or an infinite result also answers nothing. format() turns a result into display
 * text.
 */
#include "CalcExpression.h"

#include <cmath>

namespace kvshell {
namespace {

// Recursive descent over the text; `position` walks it, `failed` stops it.
class Parser {
public:
    // Every comma is removed wherever it stands, so "1,234.5" reads as 1234.5 and "1,2" reads as
    // 12.
    explicit Parser(QString text) : text_(std::move(text)) { text_.remove(QLatin1Char(',')); }

    std::optional<double> run()
    {
        const double value = sum();
        skipBlanks();
        // Unread text fails the whole input, so "2 3" or "1e5" give nothing (the e is never
        // consumed); the finite check drops results that overflow to infinity.
        if (failed_ || position_ != text_.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks()
    {
        while (position_ < text_.size() && text_[position_].isSpace())
            ++position_;
    }
    bool take(QChar symbol)
    {
        skipBlanks();
        if (position_ < text_.size() && text_[position_] == symbol) {
            ++position_;
            return true;
        }
        return false;
    }
    // Works left to right, so "8-3-2" is (8-3)-2 = 3; "2+3*4" takes 2, then product() yields 12,
    // giving 14.
    double sum()
    {
        double value = product();
        while (!failed_) {
            if (take(QLatin1Char('+')))
                value += product();
            else if (take(QLatin1Char('-')))
                value -= product();
            else
                break;
        }
        return value;
    }
    double product()
    {
        double value = factor();
        while (!failed_) {
            if (take(QLatin1Char('*'))) {
                value *= factor();
            } else if (take(QLatin1Char('/'))) {
                const double divisor = factor();
                // A zero divisor marks failure and leaves value as it was; run() then discards it.
                if (divisor == 0.0)
                    failed_ = true;
                else
                    value /= divisor;
            } else {
                break;
            }
        }
        return value;
    }
    double factor()
    {
        // Signs recurse before anything else, so "--2" is 2 and "-2*3" multiplies -2 by 3.
        if (take(QLatin1Char('-')))
            return -factor();
        if (take(QLatin1Char('+')))
            return factor();
        if (take(QLatin1Char('('))) {
            const double value = sum();
            if (!take(QLatin1Char(')')))
                failed_ = true;
            return value;
        }
        return number();
    }
    double number()
    {
        skipBlanks();
        const qsizetype start = position_;
        while (position_ < text_.size() && (text_[position_].isDigit() || text_[position_] == QLatin1Char('.')))
            ++position_;
        bool ok = false;
        const double value = text_.mid(start, position_ - start).toDouble(&ok);
        if (!ok)
            failed_ = true;
        return value;
    }

    QString text_;
    qsizetype position_ = 0;
    bool failed_ = false;
};

} // namespace

std::optional<double> CalcExpression::evaluate(const QString& expression)
{
    return Parser(expression).run();
}

QString CalcExpression::format(double value)
{
    // Ten fixed decimals, then trailing zeros and a bare point go: 2.5 gives "2.5000000000" and
    // then "2.5", and 100 gives "100". The point stops the zero loop, so the zeros of 100 survive.
    // A result printing as "-0" becomes "0".
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace kvshell
