// Pictures of the small dialogs and of a labelled edit with its lookup button, for
// a person to look at (at QT_SCALE_FACTOR=1 and 2). Written only when KV_SHOT_DIR
// names a folder; otherwise skipped.
#include "DialogFixture.h"
#include "controls/TF2Button.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TKvComboBox.h"
#include "framework/forms/TfrmDocuCondition.h"
#include "framework/forms/TfrmKVDialog.h"
#include "framework/forms/TfrmShowStatus.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// Shows the widget before grabbing, so layout and style are applied, then writes name.png into the
// KV_SHOT_DIR folder. The ASSERTs return only from this helper, so a failed picture does not stop
// the test from taking the next one.
void saveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KV_SHOT_DIR");
    widget.show();
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

TEST(DialogShotTest, DialogsAndALabelledEditWithItsLookupButton)
{
    // Checked before any widget is built, so an unset folder creates nothing.
    if (qEnvironmentVariableIsEmpty("KV_SHOT_DIR"))
        GTEST_SKIP() << "KV_SHOT_DIR not set";
    ModuleScreen screen;

    auto* dialog = new TfrmKVDialog(screen.form);
    auto* supplier = new TKvBtnDBEdit(dialog);
    supplier->setGeometry(110, 30, 120, 22);
    supplier->SetCaption(QStringLiteral("供应商编号"));
    supplier->SetButtonHint(QStringLiteral("供应商查询"));
    auto* payment = new TKvComboBox(dialog);
    payment->addItems({QStringLiteral("月结30天"), QStringLiteral("货到付款")});
    payment->setGeometry(110, 70, 150, 22);
    payment->SetCaption(QStringLiteral("付款条件"));
    auto* currency = new TKvBtnDBEdit(dialog);
    currency->setGeometry(110, 130, 80, 22);
    currency->SetCaption(QStringLiteral("币种"));
    currency->SetLabelPosition(lpAbove);
    auto* plain = new QLineEdit(dialog);
    plain->setGeometry(110, 190, 120, 22);
    auto* lookup = new TF2Button(dialog);
    lookup->SetF2Control(plain);
    auto* disabled = new TKvBtnDBEdit(dialog);
    disabled->setGeometry(110, 230, 120, 22);
    disabled->SetCaption(QStringLiteral("已停用"));
    disabled->setEnabled(false);
    // FormCreate is called only once every control is in place, and before the grab.
    dialog->FormCreate();
    saveShot(*dialog, QStringLiteral("TfrmKVDialog"));
    dialog->Free();

    TfrmDocuCondition condition(screen.form);
    condition.FormCreate();
    // A condition name is typed in so the picture shows a filled entry.
    condition.edConName->setText(QStringLiteral("月底对账"));
    saveShot(condition, QStringLiteral("TfrmDocuCondition"));

    TfrmShowStatus status(screen.form);
    // The range is 0 to 100 and forty Step calls follow. The bar's value is then set from
    // Position(), so the picture shows that position.
    status.Start(QStringLiteral("查询结果转 Excel 文件进度"), 0, 100);
    for (int step = 0; step < 40; ++step)
        status.Step();
    status.StatusBar()->setValue(status.Position());
    saveShot(status, QStringLiteral("TfrmShowStatus"));
}

} // namespace
