// The footer totals of the inquiry as its result's export writes them: each
// under the column it sums.
#include "venq31/TfrmVenQ31.h"

QList<kv::FooterTotal> TfrmVenQ31::FooterTotals() const
{
    QList<kv::FooterTotal> totals = TfrmKvQuery::FooterTotals();
    // The notes' total adds the face amounts; the receipts' net total the receipt
    // amounts less the returns, so it stands under the receipt amounts.
    const QString summed = QueriedPage == 1 ? QStringLiteral("TA003") : QueriedPage == 5 ? QStringLiteral("TI044") : QString();
    for (kv::FooterTotal& total : totals)
        if (total.fieldName.isEmpty())
            total.fieldName = summed;
    return totals;
}
