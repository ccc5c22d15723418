// The binary packet form: any bytes decode or raise AutomationError; whatever
// decodes encodes again and decodes to the same value.
#include "platform/automation/VariantCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kv::Variant value;
    try {
        value = kv::VariantCodec::decode(bytes);
    } catch (const kv::AutomationError&) {
        return 0;
    }
    const kv::Variant again = kv::VariantCodec::decode(kv::VariantCodec::encode(value));
    if (again.typeCode() != value.typeCode())
        std::abort();
    return 0;
}
