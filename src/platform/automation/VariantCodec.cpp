/*
 * Converts Variants to and from two wire forms. One is JSON text, with single-key objects marking
 * the types JSON lacks; the other is a binary packet made of a four-byte signature followed by one
 * tagged value. Encoding walks the value recursively, and decoding reverses it under a nesting
 * limit, checking sizes before reads and allocations and reporting the mismatches it finds as
 * AutomationError. The signature selects the binary version; version 2 also writes two-dimensional
 * arrays as column blocks through the columnar module. In the row-major array form, a string equal
 * to the cell directly above it becomes a one-byte back reference, and dispatch values are refused
 * in both forms.
 */
#include "platform/automation/VariantCodec.h"

#include "platform/automation/ColumnarTable.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace kv {
namespace {

using Json = nlohmann::json;

// The two signatures differ only in the last byte, and decode picks the version from whichever one
// leads the packet.
constexpr char signature[4] = {'K', 'V', 'B', '1'};
constexpr char columnsSignature[4] = {'K', 'V', 'B', '2'};
// The deepest nesting the decoders accept, counted from 0 at the top value; each array level adds
// one, so recursion stays bounded.
constexpr int maximumDepth = 32;

// Scalar tags reuse the VarType codes, while the array, column-block and back-reference tags lie
// outside them. Every encoded value starts with one tag byte.
enum Tag : std::uint8_t {
    TagEmpty = 0,
    TagNull = 1,
    TagInt32 = 3,
    TagDouble = 5,
    TagDate = 7,
    TagString = 8,
    TagBool = 11,
    TagInt64 = 20,
    TagArray = 0x20,
    TagColumns = 0x21,      // version 2: a table as column blocks (ColumnarTable)
    TagSameAsAbove = 0x7e,
};

[[noreturn]] void refuseDispatch()
{
    throw AutomationError(QStringLiteral("A dispatch object cannot be sent to another process"));
}

[[noreturn]] void malformed(const char* what)
{
    throw AutomationError(QStringLiteral("Malformed %1").arg(QLatin1String(what)));
}

// ---- JSON ----------------------------------------------------------------

Json arrayToJson(const Variant& value);

Json toJsonValue(const Variant& value)
{
    if (value.isArray())
        return arrayToJson(value);
    switch (value.type()) {
    // Empty becomes {"$empty":1} and Null becomes JSON null, keeping the two apart on the way
    // back.
    case VarType::Empty: return Json{{"$empty", 1}};
    case VarType::Null: return nullptr;
    case VarType::Bool: return value.toBool();
    case VarType::Int32: return value.toInt();
    // Int64 travels as a decimal string because a plain JSON integer within the int32 range
    // decodes as Int32, so Int64 5 would otherwise come back as Int32.
    case VarType::Int64: return Json{{"$int64", std::to_string(value.toInt64())}};
    case VarType::Double: return value.toDouble();
    case VarType::Date: {
        const QDateTime moment = value.toDateTime();
        // ISO 8601 with milliseconds, which fromJsonValue reads back with the same format.
        return Json{{"$date", moment.toString(Qt::ISODateWithMs).toStdString()}};
    }
    case VarType::String: return value.toString().toStdString();
    case VarType::Dispatch: refuseDispatch();
    default: break;
    }
    malformed("value for JSON");
}

Json arrayToJson(const Variant& value)
{
    Json items = Json::array();
    for (const Variant& element : value.arrayElements())
        items.push_back(toJsonValue(element));
    // A one-dimensional array with lower bound 0 becomes a plain JSON array, the same shape a JSON
    // array decodes to. Any other shape is wrapped: bounds 1..3 become
    // {"$array":{"low":[1],"count":[3],"items":[...]}}, with items in row-major order.
    if (value.dimensionCount() == 1 && value.lowBound() == 0)
        return items;
    Json low = Json::array();
    Json count = Json::array();
    for (int dimension = 1; dimension <= value.dimensionCount(); ++dimension) {
        low.push_back(value.lowBound(dimension));
        count.push_back(value.highBound(dimension) - value.lowBound(dimension) + 1);
    }
    return Json{{"$array", {{"low", low}, {"count", count}, {"items", items}}}};
}

Variant fromJsonValue(const Json& json, int depth);

Variant arrayFromJson(const Json& items, const Json& low, const Json& count, int depth)
{
    if (!items.is_array() || !low.is_array() || !count.is_array() || low.size() != count.size()
        || low.empty() || low.size() > 2)
        malformed("JSON array");
    // The lower bound minus one and the upper bound must both fit an int.
    for (std::size_t dimension = 0; dimension < low.size(); ++dimension) {
        // Unsigned values are range-checked before get<std::int64_t>, which would otherwise wrap
        // numbers above INT64_MAX.
        if (!low[dimension].is_number_integer() || !count[dimension].is_number_integer()
            || (low[dimension].is_number_unsigned() && low[dimension].get<std::uint64_t>() > INT32_MAX)
            || (count[dimension].is_number_unsigned() && count[dimension].get<std::uint64_t>() > INT32_MAX))
            malformed("JSON array bounds");
        const std::int64_t first = low[dimension].get<std::int64_t>();
        const std::int64_t extent = count[dimension].get<std::int64_t>();
        // first + extent must not exceed INT32_MAX, so that the high bound first + extent - 1
        // fits; low 2147483000 with count 1000 is refused.
        if (extent < 0 || extent > INT32_MAX || first <= INT32_MIN || first > std::int64_t(INT32_MAX) - extent)
            malformed("JSON array bounds");
    }
    Variant result;
    std::size_t expected = 0;
    if (low.size() == 1) {
        const int first = low[0].get<int>();
        result = Variant::createArray(first, first + count[0].get<int>() - 1);
        expected = count[0].get<std::size_t>();
    } else {
        const int rowLow = low[0].get<int>();
        const int columnLow = low[1].get<int>();
        const int rows = count[0].get<int>();
        const int columns = count[1].get<int>();
        result = Variant::createArray2D(rowLow, rowLow + rows - 1, columnLow, columnLow + columns - 1);
        expected = std::size_t(rows) * std::size_t(columns);
    }
    // The flat item list must match the product of the counts exactly, so counts [2, 3] need 6
    // items.
    if (items.size() != expected)
        malformed("JSON array items");
    if (expected == 0)
        return result;
    // The elements are contiguous in the vector, so a pointer to the first element reached through
    // at() walks them all in row-major order. result holds the only reference, so at() makes no
    // copy.
    Variant* target = low.size() == 1 ? &result.at(low[0].get<int>()) : &result.at(low[0].get<int>(), low[1].get<int>());
    for (std::size_t index = 0; index < expected; ++index)
        target[index] = fromJsonValue(items[index], depth + 1);
    return result;
}

Variant fromJsonValue(const Json& json, int depth)
{
    if (depth > maximumDepth)
        malformed("JSON nesting");
    switch (json.type()) {
    case Json::value_t::null: return Variant::null();
    case Json::value_t::boolean: return Variant(json.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // Unsigned values above INT64_MAX are refused. Integers in the int32 range become Int32
        // and larger ones Int64, so 5 decodes as Int32 and 5000000000 as Int64.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            malformed("JSON integer");
        const std::int64_t number = json.get<std::int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX)
            return Variant(int(number));
        return Variant(number);
    }
    case Json::value_t::number_float: return Variant(json.get<double>());
    case Json::value_t::string: return Variant(QString::fromStdString(json.get<std::string>()));
    case Json::value_t::array: {
        // A plain JSON array decodes as a one-dimensional array with lower bound 0 and a count
        // equal to its length.
        const Json count = Json::array({json.size()});
        return arrayFromJson(json, Json::array({0}), count, depth);
    }
    case Json::value_t::object: {
        // Each marker object must carry exactly its one key; any other object, including one with
        // extra keys, falls to the error at the end.
        if (json.size() == 1 && json.contains("$empty"))
            return Variant();
        if (json.size() == 1 && json.contains("$int64") && json["$int64"].is_string()) {
            bool ok = false;
            // Text that is not a whole number within the int64 range fails toLongLong and throws.
            const qint64 number = QString::fromStdString(json["$int64"].get<std::string>()).toLongLong(&ok);
            if (!ok)
                malformed("JSON 64-bit integer");
            return Variant(std::int64_t(number));
        }
        if (json.size() == 1 && json.contains("$date") && json["$date"].is_string()) {
            const QDateTime moment = QDateTime::fromString(QString::fromStdString(json["$date"].get<std::string>()),
                                                           Qt::ISODateWithMs);
            if (!moment.isValid())
                malformed("JSON date");
            return Variant(moment);
        }
        if (json.size() == 1 && json.contains("$array") && json["$array"].is_object()) {
            const Json& array = json["$array"];
            if (!array.contains("items") || !array.contains("low") || !array.contains("count"))
                malformed("JSON array");
            return arrayFromJson(array["items"], array["low"], array["count"], depth);
        }
        break;
    }
    default: break;
    }
    malformed("JSON value");
}

// ---- binary --------------------------------------------------------------

class Writer {
public:
    // Writes into a caller-owned buffer; columns selects the version 2 table form for every
    // two-dimensional array, nested ones included.
    Writer(QByteArray& out, bool columns) : out_(out), columns_(columns) {}
    // Values are appended as their in-memory bytes, so the packet uses the writer's native byte
    // order, and Reader::get copies them back the same way.
    template <typename T>
    void put(T value) { out_.append(reinterpret_cast<const char*>(&value), sizeof(T)); }
    void putBytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), qsizetype(size)); }

    void value(const Variant& item, const Variant* above);

private:
    void arrayBounds(const Variant& item);

    QByteArray& out_;
    bool columns_;
};

void Writer::arrayBounds(const Variant& item)
{
    // Each dimension is written as its lower bound and its element count, both int32; the reader
    // rebuilds the high bound as low + count - 1.
    for (int dimension = 1; dimension <= item.dimensionCount(); ++dimension) {
        put(std::int32_t(item.lowBound(dimension)));
        put(std::int32_t(item.highBound(dimension) - item.lowBound(dimension) + 1));
    }
}

void Writer::value(const Variant& item, const Variant* above)
{
    // Version 2 tables carry no dimension byte, since TagColumns always means two. Cells handed to
    // the callback are encoded by this same method with no cell above, so they never become back
    // references here.
    if (item.isArray() && columns_ && item.dimensionCount() == 2) {
        put(std::uint8_t(TagColumns));
        arrayBounds(item);
        columnar::write(out_, item.arrayElements().data(), std::size_t(item.highBound(1) - item.lowBound(1) + 1),
                        std::size_t(item.highBound(2) - item.lowBound(2) + 1),
                        [this](const Variant& cell) { value(cell, nullptr); });
        return;
    }
    if (item.isArray()) {
        put(std::uint8_t(TagArray));
        const int dimensions = item.dimensionCount();
        put(std::uint8_t(dimensions));
        arrayBounds(item);
        const std::vector<Variant>& elements = item.arrayElements();
        const std::size_t rowLength = dimensions == 2 ? std::size_t(item.highBound(2) - item.lowBound(2) + 1) : 0;
        for (std::size_t index = 0; index < elements.size(); ++index) {
            // For two dimensions, the cell one row up is rowLength elements back: with 3 columns,
            // index 4 is compared with index 1. First-row cells and the cells of one-dimensional
            // arrays have none.
            const Variant* cellAbove = rowLength && index >= rowLength ? &elements[index - rowLength] : nullptr;
            value(elements[index], cellAbove);
        }
        return;
    }
    switch (item.type()) {
    case VarType::Empty: put(std::uint8_t(TagEmpty)); return;
    case VarType::Null: put(std::uint8_t(TagNull)); return;
    case VarType::Bool: put(std::uint8_t(TagBool)); put(std::uint8_t(item.toBool() ? 1 : 0)); return;
    case VarType::Int32: put(std::uint8_t(TagInt32)); put(std::int32_t(item.toInt())); return;
    case VarType::Int64: put(std::uint8_t(TagInt64)); put(std::int64_t(item.toInt64())); return;
    case VarType::Double: put(std::uint8_t(TagDouble)); put(item.toDouble()); return;
    case VarType::Date: {
        const QDateTime moment = item.toDateTime();
        put(std::uint8_t(TagDate));
        // Dates travel as milliseconds since the Unix epoch plus a flag that is set only for
        // Qt::UTC. The reader rebuilds either UTC or local time from these, so any other time spec
        // comes back as local time.
        put(std::int64_t(moment.toMSecsSinceEpoch()));
        put(std::uint8_t(moment.timeSpec() == Qt::UTC ? 1 : 0));
        return;
    }
    case VarType::String: {
        const QString& text = *item.stringValue();
        const QString* textAbove = above ? above->stringValue() : nullptr;
        // A string equal to the string directly above it becomes the one-byte TagSameAsAbove,
        // which shrinks tables with repeated text.
        if (textAbove && *textAbove == text) {
            put(std::uint8_t(TagSameAsAbove));
            return;
        }
        put(std::uint8_t(TagString));
        // The length counts UTF-16 code units and is followed by the raw QChar data, two bytes
        // each.
        put(std::uint32_t(text.size()));
        putBytes(text.constData(), std::size_t(text.size()) * sizeof(QChar));
        return;
    }
    case VarType::Dispatch: refuseDispatch();
    default: malformed("value to encode");
    }
}

class Reader {
public:
    // Reads a packet body in place without copying it; position_ advances as each value is
    // consumed.
    Reader(const char* data, std::size_t size, bool columns) : data_(data), size_(size), columns_(columns) {}
    template <typename T>
    T get()
    {
        T value;
        need(sizeof(T));
        // memcpy rather than a pointer cast, because values sit at arbitrary byte offsets in the
        // packet.
        std::memcpy(&value, data_ + position_, sizeof(T));
        position_ += sizeof(T);
        return value;
    }
    void need(std::size_t bytes) const
    {
        // Comparing against the remaining bytes, rather than computing position_ + bytes, keeps a
        // huge length from a corrupt packet from overflowing the sum.
        if (bytes > size_ - position_)
            malformed("binary packet: it ends early");
    }
    bool atEnd() const { return position_ == size_; }
    Variant value(int depth, const Variant* above);

private:
    Variant table(int depth);

    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool columns_;
};

Variant Reader::table(int depth)
{
    std::int32_t low[2];
    std::int32_t count[2];
    for (int dimension = 0; dimension < 2; ++dimension) {
        low[dimension] = get<std::int32_t>();
        count[dimension] = get<std::int32_t>();
        // The same bound rules as the array case: a negative count, INT32_MIN as the low bound, or
        // low + count beyond INT32_MAX is refused.
        if (count[dimension] < 0 || low[dimension] == INT32_MIN || low[dimension] > INT32_MAX - count[dimension])
            malformed("binary packet: array bounds");
    }
    const std::size_t rows = std::size_t(count[0]);
    const std::size_t width = std::size_t(count[1]);
    // This lets a packet that claims a huge table fail before createArray2D allocates it.
    need(rows * width); // every cell takes at least one byte in any column block
    Variant result = Variant::createArray2D(low[0], low[0] + count[0] - 1, low[1], low[1] + count[1] - 1);
    if (rows == 0 || width == 0)
        return result;
    // The cells are read into the contiguous storage starting at the first element; the callback
    // reads one nested value at depth + 1 with no cell above.
    columnar::read(data_, size_, position_, &result.at(low[0], low[1]), rows, width,
                   [this, depth] { return value(depth + 1, nullptr); });
    return result;
}

Variant Reader::value(int depth, const Variant* above)
{
    if (depth > maximumDepth)
        malformed("binary packet: nested too deep");
    const auto tag = get<std::uint8_t>();
    switch (tag) {
    case TagEmpty: return Variant();
    case TagNull: return Variant::null();
    case TagBool: return Variant(get<std::uint8_t>() != 0);
    case TagInt32: return Variant(int(get<std::int32_t>()));
    case TagInt64: return Variant(std::int64_t(get<std::int64_t>()));
    case TagDouble: return Variant(get<double>());
    case TagDate: {
        const auto milliseconds = get<std::int64_t>();
        const bool utc = get<std::uint8_t>() != 0;
        return Variant(QDateTime::fromMSecsSinceEpoch(milliseconds, utc ? Qt::UTC : Qt::LocalTime));
    }
    case TagString: {
        const auto length = get<std::uint32_t>();
        // The length is checked against the remaining bytes before the QString is built, and
        // QString copies the characters, so the result does not point into the packet.
        need(std::size_t(length) * sizeof(QChar));
        QString text(reinterpret_cast<const QChar*>(data_ + position_), qsizetype(length));
        position_ += std::size_t(length) * sizeof(QChar);
        return Variant(text);
    }
    // The string is copied from the decoded cell one row up; cells are filled in order, so that
    // cell is already set. A back reference in the first row, inside a one-dimensional array or at
    // the top level is refused.
    case TagSameAsAbove:
        if (!above || above->type() != VarType::String)
            malformed("binary packet: a back reference without a string above");
        return *above;
    // Column blocks are accepted only under the version 2 signature; in a version 1 packet this
    // tag falls to the unknown-tag error.
    case TagColumns:
        if (!columns_)
            break;
        return table(depth);
    case TagArray: {
        const auto dimensions = get<std::uint8_t>();
        if (dimensions != 1 && dimensions != 2)
            malformed("binary packet: array dimensions");
        std::int32_t low[2] = {0, 0};
        // A one-dimensional array keeps count[1] at 1, so the element product below is simply
        // count[0].
        std::int32_t count[2] = {0, 1};
        for (int dimension = 0; dimension < dimensions; ++dimension) {
            low[dimension] = get<std::int32_t>();
            count[dimension] = get<std::int32_t>();
            if (count[dimension] < 0 || low[dimension] == INT32_MIN || low[dimension] > INT32_MAX - count[dimension])
                malformed("binary packet: array bounds");
        }
        const std::size_t elements = std::size_t(count[0]) * std::size_t(count[1]);
        need(elements); // every element takes at least one byte
        Variant result = dimensions == 1
            ? Variant::createArray(low[0], low[0] + count[0] - 1)
            : Variant::createArray2D(low[0], low[0] + count[0] - 1, low[1], low[1] + count[1] - 1);
        if (elements == 0)
            return result;
        Variant* target = dimensions == 1 ? &result.at(low[0]) : &result.at(low[0], low[1]);
        const std::size_t rowLength = dimensions == 2 ? std::size_t(count[1]) : 0;
        for (std::size_t index = 0; index < elements; ++index) {
            // Each element is read with the already decoded cell one row up, mirroring the writer,
            // so back references resolve.
            const Variant* cellAbove = rowLength && index >= rowLength ? &target[index - rowLength] : nullptr;
            target[index] = value(depth + 1, cellAbove);
        }
        return result;
    }
    default: break;
    }
    malformed("binary packet: unknown value tag");
}

} // namespace

QByteArray VariantCodec::toJson(const Variant& value)
{
    return QByteArray::fromStdString(toJsonValue(value).dump());
}

Variant VariantCodec::fromJson(const QByteArray& json)
{
    // Parsing with exceptions turned off makes bad JSON a discarded value, which is reported as
    // AutomationError instead of as a library exception.
    const Json parsed = Json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (parsed.is_discarded())
        malformed("JSON text");
    return fromJsonValue(parsed, 0);
}

QByteArray VariantCodec::encode(const Variant& value, Version version)
{
    const bool columns = version == Version::Columns;
    QByteArray out;
    // The reservation is only a capacity estimate from weight: 64 bytes plus 4 per value for
    // version 2 or 12 otherwise. The buffer still grows if the packet turns out larger.
    out.reserve(qsizetype(64 + weight(value) * (columns ? 4 : 12)));
    out.append(columns ? columnsSignature : signature, sizeof(signature));
    Writer(out, columns).value(value, nullptr);
    return out;
}

Variant VariantCodec::decode(const QByteArray& bytes)
{
    if (!isBinary(bytes))
        malformed("binary packet: no signature");
    // isBinary accepted one of the two signatures, so any packet that is not version 2 is version
    // 1.
    const bool columns = std::memcmp(bytes.constData(), columnsSignature, sizeof(columnsSignature)) == 0;
    Reader reader(bytes.constData() + sizeof(signature), std::size_t(bytes.size()) - sizeof(signature), columns);
    Variant result = reader.value(0, nullptr);
    // The packet must hold exactly one value, so leftover bytes are refused.
    if (!reader.atEnd())
        malformed("binary packet: bytes after the value");
    return result;
}

bool VariantCodec::isBinary(const QByteArray& bytes)
{
    return bytes.size() >= qsizetype(sizeof(signature))
        && (std::memcmp(bytes.constData(), signature, sizeof(signature)) == 0
            || std::memcmp(bytes.constData(), columnsSignature, sizeof(columnsSignature)) == 0);
}

std::size_t VariantCodec::weight(const Variant& value)
{
    if (!value.isArray())
        return 1;
    // A table is weighed by its cells, unread: walking a packet's million cells
    // only to choose its form would cost more than the choice saves.
    if (value.dimensionCount() == 2)
        return std::size_t(value.elementCount());
    // A one-dimensional array sums its elements and descends into nested arrays: [1, [a, b, c]]
    // weighs 1 + 3 = 4.
    std::size_t total = 0;
    for (const Variant& element : value.arrayElements())
        total += element.isArray() ? weight(element) : 1;
    return total;
}

} // namespace kv
