/*
 * Maps the interface code page, trimmed, to a Qt locale: " 936 " still gives simplified Chinese,
 * and empty or unknown text gives English.
 */
#include "environment/UiLocale.h"

namespace kv {

QLocale uiLocale(const QString& uiCodePage)
{
    if (uiCodePage.trimmed() == QLatin1String("936"))
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    if (uiCodePage.trimmed() == QLatin1String("950"))
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace kv
