// TfrmKvQuery: the form's frame around its pages: the status bar's result counter,
// the page shortcuts and the result's column widths.
#include "framework/forms/TfrmKvQuery.h"

#include "controls/GridColumnFit.h"
#include "controls/TFDBGrid.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TdmKvQuery.h"
#include "platform/dataset/TClientDataSet.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>

namespace {

// The status bar's free panel, left of "单据笔数": the result counter lives there.
constexpr int ResultCounterPanel = 1;
// Alt+1 to Alt+9: the digits a keyboard reaches without looking.
constexpr int MaxPageShortcuts = 9;

} // namespace

void TfrmKvQuery::UpdateResultCounter()
{
    QLabel* panel = StatusPanel(ResultCounterPanel);
    if (!panel || !pgBody_)
        return;
    TdmKvQuery* module = QueryModule();
    TClientDataSet* result = module ? module->cdsBody() : nullptr;
    if (pgBody_->currentWidget() != tsResult_ || !result || !result->Active()) {
        panel->clear();
        return;
    }
    const QString counter = QString::number(result->RecNo()) + QLatin1Char('/') + QString::number(result->RecordCount());
    panel->setText(KvConverter()->ToDisplayText(QueryText("sResultCounter", QStringLiteral("查询结果笔数")))
                   + QLatin1Char(' ') + counter);
}

// Alt+N shows page N when it may be shown (the result page only with a result);
// each tab's hint names its keys. Made once, when the module's pages are all there.
void TfrmKvQuery::InstallPageShortcuts()
{
    if (findChild<QShortcut*>(QStringLiteral("pgBodyKey1")))
        return;
    for (int index = 0; index < qMin(pgBody_->count(), MaxPageShortcuts); ++index) {
        const QKeySequence keys(Qt::ALT | Qt::Key(Qt::Key_1 + index));
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QStringLiteral("pgBodyKey%1").arg(index + 1));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, index] {
            if (pgBody_->isEnabled() && pgBody_->isTabEnabled(index) && pgBody_->isTabVisible(index))
                pgBody_->setCurrentIndex(index);
        });
        pgBody_->setTabToolTip(index, keys.toString(QKeySequence::NativeText));
    }
}

void TfrmKvQuery::FitResultColumns()
{
    if (gdMain_)
        kv::fitColumnsToContent(*gdMain_);
}
