// VenQ31Lookups: what F2 and leaving a code edit do on the condition pages of
// the subcontract-supplier inquiry.
//
// F2 (or a lookup button) in a date edit opens the broker's date window with the
// edit's date as "yyyymmdd" and shows the chosen day in the company's date style;
// in a currency edit it opens the lookup window on "CMSMF", in an item range on
// "INVMB" and in the process range on "CMSMW" (all kind "01"). A range panel in
// list input gets one list line per chosen row, one column per column caption
// (a single column when it shows no headers); in range input the first value of
// the first chosen row becomes the edit's text. A cancelled window changes
// nothing.
//
// Leaving a currency edit or an item range checks the codes against the same
// tables (through the validator, which shows nothing itself): an unknown code
// shows broker message "E" "000001" with the caption of the edit's group ("币种")
// or "品号", and the focus goes back to the offending edit. Empty edits pass.
//
// Holds references to the form's broker and pages; lives as long as the form.
// GUI thread only.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QString>
#include <functional>

class QWidget;
class TBrokers;
class TSelectPanel;
class TYenMaskEdit;
class VenQ31ConditionPages;

class VenQ31Lookups {
public:
    using DateSettings = std::function<kv::DateTextSettings()>;

    VenQ31Lookups(TBrokers& brokers, const VenQ31ConditionPages& pages, DateSettings dateSettings,
                  QString itemCaption);

    // Opens the lookup `control` asks for; false when the control is none of the
    // condition edits (the caller goes on with its own lookups).
    bool OpenLookup(QWidget* control);

    // The exit check of a currency edit; true when it passes.
    bool CheckCurrencyEdit(TYenMaskEdit& edit);
    // The exit check of an item range, start edit first; true when both pass.
    bool CheckItemRange(TSelectPanel& panel);

    static TSelectPanel* PanelOf(QWidget* control);

private:
    enum class Window { None, Day, Currency, Item, Process };

    Window WindowFor(QWidget* control, TSelectPanel* panel) const;
    void OpenDayWindow(QWidget* control);
    void OpenTableWindow(QWidget* control, TSelectPanel* panel, const QString& table);
    void AddListRows(TSelectPanel& panel, const QString& table);
    bool IsKnownCode(const QString& table, const QString& code) const;
    void ReportUnknown(QWidget* edit, const QString& caption);

    TBrokers& brokers_;
    const VenQ31ConditionPages& pages_;
    DateSettings dateSettings_;
    QString itemCaption_;
};
