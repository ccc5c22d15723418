/*
 * Holds the grid's odd, even and active-row colours as colour numbers with red in the low byte,
 * and converts them to QColor. Setters emit changed only when the value actually differs.
 */
#include "controls/TFDBGridColors.h"

TFDBGridColors::TFDBGridColors(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("GridColors"));
}

void TFDBGridColors::set(int& slot, int color)
{
    if (slot == color)
        return;
    slot = color;
    emit changed();
}

QColor TFDBGridColors::RecordColor(int recordNumber) const
{
    // C++ remainder keeps the sign, so odd negatives such as -1 also take odd_; zero and even
    // numbers take even_.
    return ToColor(recordNumber % 2 != 0 ? odd_ : even_);
}

QColor TFDBGridColors::ToColor(int colorNumber)
{
    // Red comes from the low byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF);
}
