// Readers of the log files a test's installation collected, for suites that check
// what the module logged. They look files up by source and ignore the date in the
// name, so a test that runs across midnight reads the same lines; a test about the
// date itself compares the name with the dates before and after the write.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace kvtest {

// The names of the files in `folder` whose names start with `prefix`, in name order.
QStringList logFileNames(const QString& folder, const QString& prefix);

// The text of every alert log of `source` ("Alert_<source>_<date>.log") in the
// client folder's Log folder, oldest first; empty when nothing was logged.
QString alertLogText(const QString& clientFolder, const QString& source);

// True when `name` is `prefix` + one of the two dates (yyyyMMdd) + `suffix`: the
// name of a daily file written between reading `before` and `after`.
bool isDailyFileName(const QString& name, const QString& prefix, const QString& suffix, QDate before, QDate after);

} // namespace kvtest
