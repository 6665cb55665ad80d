#pragma once

#include <atomic>
#include <string>

namespace telvo::rig {

/// What a pseudo-terminal lacks, in a file that its peer and the preloaded shim both map.
struct SharedWires {
    /// `TIOCM_` bits: DTR and RTS from the program, the others from the peer.
    std::atomic<int> outputs;
    std::atomic<int> inputs;
    /// The process that set the outputs last. They fall when it dies.
    std::atomic<int> owner;
    /// Counted, so that a peer that looks late misses no pulse.
    std::atomic<int> dtrDrops;
    std::atomic<int> rtsRises;
    /// The `c_cflag` that the program asked for: a pseudo-terminal forgets size and parity.
    std::atomic<unsigned> controlFlags;

    std::atomic<int> breaks;
    std::atomic<int> framingErrors;
    std::atomic<int> parityErrors;
    std::atomic<int> overruns;
    std::atomic<int> bufferOverruns;
};

/// The file for `/dev/pts/<terminalNumber>`, where `home` is the program's `TELVO_HOME`.
inline std::string SharedWiresPath(const std::string& home, unsigned terminalNumber)
{
    return home + "/.wires-" + std::to_string(terminalNumber);
}

} // namespace telvo::rig
