#include "tests/rig/processor/processor.h"

#include "tests/rig/processor/firmware.h"

#include <unicorn/unicorn.h>

#include <charconv>
#include <string>

namespace telvo::rig {
namespace {

constexpr std::uint32_t PageSize = 0x1000;
constexpr std::uint32_t FirmwareBase = 0x10000;
constexpr std::uint32_t FirmwareSize = 0x5000;
constexpr std::uint32_t EndOfScan = 0x10500;
constexpr std::uint32_t StackBase = 0x80000;
constexpr std::uint32_t StackTop = StackBase + PageSize;
constexpr std::uint32_t ProgramBase = 0x100000;

void Check(uc_err error)
{
    if (error != UC_ERR_OK)
        throw ProcessorFault(uc_strerror(error));
}

std::uint32_t Register(uc_engine* engine, int name)
{
    std::uint32_t value = 0;
    Check(uc_reg_read(engine, name, &value));
    return value;
}

} // namespace

std::vector<std::uint8_t> DecodeLoadImage(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw ProcessorFault("The load image ends inside a word");
    std::vector<std::uint8_t> bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        if (std::from_chars(text.data(), text.data() + 2, bytes.emplace_back(), 16).ptr != text.data() + 2)
            throw ProcessorFault("The load image is not hexadecimal");
    }
    return bytes;
}

void TProcessor::Closer::operator()(uc_struct* engine) const
{
    uc_close(engine);
}

// Ladder code only branches forwards, so it never runs more blocks than it has bytes.
TProcessor::TProcessor(std::span<const std::uint8_t> image) : FBlockLimit(image.size())
{
    uc_engine* engine = nullptr;
    Check(uc_open(UC_ARCH_M68K, UC_MODE_BIG_ENDIAN, &engine));
    FEngine.reset(engine);
    Check(uc_ctl_set_cpu_model(engine, UC_CPU_M68K_M68000));

    Check(uc_mem_map(engine, StackBase, StackTop - StackBase, UC_PROT_READ | UC_PROT_WRITE));
    Check(uc_mem_map(engine, TDataMemory::Base, TDataMemory::Size, UC_PROT_READ | UC_PROT_WRITE));
    Check(uc_mem_map(engine, ProgramBase, (image.size() / PageSize + 1) * PageSize, UC_PROT_READ | UC_PROT_EXEC));
    Check(uc_mem_write(engine, ProgramBase, image.data(), image.size()));
    LoadFirmware();

    uc_hook hook{};
    Check(uc_hook_add(engine, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(OnBlock), this, 1, 0));
}

/// Each routine is a hook on an RTS. Every other word is illegal, so that a wrong call traps.
void TProcessor::LoadFirmware()
{
    constexpr std::uint8_t returnInstruction[] = {0x4E, 0x75};
    std::vector<std::uint8_t> illegal;
    while (illegal.size() < FirmwareSize)
        illegal.insert(illegal.end(), {0x4A, 0xFC});

    uc_engine* engine = FEngine.get();
    Check(uc_mem_map(engine, FirmwareBase, FirmwareSize, UC_PROT_READ | UC_PROT_EXEC));
    Check(uc_mem_write(engine, FirmwareBase, illegal.data(), illegal.size()));
    for (const std::uint32_t entry : FirmwareEntryPoints()) {
        uc_hook hook{};
        Check(uc_mem_write(engine, entry, returnInstruction, sizeof returnInstruction));
        Check(uc_hook_add(engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(OnFirmwareCall), this, entry, entry));
    }
}

void TProcessor::Scan(TDataMemory& data)
{
    uc_engine* engine = FEngine.get();
    for (int name = UC_M68K_REG_A0; name <= UC_M68K_REG_D7; ++name) {
        FJunk = FJunk * 1664525 + 1013904223;
        Check(uc_reg_write(engine, name, name == UC_M68K_REG_A7 ? &StackTop : &FJunk));
    }
    Check(uc_mem_write(engine, TDataMemory::Base, data.Bytes().data(), TDataMemory::Size));
    FBlocksRun = 0;
    FFault = nullptr;

    Check(uc_emu_start(engine, ProgramBase, EndOfScan, 0, 0));
    if (FFault)
        throw ProcessorFault(FFault);
    if (Register(engine, UC_M68K_REG_PC) != EndOfScan)
        throw ProcessorFault("The scan did not return to the firmware");
    if (Register(engine, UC_M68K_REG_A7) != StackTop)
        throw ProcessorFault("The scan changed the stack pointer");
    Check(uc_mem_read(engine, TDataMemory::Base, data.Bytes().data(), TDataMemory::Size));
}

// Hooks run inside the emulator, which an exception must not cross.
void TProcessor::OnFirmwareCall(uc_struct* engine, std::uint64_t address, std::uint32_t, void* self)
{
    if (!RunFirmwareRoutine(engine, static_cast<std::uint32_t>(address)))
        static_cast<TProcessor*>(self)->Stop("A firmware routine was given a bad address");
}

void TProcessor::OnBlock(uc_struct*, std::uint64_t, std::uint32_t, void* self)
{
    auto& processor = *static_cast<TProcessor*>(self);
    if (++processor.FBlocksRun > processor.FBlockLimit)
        processor.Stop("The scan does not end");
}

void TProcessor::Stop(const char* fault)
{
    FFault = fault;
    uc_emu_stop(FEngine.get());
}

} // namespace telvo::rig
