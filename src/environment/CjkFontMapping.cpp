/*
 * Maps Chinese face names to installed Noto CJK families according to the character set, and reads
 * the set back from a font's family. The simplified and traditional families are each chosen once
 * per process from the installed font list and then reused by familyFor and charsetOf. Fonts
 * installed after that first lookup are not noticed.
 */
#include "environment/CjkFontMapping.h"

#include <QFontDatabase>
#include <QStringList>

namespace kv {
namespace {

// Windows Chinese face names that stand for "the Chinese system font".
bool isChineseFaceName(const QString& faceName)
{
    static const QStringList names{"SimSun", "宋体", "NSimSun", "新宋体", "SimHei", "黑体",
                                   "MingLiU", "細明體", "细明体", "PMingLiU", "新細明體",
                                   "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Serif CJK SC",
                                   "Noto Serif CJK TC"};
    // Matching ignores case and surrounding spaces, so " simsun " counts as Chinese.
    return names.contains(faceName.trimmed(), Qt::CaseInsensitive);
}

QString firstInstalled(const QStringList& candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    // With neither candidate installed, the first is returned anyway, so the family is never
    // empty.
    return candidates.first();
}

} // namespace

QString CjkFontMapping::simplifiedFamily()
{
    static const QString family = firstInstalled({"Noto Sans CJK SC", "Noto Serif CJK SC"});
    return family;
}

QString CjkFontMapping::traditionalFamily()
{
    static const QString family = firstInstalled({"Noto Sans CJK TC", "Noto Serif CJK TC"});
    return family;
}

QString CjkFontMapping::familyFor(const QString& faceName, int charset)
{
    if (!isChineseFaceName(faceName))
        return faceName;
    if (charset == Gb2312Charset)
        return simplifiedFamily();
    if (charset == ChineseBig5Charset)
        return traditionalFamily();
    // A Chinese face name in any other character set keeps its name unchanged.
    return faceName;
}

void CjkFontMapping::apply(QFont& font, const QString& faceName, int charset)
{
    font.setFamily(familyFor(faceName, charset));
}

int CjkFontMapping::charsetOf(const QFont& font)
{
    const QString family = font.family();
    // The comparison is against the mapped family, so a font whose family is still SimSun reads
    // back as DefaultCharset, not 134.
    if (family.compare(simplifiedFamily(), Qt::CaseInsensitive) == 0)
        return Gb2312Charset;
    if (family.compare(traditionalFamily(), Qt::CaseInsensitive) == 0)
        return ChineseBig5Charset;
    return DefaultCharset;
}

} // namespace kv
