/*
 * Dialog that shows the value of an editable expression while it changes. Each edit re-evaluates
 * the text through CalcExpression and rewrites the result label, and Enter accepts only while the
 * text evaluates.
 */
#include "CalculatorWindow.h"

#include "CalcExpression.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kvshell {

CalculatorWindow::CalculatorWindow(const QString& expression, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalculatorWindow"));
    setWindowTitle(QStringLiteral("计算器"));
    expression_ = new QLineEdit(expression, this);
    expression_->setObjectName(QStringLiteral("edExpression"));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lblResult"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expression_);
    layout->addWidget(result_);
    connect(expression_, &QLineEdit::textChanged, this, [this] { showResult(); });
    setFocusProxy(expression_);
    // Shows the value of the opening expression, because the connection above was made after the
    // text was set.
    showResult();
}

QString CalculatorWindow::expression() const
{
    return expression_->text();
}

std::optional<double> CalculatorWindow::value() const
{
    return CalcExpression::evaluate(expression_->text());
}

void CalculatorWindow::showResult()
{
    const std::optional<double> current = value();
    result_->setText(current ? QStringLiteral("= ") + CalcExpression::format(*current) : QStringLiteral("= ?"));
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is consumed here either way, so an invalid expression beeps instead of closing the
        // dialog; other keys, Esc among them, go to QDialog.
        if (value())
            accept();
        else
            QApplication::beep();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kvshell
