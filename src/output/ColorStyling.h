// ColorStyling: the styling text the server delivers for one coloured component
// of one record, and the colour arithmetic that colouring needs.
//
// A styling text is a list of entries "key=value" separated by ";": "bkcolor"
// and "colorx" (decimal colours in the 0x00BBGGRR encoding), "bold" and "italic"
// ("Y", exactly, switches them on) and "msg" (the hint). An absent key reads as
// empty. Colours are read strictly: a value that is not a whole number between 0
// and 0xFFFFFF is unreadable (std::nullopt), never a guess.
//
// Pure functions; no widgets, no data sets.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace kv::colorstyling {

// The value of `key` ("bkcolor", "colorx", "bold", "italic", "msg"), or "".
QString entry(const QString& stylingText, const QString& key);

// A decimal colour number as a colour; std::nullopt when `value` is no colour.
std::optional<QColor> colorOf(const QString& value);
QColor colorOfNumber(int colorNumber);
int numberOfColor(const QColor& color);

// Each of red, green and blue replaced by 255 minus its value.
QColor complementOf(const QColor& color);

// Colours one grid cell by a styling text: the background, then the text colour,
// bold and italic; when background and text colour end up equal (red on red),
// the text takes the complement, so it stays readable. Raises
// std::invalid_argument for an unreadable colour, leaving the cell as it was.
void styleCell(const QString& stylingText, QColor& background, QColor& text, QFont& font);

} // namespace kv::colorstyling
