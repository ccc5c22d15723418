// GridExport: what a form hands to the spreadsheet export of a grid, and what
// comes back. The export itself lives above the forms (src/output); a form
// reaches it through its SingleFormHooks::exportGrid, which the module fills.
//
// A request names the grid (its data set and the columns it shows, in the order
// it shows them), whether the file carries formats (fonts, bold titles, red
// negatives) or is plain, and where it goes: an empty file name means the
// user's export folder and a fresh name, with the question whether to open the
// file afterwards. An inquiry's request also carries the footer totals, which
// go into a last row under their columns, and the decimals of its money fields,
// which the grid shows without fixed decimals. The result says what happened;
// the user has already been told (failures, a cancel) by the time it returns.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class TClientDataSet;
class TfrmRadical;
class TwwDBGrid;

namespace kv {

// One total of an inquiry's footer: its caption as the footer shows it, the
// result field it sums (empty when it sums none of the shown columns) and its value.
struct FooterTotal {
    QString caption;
    QString fieldName;
    double value = 0;
};

struct GridExportRequest {
    TwwDBGrid* grid = nullptr;
    bool withFormats = true;
    QString fileName;
    bool askToOpen = true;
    QList<FooterTotal> totals;
    // Money fields shown without fixed decimals, by name: the decimals of their currency.
    QHash<QString, int> moneyDecimals;
    DateTextSettings dateSettings;
    // The text written for a text cell; the displayed text when unset.
    std::function<QString(TClientDataSet& dataSet, const QString& text, const QString& fieldName)> cellText;
    // Runs once the status window shows, before the first cell is written.
    std::function<void()> beforeExport;
};

struct GridExportResult {
    enum class Outcome { Written, NothingToExport, Failed, Cancelled };
    Outcome outcome = Outcome::NothingToExport;
    int rows = 0;
    QString fileName;
    // What the user was told when the export did not write its file.
    QString message;
};

using GridExportHook = std::function<GridExportResult(TfrmRadical& form, const GridExportRequest& request)>;

} // namespace kv
