/*
 * Converts a field's edit-mask string into a Qt input mask, and maps what a masked edit shows back
 * to the text to store. parse splits the mask at semicolons into the picture, the literal-storing
 * flag and the blank, and translates the picture one character at a time. storedText walks the
 * translated picture against the shown text to drop literals.
 */
#include "controls/EditMask.h"

#include <QStringList>

namespace kv {

namespace {

// A picture character and its Qt counterpart; characters not listed are literals.
QChar qtCharacterFor(QChar picture)
{
    // Qt has the two digit characters the other way round: its '9' is a required digit and its '0'
    // an optional one.
    switch (picture.unicode()) {
    case '0': return QLatin1Char('9');
    case '9': return QLatin1Char('0');
    case '#': return QLatin1Char('#');
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    case 'c': return QLatin1Char('x');
    default: return {};
    }
}

bool isQtMaskCharacter(QChar character)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;").contains(character);
}

QString qtMaskOf(const QString& picture)
{
    QString qtMask;
    for (int position = 0; position < picture.size(); ++position) {
        const QChar character = picture[position];
        if (character == QLatin1Char('!'))
            continue;
        // "<>" becomes Qt's '!', which ends any case change; a lone '!' was already skipped above.
        if (character == QLatin1Char('<') && position + 1 < picture.size() && picture[position + 1] == QLatin1Char('>')) {
            qtMask += QLatin1Char('!');
            ++position;
            continue;
        }
        if (character == QLatin1Char('>') || character == QLatin1Char('<')) {
            qtMask += character;
            continue;
        }
        QChar literal = character;
        if (character == QLatin1Char('\\') && position + 1 < picture.size()) {
            literal = picture[++position];
        } else if (const QChar qtCharacter = qtCharacterFor(character); !qtCharacter.isNull()) {
            qtMask += qtCharacter;
            continue;
        }
        // A literal that Qt would read as a mask character is escaped; for example, 'H' becomes
        // "\H", since a bare H is a hex digit to Qt.
        if (isQtMaskCharacter(literal))
            qtMask += QLatin1Char('\\');
        qtMask += literal;
    }
    return qtMask;
}

} // namespace

EditMask EditMask::parse(const QString& mask)
{
    EditMask result;
    const QStringList parts = mask.split(QLatin1Char(';'));
    if (parts.size() > 1)
        result.storesLiterals = parts[1].trimmed() != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        result.blank = parts[2][0];
    if (!parts[0].isEmpty())
        result.qtInputMask = qtMaskOf(parts[0]) + QLatin1Char(';') + result.blank;
    return result;
}

QString EditMask::storedText(const QString& shownText) const
{
    if (qtInputMask.isEmpty())
        return shownText;
    QString text = shownText;
    text.replace(blank, QLatin1Char(' '));
    if (storesLiterals)
        return text;
    // Walk the Qt mask: an escaped or plain literal is left out, a mask character is kept.
    QString stored;
    int shown = 0;
    const QString picture = qtInputMask.left(qtInputMask.lastIndexOf(QLatin1Char(';')));
    for (int position = 0; position < picture.size() && shown < text.size(); ++position) {
        const QChar character = picture[position];
        if (character == QLatin1Char('>') || character == QLatin1Char('<') || character == QLatin1Char('!'))
            continue;
        // An escaped character is a literal in the shown text, so it is skipped together with its
        // escape.
        if (character == QLatin1Char('\\')) {
            ++position;
            ++shown;
            continue;
        }
        // Example: picture "99/99" becomes "00/00"; shown "12/34" stores "1234", because '/' is
        // not a mask character.
        if (isQtMaskCharacter(character))
            stored += text[shown];
        ++shown;
    }
    return stored;
}

} // namespace kv
