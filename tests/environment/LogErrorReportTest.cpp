/*
 * Checks errorReportLines, which turns an exception, a context and a programmer message into
 * report lines, and WriteErrorReport, which writes those lines to the generator log. A report
 * always starts with a dashed header that names the context when one is given. An error adds a
 * heading line, one numbered line per message and a count. A non-blank programmer message adds a
 * final line.
 */
#include "environment/ErrorReport.h"
#include "support/LogFiles.h"
#include "support/ProfileInstallation.h"
#include "support/RowNames.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ios>
#include <system_error>

namespace {

// Half of the header. With no context the header is 68 dashes; with one it is 34 dashes, " on
// <context> ", then 34 dashes.
const QString Dashes(34, '-');

struct ReportCase {
    const char* name;
    // The error is held by shared pointer so table rows stay copyable while keeping the derived
    // type that selects the label.
    std::shared_ptr<std::exception> error;
    QString context;
    QString programmerMessage;
    QStringList expectedLines;
};

class LogErrorReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(LogErrorReport, DescribesTheError)
{
    const ReportCase& row = GetParam();
    EXPECT_EQ(kv::errorReportLines(row.error.get(), row.context, row.programmerMessage), row.expectedLines);
}

// A database error lists each entry with its own code. std::system_error and
// std::ios_base::failure report their error code and what() text. Any other exception gives one
// element that joins its type name and message with CRLF. A context or programmer message made
// only of spaces is dropped, but a kept programmer message keeps its surrounding spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, LogErrorReport,
    ::testing::Values(
        ReportCase{"HeaderOnly", nullptr, "  ", " ", {Dashes + Dashes}},
        ReportCase{"ContextInHeader", nullptr, "TdmVenQ31.Save", "", {Dashes + " on TdmVenQ31.Save " + Dashes}},
        ReportCase{"DatabaseErrorWithTwoEntries",
                   std::make_shared<kv::DatabaseEngineError>(
                       "General SQL error",
                       std::vector<kv::DatabaseEngineError::Entry>{{13059, u"违反唯一约束"_qs}, {8704, "Key violation"}}),
                   "", "",
                   {Dashes + Dashes, u"讯息信息:"_qs, u"EDBEngineError Error 01: Code: 13059, Message: 违反唯一约束"_qs,
                    "EDBEngineError Error 02: Code: 8704, Message: Key violation", "ErrorMessage Count: 2"}},
        ReportCase{"SystemError",
                   std::make_shared<std::system_error>(std::error_code(13, std::generic_category()), "open"), "", "",
                   {Dashes + Dashes, u"讯息信息:"_qs, "EWin32Error Error 01: Code: 13, Message: open: Permission denied",
                    "ErrorMessage Count: 1"}},
        ReportCase{"InputOutputError",
                   std::make_shared<std::ios_base::failure>("write", std::error_code(28, std::generic_category())), "",
                   "",
                   {Dashes + Dashes, u"讯息信息:"_qs, "EInOutError Error 01: Code: 28, Message: write: No space left on device",
                    "ErrorMessage Count: 1"}},
        ReportCase{"OtherError", std::make_shared<std::runtime_error>("boom"), "ctx", "  check the packet  ",
                   {Dashes + " on ctx " + Dashes, u"讯息信息:"_qs, "Exception is std::runtime_error\r\nMessage 01: boom",
                    "ErrorMessage Count: 1", "Programer Message:   check the packet  "}},
        ReportCase{"ProgrammerMessageOnly", nullptr, "", "note", {Dashes + Dashes, "Programer Message: note"}}),
    kvtest::RowName());

TEST(LogErrorReportFile, WritesEachLineToTheGeneratorLog)
{
    kvtest::ProfileInstallation installation;
    // Two entries give five report lines: the header, the heading, two entry lines and the count.
    const kv::DatabaseEngineError error("failed", {{1, "a"}, {2, "b"}});
    const QDate before = QDate::currentDate();
    ASSERT_TRUE(WriteErrorReport(&error, "Apply", ""));
    const QDate after = QDate::currentDate();
    // Reports go to the daily generator file, not to an alert file named after the context.
    const QStringList names = kvtest::logFileNames(installation.clientFolder() + "/Log", "Alert_OXBOWGenerator_");
    ASSERT_EQ(names.size(), 1) << names.join(' ').toStdString();
    EXPECT_TRUE(kvtest::isDailyFileName(names[0], "Alert_OXBOWGenerator_", ".log", before, after)) << names[0].toStdString();
    const QStringList lines = QString::fromUtf8(installation.folder.readFile("client/Log/" + names[0])).split('\n');
    // Each of the five lines is stamped on its own line, and the empty piece after the final
    // newline makes six entries.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith("] " + Dashes + " on Apply " + Dashes));
    EXPECT_TRUE(lines[1].endsWith(u"] 讯息信息:"_qs));
    EXPECT_TRUE(lines[2].endsWith("] EDBEngineError Error 01: Code: 1, Message: a"));
    EXPECT_TRUE(lines[3].endsWith("] EDBEngineError Error 02: Code: 2, Message: b"));
    EXPECT_TRUE(lines[4].endsWith("] ErrorMessage Count: 2"));
}

TEST(LogErrorReportFile, UnwritableFolderReturnsFalse)
{
    kvtest::ProfileInstallation installation;
    installation.writeClientFile("Log", "not a folder");
    const std::runtime_error error("x");
    // Writing a report fails with false when the log folder cannot be created, in the same way as
    // the plain writers.
    EXPECT_FALSE(WriteErrorReport(&error, "", ""));
}

} // namespace
