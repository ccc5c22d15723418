// LookUpWindowService: the work centre's lookup-window service ("Com_F2Window"):
// the windows a form opens for the user to choose a value.
//
//   F2GetData(request)  the 19-element request of the broker: [0] table or lookup
//       key, [1] second key, [2] extra parameter, [3] typed-code option, [9] list
//       option. The rows come from the "F2LINK" entry "KEY-SECOND" or "KEY"
//       (table, columns, captions, fixed filter), else from the table of that name
//       (its first columns). With [3] set, [2] holds the typed code: a row whose
//       first column is exactly that code is answered without a window; otherwise
//       the window opens filtered by it. With [9] set several rows may be chosen.
//       Answer: the chosen rows, all columns, as a 2-D array; Empty when cancelled.
//   ShowInputDay([flag, text, database])  a calendar -> "YYYYMMDD"; Empty when cancelled.
//   GetPhrase2(user, company, window, var text)  the user's phrases (settings
//       section "Phrases" for all programs, else a built-in list), free text
//       allowed -> 0 with the text written back; -1 when cancelled.
//   GetCalcValue(var expression, window)  a calculator -> the result text, the
//       expression written back; "" when cancelled.
//   ShowCharaters(user, company, window, _, _)  special characters -> the chosen
//       characters; Empty when cancelled.
//
// Every window prints one line through `report` ("lookup CMSMF 01 -> RMB",
// "day 20250102 -> 20250105", "... -> cancel"). In a scripted session the
// windows are answered by WindowPicks instead of being shown.
#pragma once

#include "LookUpTable.h"
#include "ServiceDatabase.h"
#include "WindowPicks.h"
#include "platform/automation/Dispatch.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kvshell {

class LookUpWindow;

class LookUpWindowService : public kv::DispatchObject {
public:
    using Report = std::function<void(const QString& line)>;
    static constexpr std::int64_t lookUpRowCap = 5'000;

    // `report` prints an event line; `reportError` an error of the script (a pick
    // that does not fit its window); without it errors go to `report` as "error <text>".
    LookUpWindowService(std::shared_ptr<ServiceDatabase> database, std::shared_ptr<WindowPicks> picks, Report report,
                        Report reportError = {});

    // The rows a lookup offers; raises for an unknown key.
    LookUpTable tableFor(const QString& key, const QString& secondKey);
    static LookUpTable specialCharacters();
    QStringList phrasesOf(const QString& company, const QString& user);

private:
    kv::Variant F2GetData(const std::vector<kv::Variant>& arguments);
    kv::Variant ShowInputDay(const std::vector<kv::Variant>& arguments);
    kv::Variant GetPhrase2(std::vector<kv::Variant>& arguments);
    kv::Variant GetCalcValue(std::vector<kv::Variant>& arguments);
    kv::Variant ShowCharaters(const std::vector<kv::Variant>& arguments);

    // Shows `window` (or, in a script, gives it the next pick through `applyPick`);
    // true when it was accepted.
    bool run(QDialog& window, const std::function<bool(const QString& pick)>& applyPick);
    bool runLookUp(LookUpWindow& window);

    std::shared_ptr<ServiceDatabase> database_;
    std::shared_ptr<WindowPicks> picks_;
    Report report_;
    Report reportError_;
};

} // namespace kvshell
