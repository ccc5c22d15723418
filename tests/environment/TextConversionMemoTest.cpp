// The conversion memo: each distinct text converted once, the memo given up
// when texts are mostly distinct, and failures neither hidden nor remembered.
#include "environment/TextConversionMemo.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using kv::TextConversionMemo;

// Marks each text and counts the calls; "bad" fails as the library would.
struct CountingConversion {
    // calls goes up on every real conversion, so each test compares it with how many texts the
    // memo let through to the wrapped function.
    int calls = 0;
    QString operator()(const QString& text)
    {
        ++calls;
        // Throwing before the return means a failed text never produces a value the memo could
        // store.
        if (text == QLatin1String("bad"))
            throw std::runtime_error("refused: bad");
        return QStringLiteral("<%1>").arg(text);
    }
};

TEST(TextConversionMemo, ConvertsEachRepeatedTextOnce)
{
    CountingConversion counting;
    // The lambda captures counting by reference, so its calls still count after the memo has
    // copied the lambda.
    TextConversionMemo memo([&counting](const QString& text) { return counting(text); });
    const QStringList texts{"单价", "数量", "单价", "单价", "数量", "已审核"};
    QStringList converted;
    for (const QString& text : texts)
        converted << memo.convert(text);
    EXPECT_EQ(converted, QStringList({"<单价>", "<数量>", "<单价>", "<单价>", "<数量>", "<已审核>"}));
    // Six texts, three of them distinct (单价, 数量, 已审核): three conversions, and the other three
    // answers are hits.
    EXPECT_EQ(counting.calls, 3);
    EXPECT_EQ(memo.hits(), 3u);
}

TEST(TextConversionMemo, GivesUpWhenTextsAreMostlyDistinct)
{
    CountingConversion counting;
    TextConversionMemo memo([&counting](const QString& text) { return counting(text); });
    // Ten more texts than the probation count and none repeated, so the memo sees no hit during
    // its trial.
    const int distinct = int(TextConversionMemo::probation) + 10;
    for (int index = 0; index < distinct; ++index)
        ASSERT_EQ(memo.convert(QString::number(index)), QStringLiteral("<%1>").arg(index));
    EXPECT_FALSE(memo.remembering());
    EXPECT_EQ(memo.convert(QStringLiteral("7")), "<7>") << "still right after giving up";
    // The extra call is for "7": it was converted before the memo gave up, yet it reaches the
    // conversion again, so nothing stored is reused.
    EXPECT_EQ(counting.calls, distinct + 1);
}

TEST(TextConversionMemo, KeepsRememberingWhenTextsRepeat)
{
    CountingConversion counting;
    TextConversionMemo memo([&counting](const QString& text) { return counting(text); });
    // Twice the probation count of calls over only twelve texts, so hits keep the memo on and only
    // the first twelve reach the conversion.
    for (int index = 0; index < int(TextConversionMemo::probation) * 2; ++index)
        memo.convert(QString::number(index % 12));
    EXPECT_TRUE(memo.remembering());
    EXPECT_EQ(counting.calls, 12);
}

TEST(TextConversionMemo, AFailedTextFailsEachTimeAndIsNotRemembered)
{
    CountingConversion counting;
    TextConversionMemo memo([&counting](const QString& text) { return counting(text); });
    EXPECT_THROW(memo.convert(QStringLiteral("bad")), std::runtime_error);
    EXPECT_THROW(memo.convert(QStringLiteral("bad")), std::runtime_error);
    // Both throws reached the conversion, so the failure was neither hidden nor stored.
    EXPECT_EQ(counting.calls, 2);
    EXPECT_EQ(memo.convert(QStringLiteral("ok")), "<ok>");
}

} // namespace
