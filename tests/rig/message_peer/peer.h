#pragma once

#include "platform/messages/message.h"

/// What `message_peer` does with a message. Its window has the class "TfrmPeer" and the caption "Peer - one".
namespace telvo::peer {

/// Answers wParam + lParam.
inline constexpr MessageNumber Add = 0x8001;
/// Sends `Add` (lParam, 1) to the window wParam, and answers with its result.
inline constexpr MessageNumber CallBack = 0x8002;
/// Posts the registered message "Counted" to the window wParam, lParam times, counting in wParam.
inline constexpr MessageNumber Flood = 0x8003;
/// Answers how many "Counted" messages came in order.
inline constexpr MessageNumber Tally = 0x8004;
/// Prints "hanging" and never answers.
inline constexpr MessageNumber Hang = 0x8005;

} // namespace telvo::peer
