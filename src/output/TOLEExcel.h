// TOLEExcel: the non-visual component that drives the spreadsheet application
// through automation: it creates the object registered as "Excel.Application",
// holds it with one workbook and that workbook's active sheet, and writes single
// cells with number formats and fonts. What is written where is the caller's
// business (the spreadsheet export); this component only speaks the members the
// export relies on: "Quit", "Visible", "SheetsInNewWorkbook", "WorkBooks", "Add",
// "ActiveSheet", "SaveAs", "Name", "Cells", "Select", "NumberFormatLocal",
// "Value" (the cell's value, its default member) and "Font" with "Name",
// "FontStyle", "Underline", "Strikethrough", "Size" and "color". So any engine
// registered under that ProgID serves; ours is SpreadsheetApplication.
//
// Rows and columns count from 1. Every operation that needs the application, the
// workbook or the sheet quietly does nothing without it. Automation errors reach
// the caller while ExceptRaise is on (the default) and are dropped otherwise.
// The number format follows Decimals, ThousandSign and NumberType (see
// NumberFormat); date cells follow DateType, DateSeparator, TimeType and
// DateTimeType. A negative number written with a font is red; a value within
// 1e-8 of zero counts as zero. Destroying the component disconnects it: the
// application quits when AutoCloseExcel is on and is left running otherwise.
// User-interface thread only.
#pragma once

#include "output/SpreadsheetFormats.h"
#include "platform/automation/Variant.h"

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TOLEExcel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool AutoCloseExcel MEMBER AutoCloseExcel)
    Q_PROPERTY(bool ExceptRaise MEMBER ExceptRaise)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(QString DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
    Q_PROPERTY(QString ThousandSign READ ThousandSign WRITE SetThousandSign)
    Q_PROPERTY(QString DateSeparator MEMBER DateSeparator)
    Q_PROPERTY(QString UICodePage MEMBER UICodePage)

public:
    using Notify = std::function<void(TOLEExcel& sender)>;
    using TDateType = kv::excel::TDateType;
    using TTimeType = kv::excel::TTimeType;
    using TDateTimeType = kv::excel::TDateTimeType;
    using TNumberType = kv::excel::TNumberType;

    static constexpr const char* ApplicationProgId = "Excel.Application";
    static constexpr double Tolerance = 1e-8;
    static constexpr int RedColor = 255;

    explicit TOLEExcel(QObject* owner = nullptr);
    ~TOLEExcel() override;

    bool AutoCloseExcel = true;
    bool ExceptRaise = true;
    TDateType DateType = kv::excel::tpDate_8;
    QString DateSeparator = QStringLiteral("/");
    TTimeType TimeType = kv::excel::tp_Time1;
    TDateTimeType DateTimeType = kv::excel::tp_DateTime1;
    // The code page of the texts written; the client profile's UI code page.
    QString UICodePage = QStringLiteral("936");

    bool Visible() const { return visible_; }
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    QString DecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(const QString& separator);
    QString ThousandSign() const { return thousandSign_; }
    void SetThousandSign(const QString& sign);
    TNumberType NumberType() const { return numberType_; }
    void SetNumberType(TNumberType type);

    void Connect(bool on);
    bool Connected() const { return application_ != nullptr; }
    void SetVisible(bool on);
    void NewBook();
    void SaveAs(const QString& fileName);
    void SetSheetName(const QString& name);
    void SelectCell(int row, int column);
    void WriteText(int row, int column, const QFont* font, bool asText, const QString& text);
    void WriteInteger(int row, int column, bool setFormat, std::int64_t value);
    void WriteNumber(int row, int column, const QFont* font, bool setFormat, double value);
    // A date (or date and time) cell in DateFormat (DateTimeFormat with a time).
    void WriteDate(int row, int column, const QFont* font, bool setFormat, const QDateTime& value);

    QString NumberFormat() const;
    QString DateFormat() const;
    QString TimeFormat() const;
    QString DateTimeFormat() const;
    // -1, 0 or 1; numbers less than Tolerance apart are equal.
    static int CompareNumbers(double left, double right);

    const kv::DispatchPtr& Application() const { return application_; }
    const kv::DispatchPtr& Workbook() const { return workbook_; }
    const kv::DispatchPtr& Sheet() const { return sheet_; }

    Notify BeforeConnect;
    Notify AfterConnect;
    Notify OnOpenBook;
    Notify OnCloseBook;

private:
    template <typename Operation>
    void Guarded(Operation&& operation);
    void Disconnect();
    void DropObjects();
    kv::DispatchPtr Cell(int row, int column) const;
    void SetCellFormat(const kv::DispatchPtr& cell, const QString& format);
    void ApplyFont(const kv::DispatchPtr& cell, const QFont& font, bool red) const;
    void InvalidateNumberFormat() { numberFormat_.clear(); }

    bool visible_ = false;
    int decimals_ = 0;
    QString decimalSeparator_ = QStringLiteral(".");
    QString thousandSign_ = QStringLiteral(",");
    TNumberType numberType_ = kv::excel::tp_Number4;
    // Format texts are built once for their parameters: cells come by the
    // hundred thousand, their formats from a handful of columns.
    struct NumberFormatMemo {
        int decimals;
        TNumberType type;
        QString thousandSign;
        QString text;
    };
    struct DateFormatMemo {
        TDateType dateType;
        TTimeType timeType;
        TDateTimeType dateTimeType;
        QString separator;
        QString date;
        QString dateTime;
    };
    const DateFormatMemo& DateFormats() const;
    struct FontValues {
        QFont font;
        kv::Variant name;
        kv::Variant style;      // Empty: neither bold nor italic
        kv::Variant underline;
        kv::Variant strikethrough;
        kv::Variant size;       // Empty: no size to set
    };
    const FontValues& FontValuesOf(const QFont& font) const;

    mutable std::vector<kv::Variant> address_ = std::vector<kv::Variant>(2);
    mutable std::vector<kv::Variant> noArguments_;
    mutable QString numberFormat_;
    mutable std::vector<NumberFormatMemo> numberFormats_;
    mutable std::optional<DateFormatMemo> dateFormats_;
    mutable std::optional<FontValues> fontValues_;
    kv::DispatchPtr application_;
    kv::DispatchPtr workbook_;
    kv::DispatchPtr sheet_;
    // The cell selected before every format change, asked of the sheet once.
    mutable kv::DispatchPtr firstCell_;
};
