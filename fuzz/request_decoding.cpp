// The daemon's decoding of a call request body: any bytes must either decode or
// raise RequestError, within the bounds, without crashing or recursing deeply.
#include "appserver/daemon/RequestDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        kv::server::RequestDecoder::decodeCall(body);
    } catch (const kv::server::RequestError&) {
    }
    try {
        kv::server::RequestDecoder::decodeCreation(body);
    } catch (const kv::server::RequestError&) {
    }
    return 0;
}
