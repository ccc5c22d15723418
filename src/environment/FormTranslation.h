// FormTranslation: how a form or data module translates itself from the
// language files of its class chain, and how it looks up a message text.
//
// The chain comes from the Qt meta-object chain, so every framework class keeps
// its system name and carries Q_OBJECT. It is walked from the object's class up,
// most basic class first, stopping before the toolkit's own classes (names that
// begin with "Q") and before stopBeforeClass when given. Each class's file that
// exists is applied in that order, so a more derived class's file overrides its
// ancestors'. A file that cannot be read or parsed is skipped: a form must come
// up even when one of its language files is damaged.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class TCodeConverter;
class TKvLangController;

namespace kv {

// The class names of the object's chain, most basic first.
QStringList classChainNames(const QObject* object, const QString& stopBeforeClass = {}, bool wholeChain = true);

void TranslateByClassChain(QObject* object, TKvLangController& controller, const QString& stopBeforeClass = {},
                           bool wholeChain = true);

// The message `key` of the class `section` in the client's language files, or
// the default text; with convert set and a converter given, the default is
// first converted for display.
QString GetLangText(const QString& section, const QString& key, const QString& defaultText, bool convert,
                    const TCodeConverter* converter);

} // namespace kv
