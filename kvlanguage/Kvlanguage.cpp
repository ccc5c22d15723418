// The exported entry points: argument checks, ownership of results and the
// per-thread failure reason around the conversions of ScriptConverter and
// LegacyEncoding.
#include "Kvlanguage.h"

#include "LegacyEncoding.h"
#include "ScriptConverter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// Kept per thread, so concurrent callers never see each other's reason; KvlLastError returns a
// pointer into it that stays valid until the same thread's next call.
thread_local std::string lastError;

// Records the reason and passes the status through, so each check can end in return fail(...).
int fail(int status, std::string reason)
{
    lastError = std::move(reason);
    return status;
}

// Copies a result into memory the caller releases with KvlFree.
int handOver(const std::string& value, char** result, size_t* resultLength)
{
    // One byte beyond the value for the terminating NUL, taken from malloc to match the free in
    // KvlFree; the copy goes by length, so NULs inside the value survive.
    auto* memory = static_cast<char*>(std::malloc(value.size() + 1));
    if (!memory)
        return fail(KVL_OUT_OF_MEMORY, "out of memory");
    std::memcpy(memory, value.data(), value.size());
    memory[value.size()] = '\0';
    *result = memory;
    if (resultLength)
        *resultLength = value.size();
    lastError.clear();
    return KVL_OK;
}

// Runs one conversion of valid UTF-8 input and hands its result to the caller.
int convertAndHandOver(const char* text, size_t length, char** result, size_t* resultLength,
                       const std::function<std::string(std::string_view)>& conversion)
{
    // The result pointer is checked first and then set to null, so every later failure leaves
    // nothing to free.
    if (!result)
        return fail(KVL_INVALID_ARGUMENT, "no place for the result");
    *result = nullptr;
    // A null text is accepted only with length 0, and the view below reads it as empty input.
    if (!text && length > 0)
        return fail(KVL_INVALID_ARGUMENT, "no input text");
    const std::string_view input(text ? text : "", length);
    if (!kvl::isValidUtf8(input))
        return fail(KVL_INVALID_TEXT, "the input is not valid UTF-8");
    // ConversionError is caught before std::exception, from which it derives, so its own status
    // survives; any other exception becomes KVL_CONVERTER_UNAVAILABLE.
    try {
        return handOver(conversion(input), result, resultLength);
    } catch (const kvl::ConversionError& error) {
        return fail(error.status(), error.what());
    } catch (const std::bad_alloc&) {
        return fail(KVL_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& error) {
        return fail(KVL_CONVERTER_UNAVAILABLE, error.what());
    }
}

// The script is converted before encoding, so characters of the other script are mapped first; any
// code page but 950 takes the simplified, 936 path.
std::string legacyBytes(std::string_view utf8, int codePage)
{
    if (codePage == 950)
        return kvl::encodeForCodePage(kvl::convertScript(utf8, kvl::Script::Traditional), 950);
    return kvl::encodeForCodePage(kvl::convertScript(utf8, kvl::Script::Simplified), 936);
}

int writeFileAtomically(const std::string& path, const std::string& bytes)
{
    // The temporary file lies beside the target and carries the process id, so two processes
    // saving one path use separate temporary files.
    const std::string temporaryPath = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (!file)
        return fail(KVL_IO_ERROR, "cannot write " + temporaryPath + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Flushed and synced before the rename, so the target is replaced only by a complete file; on
    // any failed step the temporary file is removed and the target keeps its content.
    const bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporaryPath.c_str());
        return fail(KVL_IO_ERROR, "cannot write " + path + ": " + reason);
    }
    lastError.clear();
    return KVL_OK;
}

} // namespace

extern "C" {

int GBtoBIG5(const char* text, size_t length, char** result, size_t* resultLength)
{
    return convertAndHandOver(text, length, result, resultLength, [](std::string_view input) {
        return kvl::convertScript(input, kvl::Script::Traditional);
    });
}

int BIG5toGB(const char* text, size_t length, char** result, size_t* resultLength)
{
    return convertAndHandOver(text, length, result, resultLength, [](std::string_view input) {
        return kvl::convertScript(input, kvl::Script::Simplified);
    });
}

int GetBIG5Data(const char* text, size_t length, char** bytes, size_t* byteCount)
{
    return convertAndHandOver(text, length, bytes, byteCount,
                              [](std::string_view input) { return legacyBytes(input, 950); });
}

int GetGBData(const char* text, size_t length, char** bytes, size_t* byteCount)
{
    return convertAndHandOver(text, length, bytes, byteCount,
                              [](std::string_view input) { return legacyBytes(input, 936); });
}

int SaveOrder(const char* filePath, const char* text, size_t length, int codePage)
{
    if (!filePath || !*filePath)
        return fail(KVL_INVALID_ARGUMENT, "no file name");
    // Checked here, before any conversion, because legacyBytes would send an unknown code page
    // down the 936 path.
    if (codePage != 936 && codePage != 950 && codePage != 65001)
        return fail(KVL_INVALID_ARGUMENT, "unknown code page " + std::to_string(codePage));
    char* bytes = nullptr;
    size_t byteCount = 0;
    // 65001 copies the input unchanged, yet it is still refused unless it is valid UTF-8.
    const int status = convertAndHandOver(text, length, &bytes, &byteCount, [codePage](std::string_view input) {
        return codePage == 65001 ? std::string(input) : legacyBytes(input, codePage);
    });
    if (status != KVL_OK)
        return status;
    // Copied out and released before writing, so a failed write leaks nothing.
    const std::string content(bytes, byteCount);
    KvlFree(bytes);
    return writeFileAtomically(filePath, content);
}

void KvlFree(void* memory)
{
    std::free(memory);
}

const char* KvlLastError(void)
{
    return lastError.c_str();
}

} // extern "C"
