// CjkFontMapping: the one place where the system's Chinese font requests become
// fonts that exist on this machine.
//
// The system asks for fonts the Windows way: a face name ("SimSun", "宋体") and a
// character set (134 GB2312, 136 Big5). A Chinese face name with character set
// 134 becomes an installed simplified-Chinese font, with 136 a traditional one
// (Noto Sans CJK SC/TC, else Noto Serif CJK SC/TC); the two differ in glyph forms.
// Other face names are kept, since Qt falls back per character anyway. Qt fonts
// have no character set, so the set is read back from the family chosen.
#pragma once

#include <QFont>
#include <QString>

namespace kv {

constexpr int AnsiCharset = 0;
constexpr int DefaultCharset = 1;
constexpr int Gb2312Charset = 134;
constexpr int ChineseBig5Charset = 136;

class CjkFontMapping {
public:
    // The installed family for a face name in a character set.
    static QString familyFor(const QString& faceName, int charset);
    // Sets the font's family as familyFor gives it, keeping its size and style.
    static void apply(QFont& font, const QString& faceName, int charset);
    // 134 or 136 for the families this mapping chooses, DefaultCharset otherwise.
    static int charsetOf(const QFont& font);
    static QString simplifiedFamily();
    static QString traditionalFamily();
};

} // namespace kv
