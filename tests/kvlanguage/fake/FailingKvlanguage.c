/* A stand-in for the conversion library whose conversions always fail, so that
 * tests can see how the module treats a library that refuses a text. */
#include "Kvlanguage.h"

#include <stdlib.h>

static const char failure[] = "dictionary missing";

static int refuse(const char* text, size_t length, char** result, size_t* resultLength)
{
    (void)text;
    (void)length;
    (void)resultLength;
    if (result)
        *result = NULL;
    return KVL_CONVERTER_UNAVAILABLE;
}

int GBtoBIG5(const char* text, size_t length, char** result, size_t* resultLength)
{
    return refuse(text, length, result, resultLength);
}

int BIG5toGB(const char* text, size_t length, char** result, size_t* resultLength)
{
    return refuse(text, length, result, resultLength);
}

void KvlFree(void* memory)
{
    free(memory);
}

const char* KvlLastError(void)
{
    return failure;
}
