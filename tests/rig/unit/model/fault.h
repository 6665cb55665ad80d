#pragma once

#include "tests/rig/unit/model/frame.h"

#include <array>

namespace telvo::rig {

/// A way to misbehave, and the requests that it strikes: of those that match, it spares the first `skip`, then strikes
/// every `every`th, `count` times in all.
struct Fault {
    enum Kind {
        /// The request never arrives.
        Drop,
        /// The request is carried out, and the reply never arrives.
        LoseReply,
        BadCrc,
        /// The reply lacks its last `value` bytes (1).
        Cut,
        /// The reply comes `value` milliseconds late (1000), and later ones wait for it.
        Late,
        /// The reply comes from slave `value` (the next one), with a good CRC.
        Foreign,
        /// The request is refused with code `value` (2).
        Exception,
        /// The reply announces `value` bytes (255) and brings them, with a good CRC.
        Oversized,
        /// Byte `value` of the reply (the last before the CRC) is inverted, with a good CRC.
        WrongByte,
        /// The reply is held until the next request comes, and goes in one block `value` milliseconds after that one
        /// arrives (0), as an adapter hands over what it has gathered; the next reply follows in its own time.
        Hold,
        /// The reply's second half follows its first after `value` milliseconds (100).
        Split,
        /// The request comes back `value` milliseconds after it arrives (0), ahead of the reply, as from a radio modem
        /// that echoes.
        Echo
    };
    static constexpr int Always = -1;

    Kind kind = Drop;
    /// 0 stands for the value in brackets above.
    int value = 0;
    int skip = 0;
    int every = 1;
    int count = 1;
    int slave = Any;
    int function = Any;
    int address = Any;
    int file = Any;
    int record = Any;

    FrameFilter Filter() const { return {slave, function, address, file, record}; }
    int ValueOr(int usual) const { return value != 0 ? value : usual; }
};

/// On the control channel, in the order of `Fault::Kind`.
inline constexpr std::array FaultNames{"drop",      "lose-reply", "bad-crc",    "cut",  "late",  "foreign",
                                       "exception", "oversized",  "wrong-byte", "hold", "split", "echo"};

} // namespace telvo::rig
