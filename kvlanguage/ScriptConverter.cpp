#include "ScriptConverter.h"

#include "Kvlanguage.h"

#include <memory>
#include <opencc/opencc.h>

namespace kvl {
namespace {

struct LoadedConverter {
    std::unique_ptr<opencc::SimpleConverter> converter;
    std::string failure;
};

LoadedConverter loadConverter(const char* configName)
{
    LoadedConverter loaded;
    try {
        loaded.converter = std::make_unique<opencc::SimpleConverter>(configName);
    } catch (const std::exception& error) {
        loaded.failure = std::string("cannot load OpenCC configuration ") + configName + ": " + error.what();
    }
    return loaded;
}

const opencc::SimpleConverter& converterFor(Script target)
{
    // Function-local statics: built once, thread-safe, kept for the library's life.
    static const LoadedConverter toTraditional = loadConverter("s2tw.json");
    static const LoadedConverter toSimplified = loadConverter("tw2s.json");
    const LoadedConverter& loaded = target == Script::Traditional ? toTraditional : toSimplified;
    if (!loaded.converter)
        throw ConversionError(KVL_CONVERTER_UNAVAILABLE, loaded.failure);
    return *loaded.converter;
}

} // namespace

std::string convertScript(std::string_view utf8, Script target)
{
    const opencc::SimpleConverter& converter = converterFor(target);
    // OpenCC reads its input as a C string; a NUL inside the text would cut it
    // short, so each NUL-separated piece is converted on its own.
    std::string converted;
    converted.reserve(utf8.size());
    size_t pieceStart = 0;
    while (true) {
        const size_t nul = utf8.find('\0', pieceStart);
        const std::string_view piece = utf8.substr(pieceStart, nul == std::string_view::npos ? std::string_view::npos : nul - pieceStart);
        if (!piece.empty())
            converted += converter.Convert(std::string(piece));
        if (nul == std::string_view::npos)
            break;
        converted += '\0';
        pieceStart = nul + 1;
    }
    return converted;
}

} // namespace kvl
