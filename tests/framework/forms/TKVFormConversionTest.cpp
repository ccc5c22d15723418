// A form started under a traditional-Chinese client shows its texts converted.
#include "environment/TCodeConverter.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/ProfileInstallation.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A client installation whose profile names the UI code page.
class ClientInstallation : public kvtest::ProfileInstallation {
public:
    // Writes the client profile file with the UI code page under test, DB code page 936 and a
    // local server. The converter's UI code page is then checked against the row's value.
    explicit ClientInstallation(const QString& uiCodePage)
    {
        writeClientFile("KeelsonC.ini", QStringLiteral("[CodePage]\nUICodePage=%1\nDBCodePage=936\n"
                                                       "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n")
                                            .arg(uiCodePage)
                                            .toUtf8());
    }
};

struct ConversionRow {
    const char* uiCodePage;
    const char* caption;
    const char* buttonText;
    const char* shownCaption;
    const char* shownButtonText;
    bool translator;
};

TEST(TKVFormConversionTest, TextsFollowTheUiCodePage)
{
    // Under 950 the simplified captions are expected in traditional characters and a translator is
    // present. Under 936 they stay unchanged and there is no translator.
    const ConversionRow rows[] = {
        {"950", "供应商资料", "查询", "供應商資料", "查詢", true},
        {"936", "供应商资料", "查询", "供应商资料", "查询", false},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.uiCodePage);
        ClientInstallation installation(QString::fromUtf8(row.uiCodePage));
        // For this scope the scripted service collects any message the form would show, and the
        // test expects none.
        kv::ScriptedDialogService dialogs;
        kv::ScopedDialogService scope(dialogs);
        auto* form = new TfrmRadical;
        auto* label = new QLabel(QString::fromUtf8(row.caption), form);
        auto* button = new QPushButton(QString::fromUtf8(row.buttonText), form);
        label->setObjectName(QStringLiteral("lblTitle"));
        button->setObjectName(QStringLiteral("btnQuery"));
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        // The label and button exist before FormCreate and InitializeForm, so their texts are
        // present when the form initializes. They are checked only afterwards.
        form->FormCreate();
        form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0, "block"}));

        EXPECT_EQ(form->KvConverter()->UICodePage(), QString::fromUtf8(row.uiCodePage));
        EXPECT_EQ(form->KvConverter()->HasTranslator(), row.translator);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.shownCaption));
        EXPECT_EQ(button->text(), QString::fromUtf8(row.shownButtonText));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).text.toStdString();
        // Freed on each round, so the next row starts with a new form and a new installation.
        form->Free();
    }
}

} // namespace
