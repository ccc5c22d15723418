// Lookup requests reach the form synchronously with their message number and control.
#include "platform/ui/LookupRequestEvent.h"
#include "support/LookupFormStub.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each row clears the recorded requests, sends one number and requires the return value to agree
// with exactly one or zero recorded requests; 0x409 and 0x40E lie just outside the sent range and
// are neither sent nor recorded.
TEST(LookupRequestEventTest, EachLookupMessageArrivesBeforeTheSendReturns)
{
    LookupFormStub form;
    auto* edit = new QLineEdit(&form);
    const struct {
        int messageNumber;
        bool sent;
    } rows[] = {
        {0x409, false}, {0x40A, true}, {0x40B, true}, {0x40C, true}, {0x40D, true}, {0x40E, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.messageNumber);
        form.requests.clear();
        EXPECT_EQ(kv::sendLookupRequest(&form, row.messageNumber, edit), row.sent);
        ASSERT_EQ(form.requests.size(), row.sent ? 1u : 0u);
        if (row.sent) {
            EXPECT_EQ(form.requests[0].messageNumber, row.messageNumber);
            EXPECT_EQ(form.requests[0].control, edit);
        }
    }
    // These values pin both ends of the sent range: F2Key is its first number and F11Key its last.
    EXPECT_EQ(int(kv::LookupMessage::F2Key), 0x40A);
    EXPECT_EQ(int(kv::LookupMessage::F11Key), 0x40D);
}

// A declining form still records the request, so false there means the form refused it after
// delivery; a null form yields false with nothing to deliver to.
TEST(LookupRequestEventTest, AFormThatDeclinesOrIsMissingReportsFalse)
{
    LookupFormStub form;
    form.handles = false;
    EXPECT_FALSE(kv::sendLookupRequest(&form, 0x40A, nullptr));
    EXPECT_EQ(form.requests.size(), 1u);
    EXPECT_FALSE(kv::sendLookupRequest(nullptr, 0x40A, nullptr));
}

} // namespace
