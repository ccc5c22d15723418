#include "controls/TYenMaskEdit.h"

#include <QStringList>

namespace {

// Characters with a meaning in a Qt input mask; as literals they need a "\".
bool isQtMaskSpecial(QChar c)
{
    static const QString specials = QStringLiteral("AaNnXx90DdHhBb#><!;[]{}\\");
    return specials.contains(c);
}

QString qtLiteral(QChar c)
{
    return isQtMaskSpecial(c) ? QStringLiteral("\\") + c : QString(c);
}

// The pattern, keep-literals flag and blank character of a framework mask. The
// last two fields are optional; the blank character defaults to "_".
struct MaskFields {
    QString pattern;
    QChar blank = QLatin1Char('_');
};

MaskFields splitMask(const QString& mask)
{
    MaskFields fields;
    fields.pattern = mask;
    const qsizetype last = mask.lastIndexOf(QLatin1Char(';'));
    if (last < 0 || (last > 0 && mask.at(last - 1) == QLatin1Char('\\')))
        return fields;
    const qsizetype second = mask.lastIndexOf(QLatin1Char(';'), last - 1);
    if (second >= 0) {
        fields.pattern = mask.left(second);
        if (last + 1 < mask.size())
            fields.blank = mask.at(last + 1);
    } else {
        fields.pattern = mask.left(last);
    }
    return fields;
}

QString translatePattern(const QString& pattern)
{
    QString qt;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const QChar c = pattern.at(index);
        switch (c.unicode()) {
        case '!': if (index > 0) qt += qtLiteral(c); break;   // leading "!" only keeps leading blanks
        case '9': qt += QLatin1Char('0'); break;
        case '0': qt += QLatin1Char('9'); break;
        case '#': qt += QLatin1Char('#'); break;
        case 'L': qt += QLatin1Char('A'); break;
        case 'l': qt += QLatin1Char('a'); break;
        case 'A': qt += QLatin1Char('N'); break;
        case 'a': qt += QLatin1Char('n'); break;
        case 'C': qt += QLatin1Char('X'); break;
        case 'c': qt += QLatin1Char('x'); break;
        case '_': qt += QLatin1Char(' '); break;
        case '>': qt += QLatin1Char('>'); break;
        case '<':
            if (index + 1 < pattern.size() && pattern.at(index + 1) == QLatin1Char('>')) {
                qt += QLatin1Char('!');
                ++index;
            } else {
                qt += QLatin1Char('<');
            }
            break;
        case '\\':
            if (index + 1 < pattern.size())
                qt += qtLiteral(pattern.at(++index));
            break;
        default: qt += qtLiteral(c); break;
        }
    }
    return qt;
}

} // namespace

TYenMaskEdit::TYenMaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (notifyChanges_ && OnChange)
            OnChange(this);
    });
}

QString TYenMaskEdit::toQtInputMask(const QString& mask)
{
    if (mask.isEmpty())
        return {};
    const MaskFields fields = splitMask(mask);
    return translatePattern(fields.pattern) + QLatin1Char(';') + fields.blank;
}

void TYenMaskEdit::SetEditMask(const QString& mask)
{
    editMask_ = mask;
    setInputMask(toQtInputMask(mask));
}

QString TYenMaskEdit::Text() const
{
    return inputMask().isEmpty() ? text() : displayText();
}

void TYenMaskEdit::SetText(const QString& text)
{
    setText(text);
}

void TYenMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TYenMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}
