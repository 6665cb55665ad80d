#pragma once

#include <string>

namespace telvo::assembler {

/// Turns the rung text `<programName>.dat` into the intermediate files. Throws `AssemblyError`.
void FirstPass(const std::string& programName);

} // namespace telvo::assembler
