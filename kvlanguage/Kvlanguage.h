/*
 * Kvlanguage: the GB/Big5 conversion library that the module loads at run time
 * by name (Kvlanguage.so beside the module, then the library search path).
 *
 * What it does: converts text between simplified script (the GB side, code page
 * 936) and traditional script (the Big5 side, code page 950), phrase by phrase
 * as OpenCC segments it, and gives the legacy byte form (GBK or Big5) of a text
 * for callers that count or store bytes.
 *
 * What it does not do: it never substitutes a character it cannot map; such a
 * text fails with KVL_UNMAPPABLE. It keeps no state between calls other than the
 * conversion dictionaries, which it loads once on first use.
 *
 * Interface rules:
 * - Text in and out is UTF-8. Input is given as pointer and byte length, so it
 *   may contain NUL characters; invalid UTF-8 is refused with KVL_INVALID_TEXT.
 * - Every result is allocated by the library, NUL-terminated for convenience,
 *   and owned by the caller, who releases it with KvlFree. On failure the result
 *   pointer is set to NULL and nothing needs to be freed.
 * - Every entry point may be called from any number of threads at once.
 * - Each failure also records a readable reason for the calling thread,
 *   returned by KvlLastError until that thread's next call.
 */
#ifndef KVLANGUAGE_H
#define KVLANGUAGE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KVL_EXPORT __attribute__((visibility("default")))

typedef enum KvlStatus {
    KVL_OK = 0,
    KVL_INVALID_ARGUMENT = 1,       /* a required pointer is NULL, or an unknown code page */
    KVL_INVALID_TEXT = 2,           /* the input is not valid UTF-8 */
    KVL_UNMAPPABLE = 3,             /* a character has no form in the legacy encoding */
    KVL_CONVERTER_UNAVAILABLE = 4,  /* the OpenCC configuration could not be loaded */
    KVL_IO_ERROR = 5,               /* the file could not be written */
    KVL_OUT_OF_MEMORY = 6
} KvlStatus;

/* Simplified to traditional script (Taiwan standard forms, all Big5-encodable
 * where Big5 has the character). */
KVL_EXPORT int GBtoBIG5(const char* text, size_t length, char** result, size_t* resultLength);
/* Traditional script (Taiwan or OpenCC standard forms) to simplified script. */
KVL_EXPORT int BIG5toGB(const char* text, size_t length, char** result, size_t* resultLength);

/* The Big5 bytes (code page 950) of a text as a Big5 database stores it: the text
 * is first converted to traditional script, then encoded. */
KVL_EXPORT int GetBIG5Data(const char* text, size_t length, char** bytes, size_t* byteCount);
/* The GBK bytes (code page 936) of a text as a GB database stores it: the text is
 * first converted to simplified script, then encoded. */
KVL_EXPORT int GetGBData(const char* text, size_t length, char** bytes, size_t* byteCount);

/* Saves a text to a file in the byte order of a code page: 936 as GetGBData gives
 * it, 950 as GetBIG5Data gives it, 65001 as UTF-8 unchanged. The file is replaced
 * atomically (written beside it, then renamed), so it is never left half written. */
KVL_EXPORT int SaveOrder(const char* filePath, const char* text, size_t length, int codePage);

/* Releases a result of this library; NULL is allowed. */
KVL_EXPORT void KvlFree(void* memory);
/* The reason of the calling thread's last failure ("" after a success). */
KVL_EXPORT const char* KvlLastError(void);

/* Pointer types for callers that resolve the entry points at run time. */
typedef int (*KvlConvertFunction)(const char*, size_t, char**, size_t*);
typedef int (*KvlSaveOrderFunction)(const char*, const char*, size_t, int);
typedef void (*KvlFreeFunction)(void*);
typedef const char* (*KvlLastErrorFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
