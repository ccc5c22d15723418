// How the inquiry shows its amounts: each in its own currency, by the user's
// number switches.
#include "framework/data/ResultNumberFormats.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"
#include "venq31/VenQ31MonthChart.h"

#include "controls/FooterUnderColumn.h"
#include "controls/TFDBGrid.h"
#include "platform/dataset/TClientDataSet.h"

#include <QLineEdit>

// Amounts in a row's own currency name it in the result; the receipts' local
// amounts and the statistics are in the company currency. The pricing page's
// "amounts" are unit prices.
kv::ResultAmount TfrmVenQ31::ResultAmountOf(const QString& amountField) const
{
    switch (QueriedPage) {
    case 0: return {QStringLiteral("TA008")};
    case 1: return {QStringLiteral("TA002")};
    case 2:
        return amountField.compare(QLatin1String("TI024"), Qt::CaseInsensitive) == 0 ? kv::ResultAmount{QStringLiteral("TH007")}
                                                                                     : kv::ResultAmount{};
    case 3: return {QStringLiteral("TA042")};
    case 4: return {QStringLiteral("MA010"), cdtPrice};
    default: return {};
    }
}

QString TfrmVenQ31::TotalText(double total, const char* currencyEdit) const
{
    const QString currency = CurrencyText(currencyEdit);
    return kv::amountDisplayText(*module_, total, currency.isEmpty() ? CompanyValue("SYS003") : currency);
}

void TfrmVenQ31::NumberDisplayChanged()
{
    TfrmKvQuery::NumberDisplayChanged();
    if (QueryModule()->cdsBody()->Active())
        AfterQuery();
    if (monthChart_)
        monthChart_->Refresh();
}

void TfrmVenQ31::PlaceTotalsUnderTheirColumns()
{
    // The notes' total adds the face amounts; the receipts' net total stands
    // under the receipt amounts.
    const std::pair<const char*, const char*> totals[] = {
        {"qryFoot0", "TA003C2"}, {"qryFoot1", "TA003"}, {"qryFoot5", "TI044"}};
    for (const auto& [footerName, fieldName] : totals) {
        auto* footer = findChild<QWidget*>(QString::fromLatin1(footerName));
        auto* edit = footer ? footer->findChild<QLineEdit*>() : nullptr;
        if (!edit)
            continue;
        auto* follower = new kv::FooterUnderColumn(*gdMain(), *footer, *edit);
        follower->SetFieldName(QString::fromLatin1(fieldName));
    }
}
