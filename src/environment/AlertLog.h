// AlertLog: the plain-text log files for failures that the user need not see,
// kept in the installation's "Log" folder.
//
// WriteAlertLog appends one line "[YYYY/MM/DD hh:nn:ss:zzz] message" to
// "Alert_<source>_<stamp>.log", one file per source and day ("D"), month ("M") or
// year ("Y"); a source that contains "." gets no ".log" added. Its folder is the
// registry "ClientPath", else "ServerPath", else the running program's folder,
// followed by "Log".
//
// WriteGeneratorLog appends "[<short date> <long time>] text" to
// "Alert_OXBOWGenerator_YYYYMMDD.log"; its folder is "ClientPath", else
// "ServerPath", else the temporary folder, followed by "Log".
//
// Every call resolves the folder afresh, creates it when missing, opens the file
// for appending, writes one UTF-8 line and closes it; nothing stays open or is
// buffered, and concurrent writers are not coordinated. A write that fails returns
// false; these functions never raise and never show anything. The overloads that
// take the time exist so that the stamps can be checked.
#pragma once

#include <QDateTime>
#include <QString>

bool WriteAlertLog(const QString& source, const QString& message, const QString& period = QStringLiteral("D"));
bool WriteAlertLog(const QString& source, const QString& message, const QString& period, const QDateTime& now);

bool WriteGeneratorLog(const QString& text);
bool WriteGeneratorLog(const QString& text, const QDateTime& now);

namespace kv {

// The folders the two writers use, in the system's notation, without creating them.
QString alertLogFolder();
QString generatorLogFolder();

} // namespace kv
