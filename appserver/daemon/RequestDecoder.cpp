/*
 * Checks and decodes request bodies in stages. checkSizeAndDepth bounds the raw bytes and the
 * nesting, parseObject requires a JSON object, countElements checks array shapes and the value
 * total, and only then does VariantCodec decode the arguments. Refusals are RequestError with 400,
 * or 413 for size.
 */
#include "appserver/daemon/RequestDecoder.h"

#include "platform/automation/VariantCodec.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace kv::server {
namespace {

using Json = nlohmann::json;

[[noreturn]] void refuse(const QString& message) { throw RequestError(400, message); }

void checkSizeAndDepth(const QByteArray& body, const RequestBounds& bounds)
{
    if (std::size_t(body.size()) > bounds.maximumBytes)
        throw RequestError(413, QStringLiteral("Request too large: %1 bytes, at most %2").arg(body.size()).arg(bounds.maximumBytes));
    if (RequestDecoder::nestingDepth(body) > bounds.maximumDepth)
        refuse(QStringLiteral("Request nested deeper than %1 levels").arg(bounds.maximumDepth));
}

Json parseObject(const QByteArray& body)
{
    // Parsing with exceptions off yields a discarded value on bad JSON, which is refused like a
    // non-object top level such as an array.
    Json parsed = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        refuse(QStringLiteral("A request is a JSON object"));
    return parsed;
}

// The element count an array value declares, checked against the items it
// carries; adds every element to `total`. Depth is already bounded by the scan.
void countElements(const Json& value, std::size_t& total, const RequestBounds& bounds)
{
    if (value.is_array()) {
        total += value.size();
        for (const Json& item : value)
            countElements(item, total, bounds);
    } else if (value.is_object()) {
        const auto array = value.find("$array");
        // Only an object whose single member is an $array object is taken as an array encoding;
        // other objects are walked as plain objects.
        if (value.size() == 1 && array != value.end() && array->is_object()) {
            const auto count = array->find("count");
            const auto items = array->find("items");
            if (count == array->end() || items == array->end() || !count->is_array() || !items->is_array())
                refuse(QStringLiteral("Malformed JSON array"));
            std::uint64_t declared = 1;
            for (const Json& extent : *count) {
                if (!extent.is_number_integer() || extent.get<std::int64_t>() < 0)
                    refuse(QStringLiteral("Malformed JSON array bounds"));
                const auto size = extent.get<std::uint64_t>();
                // The product of the extents is guarded against 64-bit overflow. For example,
                // count [2, 3] declares 6 and items must hold exactly 6, while a zero extent
                // declares 0.
                if (size != 0 && declared > std::numeric_limits<std::uint64_t>::max() / size)
                    refuse(QStringLiteral("Malformed JSON array bounds"));
                declared *= size;
            }
            if (declared != items->size())
                refuse(QStringLiteral("Malformed JSON array: it declares %1 elements and carries %2")
                           .arg(declared).arg(items->size()));
        }
        // An $array object is walked too, so its count and items arrays both add to the total:
        // {"$array":{"count":[2],"items":[1,2]}} adds 3.
        for (const auto& member : value.items())
            countElements(member.value(), total, bounds);
    }
    // Checked at every level as the walk unwinds, so a child that pushes the total over the bound
    // is refused before its siblings are counted.
    if (total > bounds.maximumElements)
        refuse(QStringLiteral("Request carries more than %1 values").arg(bounds.maximumElements));
}

QString textMember(const Json& object, const char* name)
{
    const auto found = object.find(name);
    // A missing or non-string member gives an empty string, which the callers refuse.
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

} // namespace

int RequestDecoder::nestingDepth(const QByteArray& json)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside strings are skipped, escaped quotes included: {"a":[1,"]"]} has depth 2.
    for (const char character : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                inString = false;
        } else if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return deepest;
}

DecodedCall RequestDecoder::decodeCall(const QByteArray& body, const RequestBounds& bounds)
{
    checkSizeAndDepth(body, bounds);
    const Json parsed = parseObject(body);
    DecodedCall call;
    call.kind = textMember(parsed, "kind");
    call.member = textMember(parsed, "member");
    const auto arguments = parsed.find("arguments");
    if (call.kind.isEmpty() || call.member.isEmpty() || arguments == parsed.end())
        refuse(QStringLiteral("A call names its kind, member and arguments"));
    std::size_t elements = 0;
    countElements(*arguments, elements, bounds);
    Variant packed;
    try {
        // The arguments are serialised again and handed to the codec, whose errors become 400
        // refusals.
        packed = VariantCodec::fromJson(QByteArray::fromStdString(arguments->dump()));
    } catch (const AutomationError& error) {
        refuse(error.message());
    }
    // Only an array of arguments fills the list; any other arguments value leaves it empty.
    if (packed.isArray())
        call.arguments.assign(packed.arrayElements().begin(), packed.arrayElements().end());
    return call;
}

QString RequestDecoder::decodeCreation(const QByteArray& body, const RequestBounds& bounds)
{
    checkSizeAndDepth(body, bounds);
    const QString progId = textMember(parseObject(body), "progId");
    if (progId.isEmpty())
        refuse(QStringLiteral("A creation request names its progId"));
    return progId;
}

} // namespace kv::server
