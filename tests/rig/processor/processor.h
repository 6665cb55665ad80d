#pragma once

#include "tests/rig/processor/data_memory.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

struct uc_struct;

namespace telvo::rig {

/// What would have crashed or hung a real unit.
class ProcessorFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes of a load image's hexadecimal text. Throws `ProcessorFault` when it holds anything but whole words.
std::vector<std::uint8_t> DecodeLoadImage(std::string_view text);

/// The unit's 68000, emulated by Unicorn, with one ladder program loaded.
///
/// It runs only the program: letting timers tick and sampling inputs between scans is the caller's work.
class TProcessor {
public:
    explicit TProcessor(std::span<const std::uint8_t> image);
    TProcessor(const TProcessor&) = delete;
    TProcessor& operator=(const TProcessor&) = delete;

    /// Runs the program once, from junk in the registers until it jumps back into the firmware. Throws
    /// `ProcessorFault`, leaving `data` as it was, when it traps, strays, loops or leaves the stack pointer changed.
    void Scan(TDataMemory& data);

private:
    void LoadFirmware();
    static void OnFirmwareCall(uc_struct* engine, std::uint64_t address, std::uint32_t size, void* self);
    static void OnBlock(uc_struct* engine, std::uint64_t address, std::uint32_t size, void* self);
    void Stop(const char* fault);

    struct Closer {
        void operator()(uc_struct* engine) const;
    };

    std::unique_ptr<uc_struct, Closer> FEngine;
    std::size_t FBlockLimit;
    std::size_t FBlocksRun = 0;
    const char* FFault = nullptr;
    std::uint32_t FJunk = 0x9E3779B9;
};

} // namespace telvo::rig
