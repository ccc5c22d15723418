// TCurrencyStyle: the settings of a grid's ledger-style money columns (one digit
// per cell with coloured separators) and the value formatting they use. Which
// fields are drawn so, and with how many decimals, is CurrencyNames: one line per
// field, the name alone or "NAME=decimals", ";" also ending a line.
//
// Limits are kept by the setters: DigitalNumber only from DecimalNumber to 18,
// DecimalNumber only from 0 to DigitalNumber - 1 (it also rebuilds the display
// format "0" or "0." and zeros), MaxLength from 0 to 18; other values are
// ignored. Assigning CurrencyFont clears its style and remeasures the widths and
// heights. Colours are 24-bit numbers with red in the low byte. A change of a
// drawing property runs OnChange and emits changed (the grid repaints).
// The geometry lives in LedgerGeometry; the painting in TFDBGrid.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <functional>

class TCurrencyStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool _Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString CurrencyNames READ CurrencyNames WRITE SetCurrencyNames)
    Q_PROPERTY(int DigitalNumber READ DigitalNumber WRITE SetDigitalNumber)
    Q_PROPERTY(int DecimalNumber READ DecimalNumber WRITE SetDecimalNumber)
    Q_PROPERTY(bool FixColWidth READ FixColWidth WRITE SetFixColWidth)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int GridLineColor READ GridLineColor WRITE SetGridLineColor)
    Q_PROPERTY(int KilobitSeparatorColor READ KilobitSeparatorColor WRITE SetKilobitSeparatorColor)
    Q_PROPERTY(int DecimalSeparatorColor READ DecimalSeparatorColor WRITE SetDecimalSeparatorColor)
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ColorUseGridCellColor READ ColorUseGridCellColor WRITE SetColorUseGridCellColor)
    Q_PROPERTY(int NegativeColor READ NegativeColor WRITE SetNegativeColor)
    Q_PROPERTY(bool ShowNegativeColor READ ShowNegativeColor WRITE SetShowNegativeColor)
    Q_PROPERTY(QFont NegativeFont READ NegativeFont WRITE SetNegativeFont)
    Q_PROPERTY(bool ShowNegativeFont READ ShowNegativeFont WRITE SetShowNegativeFont)
    Q_PROPERTY(bool ShowNegativeSign READ ShowNegativeSign WRITE SetShowNegativeSign)
    Q_PROPERTY(QFont CurrencyFont READ CurrencyFont WRITE SetCurrencyFont)
    Q_PROPERTY(QString CurrencySymbol READ CurrencySymbol WRITE SetCurrencySymbol)
    Q_PROPERTY(bool CurrencySymbolAligned READ CurrencySymbolAligned WRITE SetCurrencySymbolAligned)
    Q_PROPERTY(int TextLayout READ TextLayout WRITE SetTextLayout)
    Q_PROPERTY(bool ZeroEmpty READ ZeroEmpty WRITE SetZeroEmpty)
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat)
    Q_PROPERTY(int CHNWidth READ CHNWidth)
    Q_PROPERTY(int ENGWidth READ ENGWidth)
    Q_PROPERTY(int CHNHeight READ CHNHeight)
    Q_PROPERTY(int ENGHeight READ ENGHeight)

public:
    explicit TCurrencyStyle(QObject* owner = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { change(enabled_, enabled); }
    QString CurrencyNames() const { return currencyNames_; }
    void SetCurrencyNames(const QString& names) { change(currencyNames_, names); }
    // Decimals of a listed field: its own number, DecimalNumber when it gives none
    // (or not a number); -1 when the field is not listed. Names compare without case.
    int DecimalsOf(const QString& fieldName) const;

    int DigitalNumber() const { return digitalNumber_; }
    void SetDigitalNumber(int number);
    // With FixColWidth the painted cell count becomes DigitalNumber (within its limits),
    // quietly: it follows the column and asks for no repaint.
    void TakeDigitalNumberFromWidth(int cellCount);
    int DecimalNumber() const { return decimalNumber_; }
    void SetDecimalNumber(int number);
    QString DisplayFormat() const { return displayFormat_; }
    bool FixColWidth() const { return fixColWidth_; }
    void SetFixColWidth(bool fix) { change(fixColWidth_, fix); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    int GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(int color) { change(gridLineColor_, color); }
    int KilobitSeparatorColor() const { return kilobitColor_; }
    void SetKilobitSeparatorColor(int color) { change(kilobitColor_, color); }
    int DecimalSeparatorColor() const { return decimalColor_; }
    void SetDecimalSeparatorColor(int color) { change(decimalColor_, color); }
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width) { change(gridLineWidth_, width); }
    int Color() const { return color_; }
    void SetColor(int color) { change(color_, color); }
    bool ColorUseGridCellColor() const { return colorUseGridCellColor_; }
    void SetColorUseGridCellColor(bool use) { change(colorUseGridCellColor_, use); }
    int NegativeColor() const { return negativeColor_; }
    void SetNegativeColor(int color) { change(negativeColor_, color); }
    bool ShowNegativeColor() const { return showNegativeColor_; }
    void SetShowNegativeColor(bool show) { change(showNegativeColor_, show); }
    QFont NegativeFont() const { return negativeFont_; }
    void SetNegativeFont(const QFont& font) { change(negativeFont_, font); }
    bool ShowNegativeFont() const { return showNegativeFont_; }
    void SetShowNegativeFont(bool show) { change(showNegativeFont_, show); }
    bool ShowNegativeSign() const { return showNegativeSign_; }
    void SetShowNegativeSign(bool show) { change(showNegativeSign_, show); }
    QFont CurrencyFont() const { return currencyFont_; }
    void SetCurrencyFont(const QFont& font);
    QString CurrencySymbol() const { return currencySymbol_; }
    void SetCurrencySymbol(const QString& symbol) { change(currencySymbol_, symbol); }
    bool CurrencySymbolAligned() const { return currencySymbolAligned_; }
    void SetCurrencySymbolAligned(bool aligned) { change(currencySymbolAligned_, aligned); }
    int TextLayout() const { return textLayout_; }
    void SetTextLayout(int layout) { change(textLayout_, layout); }
    bool ZeroEmpty() const { return zeroEmpty_; }
    void SetZeroEmpty(bool empty) { change(zeroEmpty_, empty); }

    // The stored value: its magnitude and its sign kept apart.
    double Value() const { return magnitude_ * sign_; }
    void SetValue(double value);
    double Magnitude() const { return magnitude_; }
    int Sign() const { return sign_; }

    int CHNWidth() const { return chnWidth_; }
    int ENGWidth() const { return engWidth_; }
    int CHNHeight() const { return chnHeight_; }
    int ENGHeight() const { return engHeight_; }

    // A cell's text read as a number ("1,234.50" reads 1234.5); 0 when it is not one.
    static double ParseValue(const QString& text);
    // The text drawn for a value with `decimals` decimals ("-" only with ShowNegativeSign);
    // empty when ZeroEmpty and the value is 0.
    QString FormatValue(double value, int decimals) const;

    std::function<void(TCurrencyStyle& sender)> OnChange;

signals:
    void changed();

private:
    template <typename Value>
    void change(Value& slot, const Value& value)
    {
        if (slot == value)
            return;
        slot = value;
        notifyChange();
    }
    void notifyChange();
    void measure();

    bool enabled_ = false;
    QString currencyNames_ = QStringLiteral(";;");
    int digitalNumber_ = 10;
    int decimalNumber_ = 2;
    QString displayFormat_ = QStringLiteral("0.00");
    bool fixColWidth_ = true;
    int maxLength_ = 18;
    int gridLineColor_ = 12632256;
    int kilobitColor_ = 32768;
    int decimalColor_ = 255;
    int gridLineWidth_ = 1;
    int color_ = 16777215;
    bool colorUseGridCellColor_ = true;
    int negativeColor_ = 255;
    bool showNegativeColor_ = false;
    QFont negativeFont_;
    bool showNegativeFont_ = false;
    bool showNegativeSign_ = true;
    QFont currencyFont_;
    QString currencySymbol_;
    bool currencySymbolAligned_ = false;
    int textLayout_ = 1;
    bool zeroEmpty_ = false;
    double magnitude_ = 0;
    int sign_ = 1;
    int chnWidth_ = 0;
    int engWidth_ = 0;
    int chnHeight_ = 0;
    int engHeight_ = 0;
};
