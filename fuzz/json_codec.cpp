// The JSON form of values and the conversions a server object applies to the
// arguments it receives (text, numbers, booleans, dates, array bounds).
#include "platform/automation/VariantCodec.h"

#include <cstddef>
#include <cstdint>

namespace {

void convert(const kv::Variant& value, int depth)
{
    if (value.isArray()) {
        if (depth > 40)
            return;
        for (const kv::Variant& element : value.arrayElements())
            convert(element, depth + 1);
        return;
    }
    try {
        (void)value.toString();
        (void)value.toDouble();
        (void)value.toInt();
        (void)value.toInt64();
        (void)value.toBool();
        (void)value.isEmptyOrNull();
    } catch (const kv::AutomationError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const kv::Variant value = kv::VariantCodec::fromJson(json);
        convert(value, 0);
        (void)kv::VariantCodec::toJson(value);
    } catch (const kv::AutomationError&) {
    }
    return 0;
}
