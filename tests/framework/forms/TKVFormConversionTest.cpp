// A form started under a traditional-Chinese client shows its texts converted.
#include "environment/TCodeConverter.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A client installation whose profile names the UI code page.
class ClientInstallation {
public:
    explicit ClientInstallation(const QString& uiCodePage)
    {
        dir.writeFile("client/KeelsonC.ini",
                      QStringLiteral("[CodePage]\nUICodePage=%1\nDBCodePage=936\n"
                                     "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n")
                          .arg(uiCodePage)
                          .toUtf8());
        const QString registry = dir.writeFile(
            "registry.ini", QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath=%1/client/\n"
                                           "ServerPath=%1/server/\nProfileType=0\n")
                                .arg(dir.path())
                                .toUtf8());
        previous_ = qgetenv("KVT_REGISTRY");
        qputenv("KVT_REGISTRY", registry.toUtf8());
    }
    ~ClientInstallation() { qputenv("KVT_REGISTRY", previous_); }

    kvtest::TempDir dir;

private:
    QByteArray previous_;
};

struct ConversionRow {
    const char* uiCodePage;
    const char* caption;
    const char* buttonText;
};

TEST(TKVFormConversionTest, TextsFollowTheUiCodePage)
{
    const ConversionRow rows[] = {
        {"950", "供应商资料", "查询"},
        {"936", "供应商资料", "查询"},
    };
    const QString traditionalCaption = QStringLiteral("供應商資料");
    const QString traditionalButton = QStringLiteral("查詢");
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.uiCodePage);
        ClientInstallation installation(QString::fromUtf8(row.uiCodePage));
        kv::ScriptedDialogService dialogs;
        kv::ScopedDialogService scope(dialogs);
        auto* form = new TfrmRadical;
        auto* label = new QLabel(QString::fromUtf8(row.caption), form);
        auto* button = new QPushButton(QString::fromUtf8(row.buttonText), form);
        label->setObjectName(QStringLiteral("lblTitle"));
        button->setObjectName(QStringLiteral("btnQuery"));
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        form->FormCreate();
        form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0, "block"}));
        const bool traditional = QString::fromUtf8(row.uiCodePage) == QLatin1String("950");

        EXPECT_EQ(form->KvConverter()->UICodePage(), QString::fromUtf8(row.uiCodePage));
        EXPECT_EQ(form->KvConverter()->HasTranslator(), traditional);
        EXPECT_EQ(label->text(), traditional ? traditionalCaption : QString::fromUtf8(row.caption));
        EXPECT_EQ(button->text(), traditional ? traditionalButton : QString::fromUtf8(row.buttonText));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).text.toStdString();
        form->Free();
    }
}

} // namespace
