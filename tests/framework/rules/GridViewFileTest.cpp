// Saved field layouts (".ugs" views): round trips through real files per user,
// the common file as the fall-back, and entries that loading must skip.
#include "framework/rules/GridViewFile.h"

#include "platform/dataset/TClientDataSet.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The fields are created in the order MA001, MA002, TA003, MA012, which is the order a load leaves
// alone. The sizes 10 and 30 reappear as the display widths the tests expect of untouched fields.
std::unique_ptr<TClientDataSet> makeDataSet(const QString& name = QStringLiteral("cdsMain"))
{
    auto dataSet = std::make_unique<TClientDataSet>();
    dataSet->setObjectName(name);
    dataSet->AddField(QStringLiteral("MA001"), kv::FieldType::String, 10);
    dataSet->AddField(QStringLiteral("MA002"), kv::FieldType::String, 10);
    dataSet->AddField(QStringLiteral("TA003"), kv::FieldType::Float);
    dataSet->AddField(QStringLiteral("MA012"), kv::FieldType::String, 30);
    dataSet->CreateDataSet();
    return dataSet;
}

// Field names in index order, used to see how Load reordered the fields.
QStringList fieldOrder(const TClientDataSet& dataSet)
{
    QStringList names;
    for (const TField* field : dataSet.Fields())
        names.append(field->FieldName());
    return names;
}

// Each test gets a fresh temporary folder. viewOf builds the view of program VENQ31 for one user,
// with a trailing slash added to the folder path.
class GridViewFileTest : public ::testing::Test {
protected:
    kvtest::TempDir folder;
    kv::GridViewFile viewOf(const QString& user) const
    {
        return kv::GridViewFile(folder.path() + QLatin1Char('/'), user, QStringLiteral("VENQ31"));
    }
};

TEST_F(GridViewFileTest, RoundTripPerUser)
{
    auto saved = makeDataSet();
    // Moving MA012 to index 0 shifts the other three down by one.
    saved->FieldByName(QStringLiteral("MA012"))->SetIndex(0);
    saved->FieldByName(QStringLiteral("MA002"))->SetDisplayWidth(24);
    saved->FieldByName(QStringLiteral("TA003"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    kv::GridViewFile file = viewOf(QStringLiteral("DS"));
    ASSERT_TRUE(file.Save({saved.get()})) << file.errorString().toStdString();
    // The user's view lands in a subfolder named after the user.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("DS/VENQ31C.ugs"))));

    auto loaded = makeDataSet();
    viewOf(QStringLiteral("DS")).Load({loaded.get()});
    EXPECT_EQ(fieldOrder(*loaded), (QStringList{"MA012", "MA001", "MA002", "TA003"}));
    EXPECT_EQ(loaded->FieldByName(QStringLiteral("MA002"))->DisplayWidth(), 24);
    EXPECT_EQ(loaded->FieldByName(QStringLiteral("TA003"))->DisplayFormat(), "#,##0.00");

    auto otherUser = makeDataSet();
    // ZW has no file of its own and there is no common file, so its fields keep the order they
    // were built in.
    viewOf(QStringLiteral("ZW")).Load({otherUser.get()});
    EXPECT_EQ(fieldOrder(*otherUser), (QStringList{"MA001", "MA002", "TA003", "MA012"}))
        << "another user's layout is not this user's";
}

// User DS has no file, so Load reads VENQ31C.ugs at the folder root. The entry "MA002=0;15" reads
// as index 0 and width 15.
TEST_F(GridViewFileTest, CommonFileWhenTheUserHasNone)
{
    folder.writeFile(QStringLiteral("VENQ31C.ugs"), "[cdsMain]\nMA002=0;15\n");
    auto dataSet = makeDataSet();
    viewOf(QStringLiteral("DS")).Load({dataSet.get()});
    EXPECT_EQ(fieldOrder(*dataSet).first(), "MA002");
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("MA002"))->DisplayWidth(), 15);
}

// Entries are "index;width" with an optional ";format". A bad number, an index past the last
// field, or a field that no longer exists changes nothing of its field. Only TA003 moves to index
// 0, so the other three keep their order after it.
TEST_F(GridViewFileTest, BadAndStaleEntriesLeaveTheirFieldAlone)
{
    folder.writeFile(QStringLiteral("DS/VENQ31C.ugs"),
                     "[cdsMain]\n"
                     "MA001=x;40\n"          // index not a number
                     "MA002=1;wide\n"        // width not a number
                     "MA012=9;33\n"          // index beyond the fields
                     "GONE01=0;50\n"         // a field that no longer exists
                     "TA003=0;12;0.000\n");  // the one good entry
    auto dataSet = makeDataSet();
    // MA001's width is read before loading because its own entry must leave it as it was.
    const int widthBefore = dataSet->FieldByName(QStringLiteral("MA001"))->DisplayWidth();
    viewOf(QStringLiteral("DS")).Load({dataSet.get()});
    EXPECT_EQ(fieldOrder(*dataSet), (QStringList{"TA003", "MA001", "MA002", "MA012"}));
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("MA001"))->DisplayWidth(), widthBefore);
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("MA002"))->DisplayWidth(), 10);
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("MA012"))->DisplayWidth(), 30);
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("TA003"))->DisplayWidth(), 12);
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("TA003"))->DisplayFormat(), "0.000");
}

// Save rewrites only the [cdsMain] section. OLD goes, while the cdsOther section and its KEEP
// entry stay. Each field is written as index;width, for example MA001 at index 0 with width 10 and
// TA003 at index 2.
TEST_F(GridViewFileTest, SavingReplacesTheSectionOnly)
{
    folder.writeFile(QStringLiteral("DS/VENQ31C.ugs"), "[cdsMain]\nOLD=0;1\n[cdsOther]\nKEEP=1;2\n");
    auto dataSet = makeDataSet();
    ASSERT_TRUE(viewOf(QStringLiteral("DS")).Save({dataSet.get()}));
    const QByteArray text = folder.readFile(QStringLiteral("DS/VENQ31C.ugs"));
    EXPECT_FALSE(text.contains("OLD="));
    EXPECT_TRUE(text.contains("KEEP=1;2"));
    EXPECT_TRUE(text.contains("MA001=0;10"));
    EXPECT_TRUE(text.contains("TA003=2;")) << text.toStdString();
}

TEST_F(GridViewFileTest, SectionOfAResultPage)
{
    // cdsBody on page 3 gets the prefix "3_". cdsMain on the same page, and cdsBody with no page
    // given, keep the bare name.
    EXPECT_EQ(kv::GridViewFile::SectionOf(QStringLiteral("cdsBody"), 3), "3_cdsBody");
    EXPECT_EQ(kv::GridViewFile::SectionOf(QStringLiteral("cdsMain"), 3), "cdsMain");
    EXPECT_EQ(kv::GridViewFile::SectionOf(QStringLiteral("cdsBody")), "cdsBody");
}

} // namespace
