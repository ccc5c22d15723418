// A value or a record refused by its validation after it has told the user why
// (the required-field check before a post, a field's own check) ends the user's
// action silently: each control that runs the action shows the validation's
// message and nothing more, whichever way the user got there.
#include "ControlsFixture.h"

#include "controls/TDBEdit.h"
#include "controls/TFDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/SilentAbort.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace kv::test {
namespace {

const QString RequiredMessage = QStringLiteral("必要栏位[简称]不可空白!");
const QString FieldMessage = QStringLiteral("简称不可以 X 开头");

class SilentRefusalTest;

struct RefusalCase {
    const char* name;
    QString message;
    std::function<void(SilentRefusalTest&)> act;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class SilentRefusalTest : public ControlsFixture, public ::testing::WithParamInterface<RefusalCase> {
public:
    using ControlsFixture::dataSet;

    void SetUp() override
    {
        ControlsFixture::SetUp();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(edit);
        grid->SetDataSource(&source);
        grid->SetReadOnly(false);
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("MA002"));
        // As the forms check their required fields before a post, and as the
        // field formats check a value: the message first, then the silent abort.
        dataSet.BeforePost = [](TClientDataSet& refused) {
            if (refused.FieldByName(QStringLiteral("MA002"))->AsString().isEmpty()) {
                DialogService::showText(DialogType::Error, QString(), RequiredMessage);
                throw SilentAbort();
            }
        };
        field("MA002")->OnValidate = [](TField& sender) {
            if (sender.AsString().startsWith(QLatin1Char('X'))) {
                DialogService::showText(DialogType::Error, QString(), FieldMessage);
                throw SilentAbort();
            }
        };
        window.resize(640, 400);
        window.show();
    }

    // A new record whose required short name is still blank.
    void startRecordWithoutName()
    {
        dataSet.Append();
        field("MA001")->SetAsString(QStringLiteral("S09"));
    }

    QRect cellRect(int row, const char* name)
    {
        return grid->visualRect(grid->DataModel()->index(row, grid->DataModel()->columnOf(QString::fromLatin1(name))));
    }

    TFDBGrid* grid = new TFDBGrid(&window);
    TDBEdit* edit = new TDBEdit(&window);
};

TEST_P(SilentRefusalTest, ShowsOnlyTheValidationsOwnMessage)
{
    GetParam().act(*this);
    EXPECT_EQ(errors(), QStringList{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayTheUserGetsThere, SilentRefusalTest,
    ::testing::Values(
        RefusalCase{"GridMovedOffANewRecordWithoutItsRequiredField", RequiredMessage,
         [](SilentRefusalTest& test) {
             test.startRecordWithoutName();
             QTest::mouseClick(test.grid->viewport(), Qt::LeftButton, {}, test.cellRect(0, "MA001").center());
         }},
        RefusalCase{"ClickBelowTheRecordsWhileANewRecordLacksItsRequiredField", RequiredMessage,
         [](SilentRefusalTest& test) {
             test.startRecordWithoutName();
             const QRect last = test.cellRect(3, "MA002");
             QTest::mouseClick(test.grid->viewport(), Qt::LeftButton, {}, last.center() + QPoint(0, 3 * last.height()));
         }},
        RefusalCase{"GridCellGivenAValueItsFieldRefuses", FieldMessage,
         [](SilentRefusalTest& test) {
             QLineEdit editor;
             editor.setText(QStringLiteral("Xian"));
             const QModelIndex cell =
                 test.grid->DataModel()->index(0, test.grid->DataModel()->columnOf(QStringLiteral("MA002")));
             test.grid->itemDelegate()->setModelData(&editor, test.grid->model(), cell);
         }},
        RefusalCase{"DataEditLeftWithAValueItsFieldRefuses", FieldMessage,
         [](SilentRefusalTest& test) {
             test.dataSet.Edit();
             test.edit->clear();
             QTest::keyClicks(test.edit, "Xian");
             test.edit->UpdateRecord();
         }}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kv::test
