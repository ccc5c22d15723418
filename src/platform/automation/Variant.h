// Variant: the automation value that crosses every boundary of the system
// (controller parameters, the session array, server requests and answers).
//
// It keeps the automation semantics the framework relies on: Empty (never
// assigned) and Null are different values; scalars are booleans, 32- and 64-bit
// integers, doubles, strings and dates; a dispatch object has type code 9; arrays
// have one or two dimensions, each with its own lower bound, and a
// two-dimensional array is indexed row first. Arrays are values: copying a
// Variant copies the array (the copy is shared until one side writes).
//
// Conversions follow the automation rules: Empty reads as 0, "" or false; Null
// and anything that cannot be read as the asked type raise AutomationError with a
// message naming both types. A Variant holds no heap memory for numbers, so large
// arrays of numbers stay cheap.
#pragma once

#include "platform/automation/AutomationError.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

namespace kv {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;
class Variant;

// Type codes as automation numbers them; the array flag is added to an element code.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Int32 = 3,
    Double = 5,
    Date = 7,
    String = 8,
    Dispatch = 9,
    Bool = 11,
    Variant = 12,
    Int64 = 20,
};
constexpr int VarArrayFlag = 0x2000;

// Storage of an array: row-major elements, one or two dimensions.
struct VariantArray {
    int dimensions = 1;
    int lowBound[2] = {0, 0};
    int count[2] = {0, 1};
    std::vector<Variant> elements;
};

struct NullValue {
    bool operator==(const NullValue&) const = default;
};

class Variant {
public:
    Variant() = default;                       // Empty
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(std::int32_t(value)) {}
    Variant(std::int64_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(const QString& value) : value_(value) {}
    Variant(const char* utf8) : value_(QString::fromUtf8(utf8)) {}
    Variant(const QDateTime& value) : value_(value) {}
    Variant(DispatchPtr object) : value_(std::move(object)) {}

    static Variant null();
    // VarArrayCreate([low, high], varVariant)
    static Variant createArray(int lowBound, int highBound);
    // VarArrayCreate([rowLow, rowHigh, columnLow, columnHigh], varVariant)
    static Variant createArray2D(int rowLow, int rowHigh, int columnLow, int columnHigh);
    // VarArrayOf([...]): a one-dimensional array with lower bound 0
    static Variant arrayOf(std::initializer_list<Variant> elements);
    static Variant arrayOf(const std::vector<Variant>& elements);

    VarType type() const;       // element type code; arrays report VarType::Variant
    int typeCode() const;       // type() plus VarArrayFlag for arrays
    QString typeName() const;   // "Empty", "Null", "Integer", "String", "Array" ...

    bool isEmpty() const;
    bool isNull() const;
    bool isEmptyOrNull() const
    {
        return std::holds_alternative<std::monostate>(value_) || std::holds_alternative<NullValue>(value_);
    }
    bool isArray() const;
    bool isDispatch() const;
    bool isString() const;
    bool isNumeric() const;     // Int32, Int64, Double or Bool
    // The text a String holds, read in place; null for every other type. For
    // loops over many cells, where a copy per cell would show.
    const QString* stringValue() const { return std::get_if<QString>(&value_); }

    // Conversions; each throws AutomationError when the value cannot be read so.
    QString toString() const;
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;
    QDateTime toDateTime() const;
    DispatchPtr toDispatch() const;

    // Arrays. Indexes are in the array's own bounds; out of range throws.
    int dimensionCount() const;                 // 0 for a scalar
    int lowBound(int dimension = 1) const;
    int highBound(int dimension = 1) const;
    int elementCount() const;                   // all elements of the array
    const Variant& at(int index) const;
    Variant& at(int index);
    const Variant& at(int row, int column) const;
    Variant& at(int row, int column);
    const Variant& operator[](int index) const { return at(index); }
    Variant& operator[](int index) { return at(index); }
    // Row-major storage of the array, for bulk readers (data packets).
    const std::vector<Variant>& arrayElements() const;
    // Changes the high bound of dimension 1 of a one-dimensional array, keeping elements.
    void redimension(int highBound);

    // Late-bound calls on a dispatch value (the WorkCenter.Method(...) idiom).
    Variant call(const QString& method, std::vector<Variant> arguments = {}) const;
    Variant property(const QString& name) const;
    void setProperty(const QString& name, const Variant& value) const;

    // Automation equality: same type class and same value; arrays element by element.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    using ArrayPtr = std::shared_ptr<VariantArray>;
    using Storage = std::variant<std::monostate, NullValue, bool, std::int32_t, std::int64_t, double,
                                 QString, QDateTime, DispatchPtr, ArrayPtr>;

    [[noreturn]] void failConversion(const char* target) const;
    double toDoubleFor(const char* target) const;
    const VariantArray& array() const;
    VariantArray& mutableArray();
    int flatIndex(int index) const;
    int flatIndex(int row, int column) const;

    Storage value_;
};

} // namespace kv
