#pragma once

#include <cstdint>
#include <span>

struct uc_struct;

namespace telvo::rig {

/// The addresses of the firmware's floating-point routines.
std::span<const std::uint32_t> FirmwareEntryPoints();

/// Does the work of the routine that the processor has just entered. Like a compiled routine, it leaves junk in
/// D1, A0 and the unused part of D0. Returns false when an argument points at no memory.
bool RunFirmwareRoutine(uc_struct* engine, std::uint32_t entryPoint);

} // namespace telvo::rig
