// The condition-name dialog under a traditional-Chinese client: its texts and
// messages are shown converted, and a name typed in traditional script is looked
// up in the database's simplified script.
#include "DialogFixture.h"
#include "environment/TCodeConverter.h"
#include "framework/forms/TfrmDocuCondition.h"
#include "support/ProfileInstallation.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class TraditionalClient : public kvtest::ProfileInstallation {
public:
    TraditionalClient()
    {
        writeClientFile("KeelsonC.ini", "[CodePage]\nUICodePage=950\nDBCodePage=936\n");
    }
};

TEST(TfrmDocuConditionTraditionalTest, ShowsConvertedTextsAndLooksUpTheStoredScript)
{
    TraditionalClient installation;
    ActingDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    ModuleScreen screen;
    auto validator = std::make_shared<SavedNamesValidator>(QStringList{QStringLiteral("月底对账")});
    screen.useValidator(kv::Variant(kv::DispatchPtr(validator)));
    // If there were no translator, nothing about conversion would be tested, so the test stops
    // here.
    ASSERT_TRUE(screen.form->KvConverter()->HasTranslator());
    auto* queryForm = new TKVForm(screen.form);
    queryForm->FormCreate();

    QString okCaption;
    // The single queued answer agrees to the replacement question. That question comes up because
    // the converted name matches the saved 月底对账.
    dialogs.queueAnswer(kv::DialogButton::OK);
    dialogs.act = [&](QDialog& dialog) {
        // The caption is read before OK is clicked, because an accepted name closes the dialog.
        okCaption = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->text();
        dialog.findChild<QLineEdit*>(QStringLiteral("edConName"))->setText(QStringLiteral("月底對賬"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    };
    const kv::Variant answer = TfrmDocuCondition::AskConditionName(queryForm);

    EXPECT_EQ(okCaption, QStringLiteral("確定"));
    EXPECT_EQ(answer, kv::Variant::arrayOf({QStringLiteral("月底對賬"), true}));
    ASSERT_EQ(validator->calls.size(), 1u);
    EXPECT_EQ(validator->calls[0].at(3), kv::Variant::arrayOf({"月底对账", "DS", "VENQ31"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The text is trimmed because the converter may pad its box texts.
    EXPECT_EQ(dialogs.messages().first().text.trimmed(),
              QStringLiteral("此方案名已存在！是否將原來的方案替換為此方案?"));
}

} // namespace
