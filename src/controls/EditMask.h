// EditMask: reads the edit masks that fields and forms carry ("!9999/99/99;1;_":
// the picture, whether literals are stored, the blank character) and turns the
// picture into a Qt input mask for QLineEdit.
//
// Picture characters: "0" a required digit, "9" an optional digit, "#" a digit or
// sign, "L"/"l" a required/optional letter, "A"/"a" a required/optional letter or
// digit, "C"/"c" a required/optional character, ">" upper case, "<" lower case,
// "<>" no case change, "\" takes the next character as a literal, "!" (drop
// leading blanks) has no Qt counterpart and is dropped. Any other character is a
// literal; Qt's own mask characters among them are escaped. Pure functions.
#pragma once

#include <QString>

namespace kv {

struct EditMask {
    QString qtInputMask;        // empty for an empty picture
    bool storesLiterals = true; // the second part is not "0"
    QChar blank = QLatin1Char('_');

    static EditMask parse(const QString& mask);
    // The text to store for what a masked edit shows: blanks become spaces, and
    // literals are left out when the mask does not store them.
    QString storedText(const QString& shownText) const;
};

} // namespace kv
