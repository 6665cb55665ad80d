#pragma once

#include <string>

namespace telvo::assembler {

/// Turns the intermediate files into the load image `<programName>.Lod`, then deletes them.
/// Throws `AssemblyError`.
void SecondPass(const std::string& programName);

} // namespace telvo::assembler
