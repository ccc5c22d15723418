// UiLocale: the locale a form's widgets speak for the client's interface code page,
// so that what Qt itself writes on the screen (a calendar's month and weekday
// names, the first day of the week) matches the rest of the form: "936" simplified
// Chinese (China), "950" traditional Chinese (Taiwan), anything else English (United
// States), as the language files do.
//
// Not the number or date formats of field texts: those follow the user's settings
// and the field formats, never a locale. Pure function; nothing here raises.
#pragma once

#include <QLocale>
#include <QString>

namespace kv {

QLocale uiLocale(const QString& uiCodePage);

} // namespace kv
