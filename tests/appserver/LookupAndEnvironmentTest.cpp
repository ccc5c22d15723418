// The lookup server filters as the user types; the server finds its database
// through the registry and the server profile; the library registers its classes.
#include "DemoFixture.h"

#include "appserver/objects/LookupServer.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ProfilePassword.h"
#include "appserver/objects/ServerEnvironment.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using kv::Variant;
using kv::server::LookupServer;
using kv::server::ServerEnvironment;

namespace {

// Calls LookupData with the key, the typed text, a row limit and an extra condition. Most tests
// pass 0 as the limit and no condition.
Variant lookup(LookupServer& server, const char* key, const char* typed, int maxRows = 0, const char* condition = "")
{
    std::vector<Variant> arguments{Variant(key), Variant(typed), Variant(maxRows), Variant(condition)};
    return server.invoke(QStringLiteral("LookupData"), arguments);
}

// Element 1 holds the rows, and their count is its high bound in dimension 1 plus one. An element
// that is not an array counts as no rows.
int rows(const Variant& answer) { return answer[1].isArray() ? answer[1].highBound(1) + 1 : 0; }

TEST(LookupServer, FiltersAsTheUserTypes)
{
    LookupServer server(kvtest::DemoFixture::open());
    const Variant currencies = lookup(server, "CMSMF", "");
    // Empty typed text returns all 6 currencies. The key matches without regard to case ("cmsmf"),
    // and the typed text matches codes ("U" finds only USD) as well as names (3 hits).
    EXPECT_EQ(rows(currencies), 6);
    EXPECT_EQ(currencies[0].at(1, 3), Variant(QStringLiteral("币种名称")));
    const Variant byCode = lookup(server, "cmsmf", "U");
    ASSERT_EQ(rows(byCode), 1);
    EXPECT_EQ(byCode[1].at(0, 0).toString(), QStringLiteral("USD"));
    const Variant byName = lookup(server, "CMSMF", "币");
    EXPECT_EQ(rows(byName), 3);   // 人民币, 港币, 新台币
    // A limit of 7 caps the rows, and the condition keeps the 5 JPY suppliers.
    EXPECT_EQ(rows(lookup(server, "INVMB", "", 7)), 7);
    EXPECT_EQ(rows(lookup(server, "PURMA", "", 0, "MA021='JPY'")), 5);
    std::vector<Variant> arguments{Variant("CMSMW")};
    // LookupDefinition answers with the key at element 0 and the column titles in element 2.
    const Variant definition = server.invoke(QStringLiteral("LookupDefinition"), arguments);
    EXPECT_EQ(definition[0].toString(), QStringLiteral("CMSMW"));
    EXPECT_EQ(definition[2][1].toString(), QStringLiteral("工艺名称"));
}

TEST(LookupServer, RefusesUnknownKeysAndWrites)
{
    LookupServer server(kvtest::DemoFixture::open());
    const struct {
        const char* name;
        const char* key;
        const char* condition;
        const char* message;
    } cases[] = {
        {"UnknownKey", "NOSUCH", "", "开窗代号 NOSUCH 不存在"},
        {"TypedTextIsBound", "CMSMF", "", nullptr},
        {"WriteInCondition", "CMSMF", "1=1); DELETE FROM CMSMF; --", "拒绝执行: 条件不可包含语句分隔符 ;"},
        {"UsersInCondition", "INVMB", "MB001 IN (SELECT USER_ID FROM USERS)", "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
        {"SchemaInCondition", "CMSMW", "MW001 IN (SELECT name FROM sqlite_schema)",
         "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
        {"AnotherTablesColumn", "CMSMW", "MF001 = 'RMB'", "拒绝执行: 条件只能使用本程序的字段, 不接受 MF001"},
        {"OwnColumn", "CMSMW", "CMSMW.MW001 LIKE 'P%'", nullptr},
    };
    // Every case also sends the typed text "x' OR '1'='1". TypedTextIsBound expects that text to
    // pass without an error. A null message means the call must succeed; otherwise the exact
    // refusal is expected. Refused conditions are a statement separator, a subquery, or another
    // table's column. A column of the key's own table, even with the table name in front, is
    // accepted.
    for (const auto& entry : cases) {
        try {
            lookup(server, entry.key, "x' OR '1'='1", 0, entry.condition);
            EXPECT_EQ(entry.message, nullptr) << entry.name;
        } catch (const kv::AutomationError& error) {
            ASSERT_NE(entry.message, nullptr) << entry.name;
            EXPECT_EQ(error.message(), QString::fromUtf8(entry.message)) << entry.name;
        }
    }
}

// Points KVT_REGISTRY at a registry file whose ServerPath is <folder>\server\. SetUp clears the
// set path so databasePath() reads the profile, and TearDown sets the demo path again for later
// tests. registry is built from folder, so folder must stay declared first.
class ServerProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.writeFile(QStringLiteral("registry.ini"),
                         QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nServerPath=%1\\server\\\n")
                             .arg(folder.path()).toUtf8());
        ServerEnvironment::setDatabasePath(QString());
    }
    void TearDown() override
    {
        ServerEnvironment::setDatabasePath(kvtest::DemoFixture::path());
    }
    void writeProfile(const QString& settings)
    {
        // Writes server/KeelsonS.ini under the folder, with the settings under [DBE Setting].
        folder.writeFile(QStringLiteral("server/KeelsonS.ini"), (QStringLiteral("[DBE Setting]\n") + settings).toUtf8());
    }

    kvtest::TempDir folder;
    kvtest::ScopedEnvironmentVariable registry{"KVT_REGISTRY", folder.filePath(QStringLiteral("registry.ini")).toUtf8()};
};

TEST_F(ServerProfile, NamesTheDatabase)
{
    writeProfile(QStringLiteral("MainDBType=SQLite\nMainDBName=data\\KVTDEMO.sqlite\nMainServerName=localhost\n"));
    // A relative MainDBName is resolved under ServerPath with its backslashes turned into slashes:
    // data\KVTDEMO.sqlite becomes <folder>/server/data/KVTDEMO.sqlite. MainDBType matches without
    // regard to case, an absolute name is taken as it stands, and setDatabasePath overrides the
    // profile.
    EXPECT_EQ(ServerEnvironment::databasePath(), folder.path() + QStringLiteral("/server/data/KVTDEMO.sqlite"));
    writeProfile(QStringLiteral("MainDBType=SQLITE\nMainDBName=/srv/kvt/main.sqlite\n"));
    EXPECT_EQ(ServerEnvironment::databasePath(), QStringLiteral("/srv/kvt/main.sqlite"));
    ServerEnvironment::setDatabasePath(QStringLiteral("/tmp/override.sqlite"));
    EXPECT_EQ(ServerEnvironment::databasePath(), QStringLiteral("/tmp/override.sqlite"));
}

TEST_F(ServerProfile, RefusesAnotherEngineAndAMissingName)
{
    const struct {
        const char* name;
        const char* settings;
        const char* message;
    } cases[] = {
        {"DefaultEngine", "MainDBName=KVTDEMO\n", "数据库类型 MSSQL 不受本服务器支持 (KeelsonS.ini 的 MainDBType 应为 SQLITE 或 POSTGRESQL)"},
        {"NoName", "MainDBType=SQLITE\n", "KeelsonS.ini 没有设定 MainDBName"},
    };
    // Without MainDBType the message names MSSQL as the engine, and a profile without MainDBName
    // is refused.
    for (const auto& entry : cases) {
        writeProfile(QString::fromUtf8(entry.settings));
        try {
            ServerEnvironment::databasePath();
            ADD_FAILURE() << entry.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(entry.message)) << entry.name;
        }
    }
}

TEST_F(ServerProfile, NamesAPostgreSqlConnectionWithTheDecodedPassword)
{
    // The profile holds the encoded password. databasePath() decodes it and escapes each single
    // quote with a backslash. It also splits the server name at the colon into host and port.
    const QString stored = kv::server::ProfilePassword::encode(QStringLiteral("s3cret 'pw'"));
    writeProfile(QStringLiteral("MainDBType=PostgreSQL\nMainServerName=db.example:5433\nMainDBName=KVTDEMO\n"
                                "MainUserName=kv_writer\nXXXXXX=%1\n").arg(stored));
    EXPECT_EQ(ServerEnvironment::databasePath(),
              QStringLiteral("pg:host='db.example' port='5433' dbname='KVTDEMO' user='kv_writer' password='s3cret \\'pw\\''"));
    // A libpq service file holds the rest; no password in the profile.
    writeProfile(QStringLiteral("MainDBType=POSTGRESQL\nMainServerName=service=kvt\n"));
    // A server name of the form service=… is passed on alone, with no other settings.
    EXPECT_EQ(ServerEnvironment::databasePath(), QStringLiteral("pg:service=kvt"));
}

TEST_F(ServerProfile, RefusesAPostgreSqlPasswordInPlainTextAndAMissingServer)
{
    const struct {
        const char* name;
        const char* settings;
        const char* message;
    } cases[] = {
        {"PlainPassword", "MainDBType=POSTGRESQL\nMainServerName=localhost\nXXXXXX=密码\n",
         "KeelsonS.ini 的数据库密码不是编码后的形式, 请用 kvappserver --encode-password 编码"},
        {"NoServerNoName", "MainDBType=POSTGRESQL\n", "KeelsonS.ini 没有设定 PostgreSQL 的 MainServerName 或 MainDBName"},
    };
    // A password that is not in the encoded form is refused, as is a PostgreSQL profile without a
    // server or database name.
    for (const auto& entry : cases) {
        writeProfile(QString::fromUtf8(entry.settings));
        try {
            ServerEnvironment::databasePath();
            ADD_FAILURE() << entry.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(entry.message)) << entry.name;
        }
    }
}

TEST_F(ServerProfile, CreatesTheDemoDatabaseWhenMissing)
{
    writeProfile(QStringLiteral("MainDBType=SQLITE\nMainDBName=fresh/new.sqlite\n"));
    // Resolves the path as databasePath() does, and creates the demo company there when the file
    // is missing, so PURMA holds 41 suppliers.
    const QString path = ServerEnvironment::preparedDatabasePath();
    EXPECT_EQ(path, folder.path() + QStringLiteral("/server/fresh/new.sqlite"));
    EXPECT_EQ(kvtest::DemoFixture::rowCount(path, QStringLiteral("PURMA")), 41);
}

TEST(ServerClasses, RegisterUnderTheirProgIdsWithoutRegardToCase)
{
    // Sets the demo database as the server's, so the created objects open it.
    kvtest::DemoFixture::path();
    // Each ProgID must create an object whatever its case, and className() must match it without
    // regard to case. Member names match the same way ("svrdata").
    KvRegisterClasses(kv::ClassFactory::instance());
    for (const char* progId : {"VOVEZ01O.Class1", "kvquerys.class1", "F2WindowS.Class1"}) {
        const kv::DispatchPtr object = kv::CreateOleObject(QLatin1String(progId));
        ASSERT_TRUE(object) << progId;
        EXPECT_EQ(object->className().compare(QLatin1String(progId), Qt::CaseInsensitive), 0);
    }
    EXPECT_TRUE(kv::CreateOleObject(QStringLiteral("VovEZ01O.Class1"))->hasMember(QStringLiteral("svrdata")));
}

} // namespace
