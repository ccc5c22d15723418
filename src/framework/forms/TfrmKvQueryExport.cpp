// The spreadsheet export of the inquiry's result: on the result page both
// export entries export the queried page's result grid gdMain, with the totals
// its footer shows in a last row; on a condition page they are disabled.
#include "framework/forms/TfrmKvQuery.h"

#include "controls/TFDBGrid.h"
#include "framework/data/NumberFieldRules.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/rules/DataSetFieldList.h"
#include "framework/rules/FooterMap.h"
#include "platform/dataset/TClientDataSet.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

void TfrmKvQuery::miTable2ExcelClick()
{
    ExportGrid(*gdMain_, true);
}

void TfrmKvQuery::miTable2Excel2Click()
{
    ExportGrid(*gdMain_, false);
}

namespace {

// The fields a field list names for the data set, with the currency's decimals;
// a currency whose decimals could not be read (0) leaves them as they show.
void addMoneyDecimals(QHash<QString, int>& decimals, const QString& fieldList, const QString& dataSetName,
                      int currencyDecimals)
{
    if (currencyDecimals <= 0)
        return;
    for (const QString& fieldName : kv::DataSetFieldList::Parse(fieldList).FieldsOf(dataSetName))
        decimals.insert(fieldName.toUpper(), currencyDecimals);
}

} // namespace

// The result's export carries the footer totals and the local currency's
// decimals for the queried page's price and amount fields.
kv::GridExportRequest TfrmKvQuery::ExportRequest(TwwDBGrid& grid, bool withFormats)
{
    kv::GridExportRequest request = TfrmSingle::ExportRequest(grid, withFormats);
    const TdmKvQuery* module = QueryModule();
    if (&grid != gdMain_ || !module)
        return request;
    request.totals = FooterTotals();
    const QString result = module->cdsBody()->objectName();
    addMoneyDecimals(request.moneyDecimals, PriceFields, result, LocalCurrencyDecimals[0]);
    addMoneyDecimals(request.moneyDecimals, AmountFields, result, LocalCurrencyDecimals[1]);
    return request;
}

void TfrmKvQuery::UpdateExportCommands()
{
    const TdmKvQuery* module = QueryModule();
    const TClientDataSet* result = module ? module->cdsBody() : nullptr;
    const bool exportable = Hooks.exportGrid && pgBody_ && pgBody_->isEnabled()
                            && pgBody_->currentWidget() == tsResult_ && result && result->Active()
                            && !result->IsEmpty() && Commands().Print;
    for (const char* name : {"miTable2Excel", "miTable2Excel2"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(exportable);
}

// Each shown footer panel of the queried page gives one total: its labels are
// the caption, its read-only edit the value; an edit named "ed" + a result field
// sums that field. A footer whose edit is empty (amounts the user may not see)
// gives none.
QList<kv::FooterTotal> TfrmKvQuery::FooterTotals() const
{
    QList<kv::FooterTotal> totals;
    const TdmKvQuery* module = QueryModule();
    const TClientDataSet* result = module ? module->cdsBody() : nullptr;
    for (const kv::FooterMapItem& item : kv::parseFooterMap(FooterMap)) {
        const auto* panel = findChild<QWidget*>(item.panelName);
        const auto* edit = panel ? panel->findChild<QLineEdit*>() : nullptr;
        if (item.page != QueriedPage || !edit || panel->isHidden() || edit->text().trimmed().isEmpty())
            continue;
        // The footer shows its total with thousands separators.
        const std::optional<double> value = kv::readTypedNumber(edit->text());
        if (!value)
            continue;
        QStringList caption;
        for (const QLabel* label : panel->findChildren<QLabel*>())
            if (!label->isHidden() && !label->text().trimmed().isEmpty())
                caption.append(label->text().trimmed());
        const QString named = edit->objectName().mid(2);
        const bool sumsField = edit->objectName().startsWith(QLatin1String("ed")) && result && result->FindField(named);
        totals.append({caption.join(QLatin1Char(' ')), sumsField ? named : QString(), *value});
    }
    return totals;
}
