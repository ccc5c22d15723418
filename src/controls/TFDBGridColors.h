// TFDBGridColors: the record colours of a TFDBGrid: odd records, even records and
// the grid's active row, as 24-bit colour numbers with red in the low byte (the
// form definitions' notation). Owned by its grid; setting a colour to a new value
// emits changed, on which the grid repaints. Holds no other state.
#pragma once

#include <QColor>
#include <QObject>

class TFDBGridColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(int OddRecColor READ OddRecColor WRITE SetOddRecColor)
    Q_PROPERTY(int EvenRecColor READ EvenRecColor WRITE SetEvenRecColor)
    Q_PROPERTY(int FocusRecColor READ FocusRecColor WRITE SetFocusRecColor)

public:
    explicit TFDBGridColors(QObject* owner = nullptr);

    int OddRecColor() const { return odd_; }
    void SetOddRecColor(int color) { set(odd_, color); }
    int EvenRecColor() const { return even_; }
    void SetEvenRecColor(int color) { set(even_, color); }
    int FocusRecColor() const { return focus_; }
    void SetFocusRecColor(int color) { set(focus_, color); }

    // The background of a record by its number (1 is odd).
    QColor RecordColor(int recordNumber) const;

    // A colour number with red in the low byte, as a QColor.
    static QColor ToColor(int colorNumber);

signals:
    void changed();

private:
    void set(int& slot, int color);

    int odd_ = 15532027;     // ECFFFB
    int even_ = 15202766;    // E7F9CE
    int focus_ = 15916215;   // F2DCB7
};
