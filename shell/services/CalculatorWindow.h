// CalculatorWindow: the work centre's calculator, a small dialog with an
// expression edit and the result shown as the user types (CalcExpression).
// Enter takes the result when the expression is valid; Esc cancels.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace kvshell {

class CalculatorWindow : public QDialog {
    Q_OBJECT

public:
    explicit CalculatorWindow(const QString& expression, QWidget* parent = nullptr);

    QString expression() const;
    // The value of the current expression; nothing while it is not valid.
    std::optional<double> value() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showResult();

    QLineEdit* expression_ = nullptr;
    QLabel* result_ = nullptr;
};

} // namespace kvshell
