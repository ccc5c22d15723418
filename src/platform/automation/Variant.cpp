#include "platform/automation/Variant.h"

#include "platform/automation/Dispatch.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

// Merges several lambdas into one visitor, so std::visit picks the lambda whose parameter matches
// the held alternative; the deduction guide below lets Overloaded{...} be written without template
// arguments.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Automation's day zero: 1899-12-30. Dates convert to doubles as days since then.
const QDateTime& dayZero()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// Converts a moment to fractional days from day zero: noon two days after day zero is 216000000
// ms, and dividing by 86400000 gives 2.5.
double dateToDouble(const QDateTime& value)
{
    return double(dayZero().msecsTo(value)) / 86400000.0;
}

// The inverse of dateToDouble. The day count is rounded to a whole number of milliseconds before
// it is added, so 2.5 gives exactly 216000000 ms after day zero.
QDateTime doubleToDate(double days)
{
    return dayZero().addMSecs(std::llround(days * 86400000.0));
}

std::int64_t checkedRound(double value, double low, double high, const Variant& source, const char* target)
{
    if (!std::isfinite(value) || value < low || value > high)
        throw AutomationError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                  .arg(source.typeName(), QString::fromLatin1(target)));
    // Automation rounds half to even when it narrows a double.
    return std::int64_t(std::nearbyint(value));
}

} // namespace

// Null is its own alternative, NullValue, which is distinct from the default-constructed Empty, so
// isNull and isEmpty never both hold.
Variant Variant::null()
{
    Variant result;
    result.value_ = NullValue{};
    return result;
}

Variant Variant::createArray(int lowBound, int highBound)
{
    // A high bound one below the low bound is allowed and gives an empty array: createArray(1, 0)
    // has count 0. Anything lower throws.
    if (highBound < lowBound - 1)
        throw AutomationError(QStringLiteral("Invalid array bounds %1..%2").arg(lowBound).arg(highBound));
    // Only the first dimension is set; count[1] keeps its default of 1, which flatIndex ignores
    // for one dimension but operator== compares.
    auto array = std::make_shared<VariantArray>();
    array->dimensions = 1;
    array->lowBound[0] = lowBound;
    array->count[0] = highBound - lowBound + 1;
    array->elements.resize(std::size_t(array->count[0]));
    Variant result;
    result.value_ = std::move(array);
    return result;
}

Variant Variant::createArray2D(int rowLow, int rowHigh, int columnLow, int columnHigh)
{
    if (rowHigh < rowLow - 1 || columnHigh < columnLow - 1)
        throw AutomationError(QStringLiteral("Invalid array bounds %1..%2, %3..%4")
                                  .arg(rowLow).arg(rowHigh).arg(columnLow).arg(columnHigh));
    auto array = std::make_shared<VariantArray>();
    array->dimensions = 2;
    array->lowBound[0] = rowLow;
    array->lowBound[1] = columnLow;
    array->count[0] = rowHigh - rowLow + 1;
    array->count[1] = columnHigh - columnLow + 1;
    // Elements are stored row-major, so rows 1..2 by columns 0..2 give 6 elements, with row 2
    // starting at offset 3.
    array->elements.resize(std::size_t(array->count[0]) * std::size_t(array->count[1]));
    Variant result;
    result.value_ = std::move(array);
    return result;
}

Variant Variant::arrayOf(std::initializer_list<Variant> elements)
{
    return arrayOf(std::vector<Variant>(elements));
}

Variant Variant::arrayOf(const std::vector<Variant>& elements)
{
    // An empty vector gives createArray(0, -1), an empty array with lower bound 0.
    Variant result = createArray(0, int(elements.size()) - 1);
    // The array was just created and only result holds it, so writing through the pointer directly
    // skips the copy-on-write check.
    std::get<ArrayPtr>(result.value_)->elements = elements;
    return result;
}

VarType Variant::type() const
{
    // Arrays report VarType::Variant whatever their elements hold; typeCode adds the array flag on
    // top.
    return std::visit(Overloaded{
                          [](std::monostate) { return VarType::Empty; },
                          [](NullValue) { return VarType::Null; },
                          [](bool) { return VarType::Bool; },
                          [](std::int32_t) { return VarType::Int32; },
                          [](std::int64_t) { return VarType::Int64; },
                          [](double) { return VarType::Double; },
                          [](const QString&) { return VarType::String; },
                          [](const QDateTime&) { return VarType::Date; },
                          [](const DispatchPtr&) { return VarType::Dispatch; },
                          [](const ArrayPtr&) { return VarType::Variant; },
                      },
                      value_);
}

int Variant::typeCode() const
{
    // For an array this gives 12 + 0x2000 = 8204; a scalar's code is its VarType alone.
    return int(type()) + (isArray() ? VarArrayFlag : 0);
}

QString Variant::typeName() const
{
    // Checked before type(), because type() reports an array as Variant and the switch would then
    // name it "Variant".
    if (isArray())
        return QStringLiteral("Array");
    switch (type()) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Bool: return QStringLiteral("Boolean");
    case VarType::Int32: return QStringLiteral("Integer");
    case VarType::Int64: return QStringLiteral("Int64");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::String: return QStringLiteral("String");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::Dispatch: return QStringLiteral("Dispatch");
    case VarType::Variant: return QStringLiteral("Variant");
    }
    // Reached only for a VarType value outside the listed cases.
    return QStringLiteral("Unknown");
}

bool Variant::isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
bool Variant::isNull() const { return std::holds_alternative<NullValue>(value_); }
bool Variant::isArray() const { return std::holds_alternative<ArrayPtr>(value_); }
bool Variant::isDispatch() const { return std::holds_alternative<DispatchPtr>(value_); }
bool Variant::isString() const { return std::holds_alternative<QString>(value_); }

bool Variant::isNumeric() const
{
    const VarType code = type();
    return code == VarType::Int32 || code == VarType::Int64 || code == VarType::Double
        || code == VarType::Bool;
}

// Every conversion shares this, so failures carry one message form that names this value's type
// name and the asked type.
void Variant::failConversion(const char* target) const
{
    throw AutomationError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                              .arg(typeName(), QString::fromLatin1(target)));
}

QString Variant::toString() const
{
    // Empty reads as an empty string, while Null, dispatch objects and arrays throw. Doubles print
    // with up to 15 significant digits, so 0.1 + 0.2 prints as 0.3.
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [this](NullValue) -> QString { failConversion("String"); },
                          [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](std::int32_t value) { return QString::number(value); },
                          [](std::int64_t value) { return QString::number(value); },
                          [](double value) { return QString::number(value, 'g', 15); },
                          [](const QString& value) { return value; },
                          [](const QDateTime& value) {
                              // A date at midnight prints as the date alone; any other time adds
                              // hours, minutes and seconds in 24-hour form. Milliseconds are
                              // dropped.
                              return value.time() == QTime(0, 0)
                                  ? value.date().toString(QStringLiteral("yyyy/MM/dd"))
                                  : value.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
                          },
                          [this](const DispatchPtr&) -> QString { failConversion("String"); },
                          [this](const ArrayPtr&) -> QString { failConversion("String"); },
                      },
                      value_);
}

double Variant::toDouble() const
{
    // true becomes -1.0, Empty becomes 0.0 and a date becomes its days since day zero. The generic
    // lambda at the end catches Null, dispatch objects and arrays and throws.
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](bool value) { return value ? -1.0 : 0.0; },
                          [](std::int32_t value) { return double(value); },
                          [](std::int64_t value) { return double(value); },
                          [](double value) { return value; },
                          [this](const QString& value) {
                              bool ok = false;
                              // Surrounding whitespace is ignored, so " 12.5 " reads as 12.5; text
                              // that is not a number throws naming Double.
                              const double number = value.trimmed().toDouble(&ok);
                              if (!ok)
                                  failConversion("Double");
                              return number;
                          },
                          [](const QDateTime& value) { return dateToDouble(value); },
                          [this](const auto&) -> double { failConversion("Double"); },
                      },
                      value_);
}

double Variant::toDoubleFor(const char* target) const
{
    try {
        return toDouble();
    } catch (const AutomationError&) {
        failConversion(target);
    }
}

std::int64_t Variant::toInt64() const
{
    // Integers return directly, keeping every bit that a trip through double would lose.
    if (const auto* value = std::get_if<std::int64_t>(&value_))
        return *value;
    if (const auto* value = std::get_if<std::int32_t>(&value_))
        return *value;
    if (const auto* text = std::get_if<QString>(&value_)) {
        bool ok = false;
        // Strings are tried as whole integers first, so a long digit string such as
        // "9007199254740993" stays exact; only text that fails here, such as "2.5", takes the
        // double path.
        const qlonglong number = text->trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return checkedRound(toDoubleFor("Int64"), -9.2233720368547758e18, 9.2233720368547748e18, *this, "Int64");
}

std::int32_t Variant::toInt() const
{
    if (const auto* value = std::get_if<std::int32_t>(&value_))
        return *value;
    if (const auto* text = std::get_if<QString>(&value_)) {
        bool ok = false;
        const int number = text->trimmed().toInt(&ok);
        if (ok)
            return number;
    }
    // An Int64 is narrowed exactly through toInt64 and range-checked below, so 3000000000 held as
    // Int64 throws naming Integer. Other types round through the double path within the int32
    // range, so 1.5 gives 2.
    const std::int64_t wide = type() == VarType::Int64
        ? toInt64()
        : checkedRound(toDoubleFor("Integer"), std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), *this, "Integer");
    // checkedRound already keeps the double path in range; this check is what catches an Int64
    // outside int32.
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        failConversion("Integer");
    return std::int32_t(wide);
}

bool Variant::toBool() const
{
    if (const auto* value = std::get_if<bool>(&value_))
        return *value;
    if (const auto* text = std::get_if<QString>(&value_)) {
        // Strings match true and false in any case and with surrounding spaces, so " TRUE " gives
        // true. Other text must read as a number, "0" giving false and "-1" giving true, or it
        // throws naming Boolean.
        const QString word = text->trimmed().toLower();
        if (word == QLatin1String("true"))
            return true;
        if (word == QLatin1String("false"))
            return false;
    }
    // Any nonzero number is true, so 0.5 and -1 both give true; Empty gives false and Null throws.
    return toDoubleFor("Boolean") != 0.0;
}

QDateTime Variant::toDateTime() const
{
    if (const auto* value = std::get_if<QDateTime>(&value_))
        return *value;
    if (const auto* text = std::get_if<QString>(&value_)) {
        // The formats are tried in order on the trimmed text and the first valid parse wins; the
        // date-only forms and the compact eight-digit form give midnight.
        for (const char* format : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",
                                   "yyyyMMdd"}) {
            const QDateTime parsed = QDateTime::fromString(text->trimmed(), QString::fromLatin1(format));
            if (parsed.isValid())
                return parsed;
        }
        failConversion("Date");
    }
    // Numbers, booleans and Empty become days after day zero: 2.5 gives noon two days later, and
    // Empty gives day zero itself.
    return doubleToDate(toDouble());
}

DispatchPtr Variant::toDispatch() const
{
    if (const auto* value = std::get_if<DispatchPtr>(&value_))
        return *value;
    // Empty reads as no object and returns a null pointer; every other non-dispatch type throws.
    if (isEmpty())
        return nullptr;
    failConversion("Dispatch");
}

const VariantArray& Variant::array() const
{
    // Both array accessors throw on a scalar, so every array method below fails the same way when
    // called on one.
    const auto* array = std::get_if<ArrayPtr>(&value_);
    if (!array)
        throw AutomationError(QStringLiteral("Variant is not an array"));
    return **array;
}

VariantArray& Variant::mutableArray()
{
    auto* array = std::get_if<ArrayPtr>(&value_);
    if (!array)
        throw AutomationError(QStringLiteral("Variant is not an array"));
    // Copies of a Variant share one VariantArray. When another copy still holds it, this one takes
    // its own copy before writing, so the others keep their values. Nested arrays inside the
    // copied elements stay shared until each is written through its own Variant.
    if (array->use_count() > 1)
        *array = std::make_shared<VariantArray>(**array);   // copy on write
    return **array;
}

int Variant::dimensionCount() const { return isArray() ? array().dimensions : 0; }

int Variant::lowBound(int dimension) const
{
    const VariantArray& storage = array();
    // Dimensions count from 1; 0 or a dimension beyond the array's throws.
    if (dimension < 1 || dimension > storage.dimensions)
        throw AutomationError(QStringLiteral("Variant array has no dimension %1").arg(dimension));
    return storage.lowBound[dimension - 1];
}

int Variant::highBound(int dimension) const
{
    const VariantArray& storage = array();
    if (dimension < 1 || dimension > storage.dimensions)
        throw AutomationError(QStringLiteral("Variant array has no dimension %1").arg(dimension));
    // With low 1 and count 0, the high bound is 0, one below the low bound.
    return storage.lowBound[dimension - 1] + storage.count[dimension - 1] - 1;
}

int Variant::elementCount() const { return int(array().elements.size()); }

int Variant::flatIndex(int index) const
{
    const VariantArray& storage = array();
    if (storage.dimensions != 1)
        throw AutomationError(QStringLiteral("Variant array has %1 dimensions, one index given").arg(storage.dimensions));
    // Offsets are relative to the lower bound: for bounds 5..9, index 7 is offset 2 and index 10
    // throws.
    const int offset = index - storage.lowBound[0];
    if (offset < 0 || offset >= storage.count[0])
        throw AutomationError(QStringLiteral("Variant array index %1 out of bounds").arg(index));
    return offset;
}

int Variant::flatIndex(int row, int column) const
{
    const VariantArray& storage = array();
    if (storage.dimensions != 2)
        throw AutomationError(QStringLiteral("Variant array has %1 dimension, two indexes given").arg(storage.dimensions));
    const int rowOffset = row - storage.lowBound[0];
    const int columnOffset = column - storage.lowBound[1];
    if (rowOffset < 0 || rowOffset >= storage.count[0] || columnOffset < 0 || columnOffset >= storage.count[1])
        throw AutomationError(QStringLiteral("Variant array index [%1, %2] out of bounds").arg(row).arg(column));
    // Row-major: for rows 1..3 and columns 0..4, at(2, 3) is row offset 1 times 5 columns plus
    // column offset 3, which is 8.
    return rowOffset * storage.count[1] + columnOffset;
}

const Variant& Variant::at(int index) const { return array().elements[std::size_t(flatIndex(index))]; }

Variant& Variant::at(int index)
{
    // The offset is computed before mutableArray, which may replace the storage with a copy; the
    // copy has the same shape, so the offset stays valid.
    const int offset = flatIndex(index);
    return mutableArray().elements[std::size_t(offset)];
}

const Variant& Variant::at(int row, int column) const
{
    return array().elements[std::size_t(flatIndex(row, column))];
}

Variant& Variant::at(int row, int column)
{
    const int offset = flatIndex(row, column);
    return mutableArray().elements[std::size_t(offset)];
}

const std::vector<Variant>& Variant::arrayElements() const { return array().elements; }

void Variant::redimension(int highBound)
{
    // The copy-on-write step comes first, so a shared array is never resized under its other
    // copies. Growing adds Empty elements and shrinking drops the tail; a low bound of 1 with
    // highBound 0 leaves an empty array.
    VariantArray& storage = mutableArray();
    if (storage.dimensions != 1)
        throw AutomationError(QStringLiteral("Only a one-dimensional array can be redimensioned"));
    const int count = highBound - storage.lowBound[0] + 1;
    if (count < 0)
        throw AutomationError(QStringLiteral("Invalid array bounds %1..%2").arg(storage.lowBound[0]).arg(highBound));
    storage.count[0] = count;
    storage.elements.resize(std::size_t(count));
}

Variant Variant::call(const QString& method, std::vector<Variant> arguments) const
{
    // Empty gives a null object and the message below; any other non-dispatch value throws from
    // toDispatch itself.
    const DispatchPtr object = toDispatch();
    if (!object)
        throw AutomationError(QStringLiteral("Variant does not reference an automation object (calling %1)").arg(method));
    // arguments is this call's own copy, so anything invoke writes back into it never reaches the
    // caller.
    return object->invoke(method, arguments);
}

Variant Variant::property(const QString& name) const
{
    const DispatchPtr object = toDispatch();
    if (!object)
        throw AutomationError(QStringLiteral("Variant does not reference an automation object (reading %1)").arg(name));
    return object->getProperty(name);
}

void Variant::setProperty(const QString& name, const Variant& value) const
{
    const DispatchPtr object = toDispatch();
    if (!object)
        throw AutomationError(QStringLiteral("Variant does not reference an automation object (writing %1)").arg(name));
    object->setProperty(name, value);
}

bool Variant::operator==(const Variant& other) const
{
    // Arrays equal only arrays and are compared by shape first, then element by element with this
    // operator. Both bound pairs are compared, so a one-dimensional array's default second pair
    // takes part.
    if (isArray() || other.isArray()) {
        if (!isArray() || !other.isArray())
            return false;
        const VariantArray& left = array();
        const VariantArray& right = other.array();
        return left.dimensions == right.dimensions && left.lowBound[0] == right.lowBound[0]
            && left.lowBound[1] == right.lowBound[1] && left.count[0] == right.count[0]
            && left.count[1] == right.count[1] && left.elements == right.elements;
    }
    // Int32, Int64 and Double compare by value across types, so Int32 3 equals Double 3.0 and
    // Int64 3. Booleans are left out, so true does not equal -1.
    if (isNumeric() && other.isNumeric() && type() != VarType::Bool && other.type() != VarType::Bool) {
        if (type() == VarType::Double || other.type() == VarType::Double)
            return toDouble() == other.toDouble();
        // With no double on either side, both values are integers and are compared as int64, so no
        // precision is lost.
        return toInt64() == other.toInt64();
    }
    // Everything else needs the same alternative and an equal value: Empty equals Empty, Null
    // equals Null, strings compare by text and dispatch values compare by pointer.
    return value_ == other.value_;
}

} // namespace kv
