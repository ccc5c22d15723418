// TestDatabase: the database engine a test run's server suites use.
//
// Without the environment variable KV_TEST_POSTGRESQL the suites run on SQLite
// files, so a developer's ctest needs nothing more. With it (libpq settings of
// a role that may create databases, without dbname, as scripts/test sets them)
// every demo database a suite asks for is a new PostgreSQL database cloned from
// the run's demo template (KV_TEST_POSTGRESQL_TEMPLATE, default "kvt_template",
// filled by kvdemodata); the clones are dropped when the process ends.
// Failures are reported as test failures, with libpq's message.
#pragma once

#include <QString>

namespace kvtest {

bool onPostgreSql();
// A fresh demo database on PostgreSQL, as a server database location.
QString postgreSqlDemoClone();
// A demo database a test may change: the SQLite file `source` copied to
// `target`, or on PostgreSQL a fresh clone. Empty when that failed.
QString demoCopy(const QString& source, const QString& target);
// Statements running now in the PostgreSQL database of a location ("pg:..."),
// besides this question; -1 (and a test failure) when it cannot be asked.
int activePostgreSqlStatements(const QString& location);
// Ends every other session of the location's database, as a restart of the
// database server would, and returns once their processes have gone: how many
// it ended, -1 (and a failure) on error.
int endOtherPostgreSqlSessions(const QString& location);

} // namespace kvtest
