/*
 * Drives a spreadsheet application over automation: Connect creates the application object,
 * NewBook adds a one-sheet workbook and keeps its active sheet, and the Write methods fetch one
 * cell at a time from that sheet, optionally set its number format and font, and then set its
 * value. Each public operation that talks to the application runs inside Guarded, which passes an
 * AutomationError on or swallows it according to ExceptRaise. Format texts and font values are
 * cached in mutable members and rebuilt only when their inputs change, because a few formats and
 * one font repeat across many cells. Disconnect releases the sheet, workbook and application
 * together before asking the application to quit.
 */
#include "output/TOLEExcel.h"

#include "platform/automation/ClassFactory.h"

#include <QFont>

using kv::AutomationError;
using kv::DispatchPtr;
using kv::Variant;

namespace {

// Member names are built once and reused for every cell, so no string is constructed per call.
const QString CellsMember = QStringLiteral("Cells");
const QString SelectMember = QStringLiteral("Select");
const QString ValueMember = QStringLiteral("Value");
const QString NumberFormatMember = QStringLiteral("NumberFormatLocal");
const QString FontMember = QStringLiteral("Font");
// The text format is set before the value in WriteText, so the application keeps the value as
// typed instead of converting it.
const QString TextFormat = QStringLiteral("@");
const QString IntegerFormat = QStringLiteral("0_ ");

constexpr int UnderlineSingle = 2;
constexpr int UnderlineNone = -4142;
constexpr int AutomationTrue = -1;
constexpr int AutomationFalse = 0;

// The font style text, or empty when the font is neither bold nor italic.
QString fontStyleOf(const QFont& font)
{
    if (font.bold() && font.italic())
        return QStringLiteral("Bold Italic");
    if (font.bold())
        return QStringLiteral("Bold");
    return font.italic() ? QStringLiteral("Italic") : QString();
}

// Returns 0 when the font has neither a point size nor a pixel size; FontValuesOf then leaves the
// size empty, and ApplyFont sets no size. For example, pixel size 16 gives 12 points.
double pointSizeOf(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A font sized in pixels: 96 pixels make 72 points.
    return font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 0.0;
}

} // namespace

TOLEExcel::TOLEExcel(QObject* owner)
    : QObject(owner)
{
}

TOLEExcel::~TOLEExcel()
{
    // Connect(false) rethrows while ExceptRaise is on, so the error is caught here. DropObjects
    // still runs afterwards and releases whatever is held.
    try {
        Connect(false);
    } catch (const AutomationError&) {
        // A spreadsheet application that fails to quit must not take the form down with it.
    }
    DropObjects();
}

template <typename Operation>
void TOLEExcel::Guarded(Operation&& operation)
{
    // Only AutomationError is filtered; any other exception thrown by the operation always reaches
    // the caller.
    try {
        operation();
    } catch (const AutomationError&) {
        if (ExceptRaise)
            throw;
    }
}

void TOLEExcel::SetDecimals(int decimals)
{
    // Clamps the value: -3 becomes 0 and 70000 becomes 65535. An unchanged value keeps the cached
    // format text.
    const int bounded = qBound(0, decimals, 0xFFFF);
    if (bounded == decimals_)
        return;
    decimals_ = bounded;
    // Clears only the current text; NumberFormat looks it up again in the memo list or builds it.
    InvalidateNumberFormat();
}

void TOLEExcel::SetDecimalSeparator(const QString& separator)
{
    decimalSeparator_ = separator.left(1);
}

void TOLEExcel::SetThousandSign(const QString& sign)
{
    if (sign == thousandSign_)
        return;
    thousandSign_ = sign;
    InvalidateNumberFormat();
}

void TOLEExcel::SetNumberType(TNumberType type)
{
    numberType_ = type;
    InvalidateNumberFormat();
}

// Connecting while already connected does nothing and fires no callback. If CreateOleObject
// throws, AfterConnect is skipped and application_ stays empty.
void TOLEExcel::Connect(bool on)
{
    Guarded([&] {
        if (on) {
            if (application_)
                return;
            if (BeforeConnect)
                BeforeConnect(*this);
            application_ = kv::CreateOleObject(QLatin1String(ApplicationProgId));
            if (AfterConnect)
                AfterConnect(*this);
            return;
        }
        Disconnect();
    });
}

void TOLEExcel::Disconnect()
{
    if (!application_)
        return;
    // The objects go even when Quit fails: the next Connect starts afresh.
    const DispatchPtr application = application_;
    const bool hadBook = workbook_ != nullptr;
    DropObjects();
    // OnCloseBook fires only if NewBook had produced a workbook; by then Workbook() and Sheet()
    // are already empty.
    if (hadBook && OnCloseBook)
        OnCloseBook(*this);
    // With AutoCloseExcel off, the references are still dropped but the application keeps running.
    if (AutoCloseExcel) {
        std::vector<Variant> none;
        application->invoke(QStringLiteral("Quit"), none);
    }
}

void TOLEExcel::DropObjects()
{
    firstCell_.reset();
    sheet_.reset();
    workbook_.reset();
    application_.reset();
}

void TOLEExcel::SetVisible(bool on)
{
    if (!application_)
        return;
    Guarded([&] {
        visible_ = on;
        application_->setProperty(QStringLiteral("Visible"), Variant(on ? AutomationTrue : AutomationFalse));
    });
}

void TOLEExcel::NewBook()
{
    if (!application_)
        return;
    Guarded([&] {
        // Asking for one sheet per new workbook makes the active sheet taken below the only one.
        application_->setProperty(QStringLiteral("SheetsInNewWorkbook"), Variant(1));
        const DispatchPtr workbooks = application_->getProperty(QStringLiteral("WorkBooks")).toDispatch();
        std::vector<Variant> none;
        workbook_ = workbooks->invoke(QStringLiteral("Add"), none).toDispatch();
        // The cached first cell belongs to the previous sheet, so it is dropped before the new
        // sheet is taken.
        firstCell_.reset();
        sheet_ = workbook_->getProperty(QStringLiteral("ActiveSheet")).toDispatch();
        if (OnOpenBook)
            OnOpenBook(*this);
    });
}

void TOLEExcel::SaveAs(const QString& fileName)
{
    if (!workbook_)
        return;
    Guarded([&] {
        std::vector<Variant> arguments{Variant(fileName)};
        workbook_->invoke(QStringLiteral("SaveAs"), arguments);
    });
}

void TOLEExcel::SetSheetName(const QString& name)
{
    if (!sheet_)
        return;
    Guarded([&] { sheet_->setProperty(QStringLiteral("Name"), Variant(name)); });
}

// Callers check sheet_ before calling. The argument vector is reused for every cell, so no vector
// is allocated per call. For example, (3, 2) asks Cells(3, 2) of the sheet.
DispatchPtr TOLEExcel::Cell(int row, int column) const
{
    address_.resize(2);
    address_[0] = Variant(row);
    address_[1] = Variant(column);
    return sheet_->invoke(CellsMember, address_).toDispatch();
}

void TOLEExcel::SelectCell(int row, int column)
{
    if (!sheet_)
        return;
    Guarded([&] {
        noArguments_.clear();
        // Only cell (1, 1) is cached because SetCellFormat selects it before every format change;
        // any other cell is fetched on each call.
        if (row != 1 || column != 1) {
            Cell(row, column)->invoke(SelectMember, noArguments_);
            return;
        }
        if (!firstCell_)
            firstCell_ = Cell(1, 1);
        firstCell_->invoke(SelectMember, noArguments_);
    });
}

// The selection goes to the first cell before a format changes, as the export
// has always done it; the format itself goes to the cell written.
void TOLEExcel::SetCellFormat(const DispatchPtr& cell, const QString& format)
{
    // SelectCell is itself guarded, so with ExceptRaise off a failed selection does not stop the
    // format from being set.
    SelectCell(1, 1);
    cell->setProperty(NumberFormatMember, Variant(format));
}

// The automation values of a font, worked out once per font: the same grid
// font goes to every cell of an export.
const TOLEExcel::FontValues& TOLEExcel::FontValuesOf(const QFont& font) const
{
    // Holds a single font entry and compares it with QFont equality. Alternating between two fonts
    // rebuilds the values on every call.
    if (!fontValues_ || !(fontValues_->font == font)) {
        const QString style = fontStyleOf(font);
        fontValues_ = FontValues{font,
                                 Variant(font.family()),
                                 style.isEmpty() ? Variant() : Variant(style),
                                 Variant(font.underline() ? UnderlineSingle : UnderlineNone),
                                 Variant(font.strikeOut() ? AutomationTrue : AutomationFalse),
                                 pointSizeOf(font) > 0 ? Variant(pointSizeOf(font)) : Variant()};
    }
    return *fontValues_;
}

void TOLEExcel::ApplyFont(const DispatchPtr& cell, const QFont& font, bool red) const
{
    const FontValues& values = FontValuesOf(font);
    const DispatchPtr cellFont = cell->getProperty(FontMember).toDispatch();
    // The colour is set only for red cells; other cells keep whatever colour they already have.
    if (red)
        cellFont->setProperty(QStringLiteral("color"), Variant(RedColor));
    cellFont->setProperty(QStringLiteral("Name"), values.name);
    // An empty style means neither bold nor italic, and the style is then left untouched.
    if (!values.style.isEmpty())
        cellFont->setProperty(QStringLiteral("FontStyle"), values.style);
    cellFont->setProperty(QStringLiteral("Underline"), values.underline);
    cellFont->setProperty(QStringLiteral("Strikethrough"), values.strikethrough);
    if (!values.size.isEmpty())
        cellFont->setProperty(QStringLiteral("Size"), values.size);
}

void TOLEExcel::WriteText(int row, int column, const QFont* font, bool asText, const QString& text)
{
    if (!sheet_)
        return;
    Guarded([&] {
        const DispatchPtr cell = Cell(row, column);
        // The format goes on before the value so that the value is stored as text.
        if (asText)
            SetCellFormat(cell, TextFormat);
        if (font)
            ApplyFont(cell, *font, false);
        cell->setProperty(ValueMember, Variant(text));
    });
}

void TOLEExcel::WriteInteger(int row, int column, bool setFormat, std::int64_t value)
{
    if (!sheet_)
        return;
    Guarded([&] {
        const DispatchPtr cell = Cell(row, column);
        if (setFormat)
            SetCellFormat(cell, IntegerFormat);
        cell->setProperty(ValueMember, Variant(value));
    });
}

void TOLEExcel::WriteNumber(int row, int column, const QFont* font, bool setFormat, double value)
{
    if (!sheet_)
        return;
    Guarded([&] {
        const DispatchPtr cell = Cell(row, column);
        if (setFormat)
            SetCellFormat(cell, NumberFormat());
        if (font)
            ApplyFont(cell, *font, CompareNumbers(value, 0.0) < 0);
        cell->setProperty(ValueMember, Variant(value));
    });
}

void TOLEExcel::WriteDate(int row, int column, const QFont* font, bool setFormat, const QDateTime& value)
{
    if (!sheet_)
        return;
    Guarded([&] {
        const DispatchPtr cell = Cell(row, column);
        // A midnight time, such as 00:00:00, writes the date-only format; any other time writes
        // the date-time format.
        if (setFormat)
            SetCellFormat(cell, value.time() == QTime(0, 0) ? DateFormat() : DateTimeFormat());
        if (font)
            ApplyFont(cell, *font, false);
        cell->setProperty(ValueMember, Variant(value));
    });
}

QString TOLEExcel::NumberFormat() const
{
    // The current text stays valid until a setter clears it. The memo list then avoids rebuilding
    // a text for parameters already seen, such as when decimals switch back and forth between
    // columns.
    if (!numberFormat_.isEmpty())
        return numberFormat_;
    for (const NumberFormatMemo& memo : numberFormats_)
        if (memo.decimals == decimals_ && memo.type == numberType_ && memo.thousandSign == thousandSign_)
            return numberFormat_ = memo.text;
    numberFormat_ = kv::numberFormatText(decimals_, thousandSign_, numberType_);
    numberFormats_.push_back({decimals_, numberType_, thousandSign_, numberFormat_});
    return numberFormat_;
}

const TOLEExcel::DateFormatMemo& TOLEExcel::DateFormats() const
{
    // The date settings are plain public fields with no setter to invalidate the cache, so every
    // lookup compares all four fields against the memo.
    if (!dateFormats_ || dateFormats_->dateType != DateType || dateFormats_->timeType != TimeType
        || dateFormats_->dateTimeType != DateTimeType || dateFormats_->separator != DateSeparator)
        dateFormats_ = DateFormatMemo{DateType, TimeType, DateTimeType, DateSeparator,
                                      kv::dateFormatText(DateType, DateSeparator),
                                      kv::dateTimeFormatText(DateTimeType, DateType, DateSeparator, TimeType)};
    return *dateFormats_;
}

QString TOLEExcel::DateFormat() const
{
    return DateFormats().date;
}

QString TOLEExcel::TimeFormat() const
{
    // Not cached: it is rebuilt on every call.
    return kv::timeFormatText(TimeType);
}

QString TOLEExcel::DateTimeFormat() const
{
    return DateFormats().dateTime;
}

int TOLEExcel::CompareNumbers(double left, double right)
{
    const double difference = left - right;
    // The bounds are open: a difference of 5e-9 gives 0, while 2e-8 gives 1 and -2e-8 gives -1.
    if (difference > -Tolerance && difference < Tolerance)
        return 0;
    return difference < 0 ? -1 : 1;
}
