// RangePanel: what the multi-page query form needs of a condition range panel
// (two edits "from" and "to", or a value list) without knowing its class, which
// lives on the condition-entry level. The panel class implements it next to its
// widget base; the form finds it with dynamic_cast on the control.
//
// It hands out the panel's own replaceable enter and exit handlers (so the form
// can save and chain them), its edits and list (for checks and colouring), and
// takes the data kind, the display date format, the date style and the entry
// mask. GUI thread only; the form never owns a panel through this interface.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace kv {

class RangePanel {
public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    enum class DataKind { Text, Date, YearMonth };

    virtual ~RangePanel() = default;

    virtual NotifyEvent& EnterHandler() = 0;
    virtual NotifyEvent& ExitHandler() = 0;

    // True when the panel takes a list of values instead of a range.
    virtual bool IsListInput() const = 0;
    // The "from" and "to" edits, in that order.
    virtual QList<QLineEdit*> RangeEdits() const = 0;
    virtual QWidget* ValueListWidget() const = 0;

    virtual void SetDataKind(DataKind kind) = 0;
    virtual void SetDisplayDateFormat(const QString& separator) = 0;
    virtual int DateStyle() const = 0;
    virtual void SetDateStyle(int style) = 0;
    // The mask both edits get while the user types into them.
    virtual void SetEntryMask(const QString& mask) = 0;
};

} // namespace kv
