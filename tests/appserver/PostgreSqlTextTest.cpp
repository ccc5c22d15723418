// The texts that carry the server to PostgreSQL: where the database is (and that
// its password never shows), the profile's password form, and the server's
// SQLite-flavoured statements in PostgreSQL's dialect.
#include "appserver/database/DatabaseLocation.h"
#include "appserver/database/PgDialect.h"
#include "appserver/objects/ProfilePassword.h"
#include "platform/automation/AutomationError.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using kv::server::DatabaseLocation;
using kv::server::PgDialect;
using kv::server::ProfilePassword;

namespace {

TEST(DatabaseLocation, TellsTheEngineAndGivesLibpqItsSettings)
{
    EXPECT_TRUE(DatabaseLocation::isPostgreSql(QStringLiteral("pg:service=kvt")));
    EXPECT_TRUE(DatabaseLocation::isPostgreSql(QStringLiteral("postgresql://kv@localhost/kvtdemo")));
    EXPECT_FALSE(DatabaseLocation::isPostgreSql(QStringLiteral("/srv/kvt/pg:data.sqlite")));
    EXPECT_FALSE(DatabaseLocation::isPostgreSql(QStringLiteral("KVTDEMO.sqlite")));
    EXPECT_EQ(DatabaseLocation::connectionInfo(QStringLiteral("pg: host=h dbname=d")), QStringLiteral("host=h dbname=d"));
    EXPECT_EQ(DatabaseLocation::connectionInfo(QStringLiteral("postgresql://h/d")), QStringLiteral("postgresql://h/d"));
    // forPostgreSql quotes each value, so "d b" stays one libpq value. The two empty arguments add
    // nothing to the text.
    EXPECT_EQ(DatabaseLocation::forPostgreSql(QStringLiteral("127.0.0.1"), QStringLiteral("d b"), {}, {}),
              QStringLiteral("pg:host='127.0.0.1' dbname='d b'"));
}

// shown replaces only the password value with ***. This covers the keyword form, quoted or not and
// with an escaped quote inside, as well as a URI's user info and a password query parameter. A
// SQLite path is left unchanged.
TEST(DatabaseLocation, MasksThePasswordWhereverItIsShown)
{
    const struct {
        const char* location;
        const char* shown;
    } cases[] = {
        {"pg:host=h password=plain dbname=d", "pg:host=h password=*** dbname=d"},
        {"pg:host='h' password='it\\'s secret' user='u'", "pg:host='h' password=*** user='u'"},
        {"postgresql://kv:secret@h:5432/d", "postgresql://kv:***@h:5432/d"},
        {"postgresql://h/d?password=secret", "postgresql://h/d?password=***"},
        {"/data/demo.sqlite", "/data/demo.sqlite"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(DatabaseLocation::shown(QString::fromUtf8(entry.location)), QString::fromUtf8(entry.shown)) << entry.location;
}

TEST(ProfilePassword, RoundTripsAnyTextAndHidesIt)
{
    // The empty password skips the contains check, because every text contains an empty string. It
    // must still round-trip.
    for (const QString& password : {QStringLiteral("secret"), QStringLiteral("密码 with spaces '\""), QString()}) {
        const QString stored = ProfilePassword::encode(password);
        if (!password.isEmpty()) {
            EXPECT_FALSE(stored.contains(password));
        }
        EXPECT_EQ(ProfilePassword::decode(stored), password);
    }
    // Text that is not valid base64 throws instead of decoding to garbage.
    EXPECT_THROW(ProfilePassword::decode(QStringLiteral("not base64 !")), kv::AutomationError);
}

struct DialectCase {
    const char* name;
    const char* input;
    const char* expected;
};

class PgTranslation : public ::testing::TestWithParam<DialectCase> {};

// Each case is named by its name field through RowName.
TEST_P(PgTranslation, GivesPostgreSqlItsDialect)
{
    EXPECT_EQ(PgDialect::translate(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Each ? becomes $1, $2 and so on in order, except inside quotes and comments. INSERT OR REPLACE
// becomes an upsert on the first listed column that updates every other column. OR IGNORE becomes
// DO NOTHING, and the rest keeps its case.
INSTANTIATE_TEST_SUITE_P(Cases, PgTranslation, ::testing::Values(
    DialectCase{"NumberedPlaceholders", "SELECT 1 FROM DOCUS WHERE NCONDITION=? AND CREATOR=?",
                "SELECT 1 FROM DOCUS WHERE NCONDITION=$1 AND CREATOR=$2"},
    DialectCase{"MarksInTextsAndCommentsKept", "SELECT '?', \"?\" FROM T WHERE A=? -- why?\n AND B=? /* ? */",
                "SELECT '?', \"?\" FROM T WHERE A=$1 -- why?\n AND B=$2 /* ? */"},
    DialectCase{"ReplaceUpdatesAllButTheKey", "INSERT OR REPLACE INTO CMSMF (MF001,MF002,MF003) VALUES (?,?,?)",
                "INSERT INTO CMSMF (MF001,MF002,MF003) VALUES ($1,$2,$3) ON CONFLICT (MF001) DO UPDATE SET "
                "MF002=EXCLUDED.MF002,MF003=EXCLUDED.MF003"},
    DialectCase{"IgnoreDoesNothing", "insert or ignore into CMSMF (MF001) values (?)",
                "INSERT INTO CMSMF (MF001) values ($1) ON CONFLICT (MF001) DO NOTHING"},
    DialectCase{"PlainInsertUnchanged", "INSERT INTO PURMA (MA001) VALUES (?)", "INSERT INTO PURMA (MA001) VALUES ($1)"}),
    kvtest::RowName());

// PostgreSQL answers unquoted result names in lowercase. resultName restores the spelling the
// statement uses, as in AS Total. Without a match it falls back to the schema's spelling, and a
// name not in lowercase is kept as it is.
TEST(PgDialect, GivesResultNamesTheSpellingOfTheirStatement)
{
    const QString statement = QStringLiteral("SELECT ACPTA.TA001 AS TA001, count(*) AS Total FROM ACPTA");
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("ta001"), statement), QStringLiteral("TA001"));
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("total"), statement), QStringLiteral("Total"));
    // Not in the statement (SELECT *): the schema's spelling.
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("activepage"), QStringLiteral("SELECT * FROM DOCUS")),
              QStringLiteral("ActivePage"));
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("Quoted"), statement), QStringLiteral("Quoted"));
    // Only a whole name counts: not inside a longer name, a parameter or a qualified name's tail.
    const QString inside = QStringLiteral("SELECT TA0011, $TA001, XTA001, ta001_b, Ta001 FROM ACPTA");
    // In this statement only the last Ta001 is a whole name. TA0011, $TA001, XTA001 and ta001_b
    // are skipped.
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("ta001"), inside), QStringLiteral("Ta001"));
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("ta001"), QStringLiteral("SELECT ACPTA.Ta001")), QStringLiteral("Ta001"));
    EXPECT_EQ(PgDialect::resultName(QStringLiteral("ta001"), QStringLiteral("SELECT Ta001")), QStringLiteral("Ta001"));
}

} // namespace
