/*
 * Checks ProfileReadScope. While a scope is live on a thread, the first client and server profile
 * read there is kept, and later TKeelsonIniC and TKeelsonIniS constructions on that thread receive
 * it instead of rereading the files. Each scenario writes "first", reads, rewrites "second" and
 * reads again, so the result shows whether the kept read or the files were used. Nested scopes
 * share one kept read that ends with the outermost scope; other threads and failed reads are not
 * served from it.
 */
#include "environment/ProfileReadScope.h"
#include "environment/TKeelsonIniC.h"
#include "environment/TKeelsonIniS.h"
#include "support/ProfileInstallation.h"

#include "platform/system/EncodingError.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace {

using kvtest::ProfileInstallation;

void writeClientServer(const ProfileInstallation& installation, const QByteArray& address)
{
    installation.writeClientFile("KeelsonC.ini", "[Server Information]\r\nComputerName=" + address + "\r\n");
}

void writeServerDatabase(const ProfileInstallation& installation, const QByteArray& name)
{
    installation.writeServerFile("KeelsonS.ini", "[DBE Setting]\r\nMainDBName=" + name + "\r\n");
}

// Returns the first server address, which is the ComputerName written.
QString clientServer()
{
    const TKeelsonIniC profile;
    return profile.Servers.at(0, 0).toString();
}

QString serverDatabase()
{
    const TKeelsonIniS profile;
    return profile.MainDBName;
}

// Each scenario reads the profiles once with "first" on disk, then with "second",
// and returns what the second readers were given ("client/server").
struct ScopeCase {
    const char* name;
    // Receives the installation so it can rewrite the files partway through the scenario.
    std::function<QString(const ProfileInstallation&)> readTwice;
    const char* expected;
};

// Both files are rewritten before reading, so a kept read still shows "first".
QString readAfterEdit(const ProfileInstallation& installation)
{
    writeClientServer(installation, "second");
    writeServerDatabase(installation, "second");
    return clientServer() + u'/' + serverDatabase();
}

QString readFirst()
{
    return clientServer() + u'/' + serverDatabase();
}

class ProfileReadScopeCases : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ProfileReadScopeCases, ServesTheFirstReadOnlyInsideTheScope)
{
    const ScopeCase& row = GetParam();
    ProfileInstallation installation;
    writeClientServer(installation, "first");
    writeServerDatabase(installation, "first");
    EXPECT_EQ(row.readTwice(installation), QString::fromLatin1(row.expected));
    // After every scenario nothing may stay kept, and a fresh read outside any scope must see
    // "second".
    EXPECT_EQ(kv::ProfileReadScope::keptClientProfile(), nullptr);
    EXPECT_EQ(kv::ProfileReadScope::keptServerProfile(), nullptr);
    EXPECT_EQ(readFirst(), "second/second");   // no scope is left behind
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadScopeCases,
    ::testing::Values(
        ScopeCase{"WithoutAScopeEveryReaderReadsTheFiles",
                  [](const ProfileInstallation& installation) {
                      EXPECT_EQ(readFirst(), "first/first");
                      return readAfterEdit(installation);
                  },
                  "second/second"},
        ScopeCase{"InsideAScopeTheFirstReadServesTheLaterOnes",
                  [](const ProfileInstallation& installation) {
                      const kv::ProfileReadScope scope;
                      EXPECT_EQ(readFirst(), "first/first");
                      return readAfterEdit(installation);
                  },
                  "first/first"},
        ScopeCase{"AScopeEndedForgetsWhatItKept",
                  [](const ProfileInstallation& installation) {
                      {
                          const kv::ProfileReadScope scope;
                          EXPECT_EQ(readFirst(), "first/first");
                      }
                      return readAfterEdit(installation);
                  },
                  "second/second"},
        ScopeCase{"AnInnerScopeSharesTheOuterOnesRead",
                  [](const ProfileInstallation& installation) {
                      const kv::ProfileReadScope outer;
                      EXPECT_EQ(readFirst(), "first/first");
                      QString read;
                      {
                          const kv::ProfileReadScope inner;
                          read = readAfterEdit(installation);
                      }
                      EXPECT_EQ(readFirst(), "first/first");   // the inner scope's end keeps the outer's read
                      return read;
                  },
                  "first/first"},
        ScopeCase{"AnInnerScopeEndingBeforeTheFirstReadLeavesNothing",
                  [](const ProfileInstallation& installation) {
                      // The inner scope opens and ends before any read, and it must not end the
                      // outer scope's keeping.
                      const kv::ProfileReadScope outer;
                      { const kv::ProfileReadScope inner; }
                      EXPECT_EQ(readFirst(), "first/first");
                      return readAfterEdit(installation);
                  },
                  "first/first"},
        ScopeCase{"AnotherThreadReadsTheFilesItself",
                  [](const ProfileInstallation& installation) {
                      const kv::ProfileReadScope scope;
                      EXPECT_EQ(readFirst(), "first/first");
                      QString read;
                      // The new thread has no scope of its own, so it reads the rewritten files
                      // even while this thread's scope is live.
                      std::thread reader([&] { read = readAfterEdit(installation); });
                      reader.join();
                      // The other thread's read must not replace what this thread kept.
                      EXPECT_EQ(readFirst(), "first/first");
                      return read;
                  },
                  "second/second"}),
    kvtest::RowName());

TEST(ProfileReadScope, AnUndecodableProfileRaisesForEveryReaderInTheScope)
{
    ProfileInstallation installation;
    const QString path = installation.writeClientFile("KeelsonC.ini", "[ProductVersion]\nVersion=\x81\x20\n");
    const QString expected = path + ": Cannot decode GBK text: invalid byte sequence at byte 25";
    // The scope opens after the bad file is written, so the first read inside it fails.
    const kv::ProfileReadScope scope;
    for (const char* reader : {"first", "second"}) {
        std::optional<QString> raised;
        try {
            const TKeelsonIniC profile;
        } catch (const kv::EncodingError& error) {
            raised = error.message();
        }
        EXPECT_EQ(raised, expected) << reader;
    }
    // A failed read is not kept, so every reader raises again and a repaired file is read afresh.
    EXPECT_EQ(kv::ProfileReadScope::keptClientProfile(), nullptr);
    writeClientServer(installation, "mended");
    EXPECT_EQ(clientServer(), "mended");   // the mended file is read inside the same scope
}

} // namespace
