// CalcExpression: the arithmetic behind the work centre's calculator: numbers
// (thousands separators allowed), + - * /, unary signs and parentheses, with the
// usual precedence. Division by zero and malformed text give nothing; there are
// no variables or functions.
#pragma once

#include <QString>
#include <optional>

namespace kvshell {

class CalcExpression {
public:
    static std::optional<double> evaluate(const QString& expression);
    // A result as the calculator shows it: at most ten decimals, no trailing zeros.
    static QString format(double value);
};

} // namespace kvshell
