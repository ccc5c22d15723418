// The conversion library through its C interface: script conversion both ways,
// legacy byte forms, saving, refusal of bad input and concurrent use.
#include "Kvlanguage.h"

#include "support/TempDir.h"
#include "support/RowNames.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Outcome of one conversion call: its status, the text copied out of the library's buffer, and the
// last error text read after the call.
struct CallResult {
    int status = -1;
    std::string text;
    std::string error;
};

CallResult call(KvlConvertFunction function, const std::string& input)
{
    CallResult outcome;
    // result and length start as non-null junk, so the failure branch can check that the library
    // wrote nullptr into result.
    char* result = reinterpret_cast<char*>(1);
    size_t length = 12345;
    outcome.status = function(input.data(), input.size(), &result, &length);
    if (outcome.status == KVL_OK) {
        // The byte right after the text must be NUL. On success the text is copied into a
        // std::string and the buffer is handed back through KvlFree.
        EXPECT_EQ(result[length], '\0') << "results are NUL-terminated";
        outcome.text.assign(result, length);
        KvlFree(result);
    } else {
        EXPECT_EQ(result, nullptr) << "a failed call hands over nothing";
    }
    // Read after every call, so a successful call must leave it empty, as checked below.
    outcome.error = KvlLastError();
    return outcome;
}

struct ConversionRow {
    const char* name;
    KvlConvertFunction function;
    std::string input;
    int status;
    std::string expected;  // the result, or the failure reason
};

class KvlanguageConversion : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(KvlanguageConversion, ConvertsOrRefuses)
{
    const ConversionRow& row = GetParam();
    const CallResult outcome = call(row.function, row.input);
    ASSERT_EQ(outcome.status, row.status) << outcome.error;
    if (row.status == KVL_OK) {
        EXPECT_EQ(outcome.text, row.expected);
        EXPECT_EQ(outcome.error, "");
    } else {
        EXPECT_EQ(outcome.error, row.expected);
    }
}

// Every input that is not valid UTF-8 gets this one reason.
const std::string invalidText = "the input is not valid UTF-8";

// The GetBIG5Data and GetGBData rows take UTF-8 and return code-page bytes. An embedded NUL does
// not end the input. Overlong forms, surrogates and truncated sequences count as invalid UTF-8. An
// unmappable character is reported with its byte offset in the input, which is byte 1 after the
// "a".
INSTANTIATE_TEST_SUITE_P(
    Table, KvlanguageConversion,
    ::testing::Values(
        // Phrases decide characters that one simplified character stands for twice.
        ConversionRow{"ToTraditionalByPhrase", GBtoBIG5, "头发发展", KVL_OK, "頭髮發展"},
        ConversionRow{"ToTraditionalTaiwanForms", GBtoBIG5, "为什么在里面", KVL_OK, "為什麼在裡面"},
        ConversionRow{"ToTraditionalKeepsLatin", GBtoBIG5, "Order 123: 订单", KVL_OK, "Order 123: 訂單"},
        ConversionRow{"ToTraditionalEmpty", GBtoBIG5, "", KVL_OK, ""},
        ConversionRow{"ToTraditionalAcrossNul", GBtoBIG5, std::string("发\0发", 7), KVL_OK,
                      std::string("發\0發", 7)},
        ConversionRow{"ToSimplifiedTaiwanForms", BIG5toGB, "為什麼在裡面", KVL_OK, "为什么在里面"},
        ConversionRow{"ToSimplifiedStandardForms", BIG5toGB, "爲什麼頭髮", KVL_OK, "为什么头发"},
        ConversionRow{"ToSimplifiedKeepsSimplified", BIG5toGB, "供应商", KVL_OK, "供应商"},
        ConversionRow{"InvalidByte", GBtoBIG5, "\xff", KVL_INVALID_TEXT, invalidText},
        ConversionRow{"TruncatedSequence", BIG5toGB, "\xe4\xb8", KVL_INVALID_TEXT, invalidText},
        ConversionRow{"OverlongNul", GBtoBIG5, "\xc0\x80", KVL_INVALID_TEXT, invalidText},
        ConversionRow{"Surrogate", BIG5toGB, "\xed\xa0\x80", KVL_INVALID_TEXT, invalidText},
        ConversionRow{"Big5BytesAreNotText", BIG5toGB, "\xac\xb0", KVL_INVALID_TEXT, invalidText},
        ConversionRow{"Big5Data", GetBIG5Data, "为什么", KVL_OK, "\xac\xb0\xa4\xb0\xbb\xf2"},
        ConversionRow{"Big5DataOfTraditional", GetBIG5Data, "裡面", KVL_OK, "\xb8\xcc\xad\xb1"},
        ConversionRow{"GbData", GetGBData, "為什麼", KVL_OK, "\xce\xaa\xca\xb2\xc3\xb4"},
        ConversionRow{"Big5DataUnmappable", GetBIG5Data, "a😀", KVL_UNMAPPABLE,
                      "character \"😀\" at byte 1 has no form in code page 950"},
        ConversionRow{"GbDataUnmappable", GetGBData, "😀", KVL_UNMAPPABLE,
                      "character \"😀\" at byte 0 has no form in code page 936"}),
    kvtest::RowName());

// A null result pointer is refused, and so is null input with a nonzero length. Null input of
// length 0 is accepted as the empty text, and resultLength may be null.
TEST(KvlanguageArguments, RefusesMissingPointers)
{
    EXPECT_EQ(GBtoBIG5("a", 1, nullptr, nullptr), KVL_INVALID_ARGUMENT);
    EXPECT_STREQ(KvlLastError(), "no place for the result");
    char* result = nullptr;
    EXPECT_EQ(BIG5toGB(nullptr, 3, &result, nullptr), KVL_INVALID_ARGUMENT);
    EXPECT_STREQ(KvlLastError(), "no input text");
    EXPECT_EQ(BIG5toGB(nullptr, 0, &result, nullptr), KVL_OK) << "no text of length 0 is the empty text";
    EXPECT_STREQ(result, "");
    KvlFree(result);
}

struct SaveRow {
    const char* name;
    int codePage;
    std::string text;
    int status;
    QByteArray content;  // the file written, or the failure reason
};

class KvlanguageSaveOrder : public ::testing::TestWithParam<SaveRow> {};

// The file starts as "old content", so a failed save can be seen to leave it unchanged. Code pages
// 950, 936 and 65001 are accepted; 1252 is refused as unknown.
TEST_P(KvlanguageSaveOrder, WritesTheCodePageBytes)
{
    const SaveRow& row = GetParam();
    kvtest::TempDir folder;
    folder.writeFile("order.txt", "old content");
    const std::string path = folder.filePath("order.txt").toStdString();
    ASSERT_EQ(SaveOrder(path.c_str(), row.text.data(), row.text.size(), row.codePage), row.status)
        << KvlLastError();
    if (row.status == KVL_OK) {
        EXPECT_EQ(folder.readFile("order.txt"), row.content);
    } else {
        EXPECT_EQ(QByteArray(KvlLastError()), row.content);
        EXPECT_EQ(folder.readFile("order.txt"), "old content") << "a failed save leaves the file alone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KvlanguageSaveOrder,
    ::testing::Values(SaveRow{"Big5", 950, "为什么", KVL_OK, "\xac\xb0\xa4\xb0\xbb\xf2"},
                      SaveRow{"Gb", 936, "為什麼", KVL_OK, "\xce\xaa\xca\xb2\xc3\xb4"},
                      SaveRow{"Utf8", 65001, "为什麼", KVL_OK, "为什麼"},
                      SaveRow{"UnknownCodePage", 1252, "abc", KVL_INVALID_ARGUMENT, "unknown code page 1252"},
                      SaveRow{"Unmappable", 950, "😀", KVL_UNMAPPABLE,
                              "character \"😀\" at byte 0 has no form in code page 950"}),
    kvtest::RowName());

// Writing into a folder that does not exist fails with KVL_IO_ERROR.
TEST(KvlanguageSaveOrderFolder, ReportsAMissingFolder)
{
    kvtest::TempDir folder;
    const std::string path = folder.filePath("absent/order.txt").toStdString();
    EXPECT_EQ(SaveOrder(path.c_str(), "a", 1, 936), KVL_IO_ERROR);
    // rfind with position 0 returns 0 only when the reason begins with "cannot write " and the
    // path.
    EXPECT_EQ(std::string(KvlLastError()).rfind("cannot write " + path, 0), 0u) << KvlLastError();
}

// Many threads at once, including the very first calls that load the dictionaries.
TEST(KvlanguageThreads, ConcurrentCallsGiveTheSameResults)
{
    constexpr int threadCount = 8;
    std::vector<std::thread> threads;
    // One counter per thread, so no two threads write the same element.
    std::vector<int> wrongResults(threadCount, 0);
    for (int threadIndex = 0; threadIndex < threadCount; ++threadIndex) {
        threads.emplace_back([threadIndex, &wrongResults] {
            for (int round = 0; round < 300; ++round) {
                // The direction alternates with the parity of round plus threadIndex, so
                // neighbouring threads run opposite conversions in the same round.
                const bool toTraditional = (round + threadIndex) % 2 == 0;
                const CallResult outcome = toTraditional ? call(GBtoBIG5, "委外供应商头发")
                                                         : call(BIG5toGB, "委外供應商頭髮");
                if (outcome.text != (toTraditional ? "委外供應商頭髮" : "委外供应商头发"))
                    ++wrongResults[threadIndex];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Comparing whole vectors shows in the failure which thread got wrong results.
    EXPECT_EQ(wrongResults, std::vector<int>(threadCount, 0));
}

} // namespace
