// ExportSample: the rows the spreadsheet export benchmark writes, 12 columns of
// an inquiry result (codes, names, two dates stored as "yyyymmdd", a quantity,
// a unit price, an amount that is sometimes negative, its tax, a rate and a
// currency), made from the row number alone so that every writer of the
// benchmark (our export, libxlsxwriter directly, openpyxl in
// bench_export_openpyxl.py) writes the very same cells.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace kvbench {

struct ExportSampleRow {
    QString code;
    QString name;
    QString item;
    QString model;
    QDate documentDate;
    QDate dueDate;
    int quantity = 0;
    double price = 0;
    double amount = 0;
    double tax = 0;
    double rate = 0;
    QString currency;
};

inline ExportSampleRow exportSampleRow(int row)
{
    static const std::array<QString, 8> names{
        QStringLiteral("苏州精密"), QStringLiteral("昆山五金"), QStringLiteral("江南精工"), QStringLiteral("东方电子"),
        QStringLiteral("北方机械"), QStringLiteral("华南塑胶"), QStringLiteral("新城包装"), QStringLiteral("远洋贸易")};
    static const std::array<QString, 5> models{QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("M6x20"),
                                               QStringLiteral("304不锈钢"), QStringLiteral("Φ12")};
    static const std::array<QString, 3> currencies{QStringLiteral("RMB"), QStringLiteral("USD"), QStringLiteral("JPY")};
    ExportSampleRow sample;
    sample.code = QStringLiteral("S%1").arg(row, 6, 10, QLatin1Char('0'));
    sample.name = names[std::size_t(row % 8)];
    sample.item = QStringLiteral("A1-%1").arg(row % 997, 5, 10, QLatin1Char('0'));
    sample.model = models[std::size_t(row % 5)];
    sample.documentDate = QDate(2023, 1, 1).addDays(row % 700);
    sample.dueDate = sample.documentDate.addDays(30);
    sample.quantity = row % 500 + 1;
    // Money from whole cents, so every writer computes the same numbers.
    const std::int64_t priceTenThousandths = (std::int64_t(row) * 7919) % 100000;
    const std::int64_t amountCents = sample.quantity * priceTenThousandths / 100 * (row % 10 == 3 ? -1 : 1);
    sample.price = double(priceTenThousandths) / 10000.0;
    sample.amount = double(amountCents) / 100.0;
    sample.tax = double(amountCents * 13 / 100) / 100.0;
    sample.rate = 1 + (row % 3) * 0.5;
    sample.currency = currencies[std::size_t(row % 3)];
    return sample;
}

} // namespace kvbench
