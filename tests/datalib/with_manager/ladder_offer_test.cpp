// The real manager meets a ladder offer whose bytes are short or gone.

#include "datalib/telvo_lib.h"
#include "platform/core/bytes.h"
#include "platform/mappings/named_mapping.h"
#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <cstring>

namespace telvo::test {
namespace {

TEST(LadderOffer, ThatIsShortOrGoneEndsAsFailedAndUploadsNothing)
{
    TSite site;
    TManagerProgram manager;
    QList<Message> received;
    const TMessageWindow editor([&](const Message& message) { received << message; });
    ASSERT_TRUE(InitializeDLL(editor.Handle()));
    const WindowHandle server = FindPublishedWindow(ServerWindowClass, ServerWindowCaption);

    // A peer that announces more than it shares, as no upload of the library can.
    auto shortOffer = *TNamedMapping::Replace(
        "7kLADDERFILE", 100, [](std::span<std::byte> bytes) { std::memset(bytes.data(), 'x', bytes.size()); });
    const auto control = *TNamedMapping::Open("7kControl");
    WriteLittleEndian<WindowHandle>(control->Bytes(), 24, editor.Handle());

    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "short");
        if (gone)
            shortOffer.reset();
        received.clear();
        ASSERT_TRUE(PostTo(server, {GetLadderMessageID(), site.row.number, 5000}));
        manager["error uploading ladder Program "]["OK"].Click();
        ASSERT_TRUE(WaitFor([&] { return !received.empty(); }));
        EXPECT_EQ(received[0].number, GetLadderProgressID());
        EXPECT_EQ(received[0].wParam, static_cast<MessageParam>(LadderUploadResult::Failed));
        EXPECT_EQ(received[0].lParam, 100);
    }
    EXPECT_EQ(site.unit.CountFrames({.function = 21}), 0) << "nothing was written to the unit";
}

} // namespace
} // namespace telvo::test
