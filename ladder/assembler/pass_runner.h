#pragma once

#include <string>

namespace telvo::assembler {

/// A pass works in the current folder on the program of the given name, and throws `AssemblyError`.
using Pass = void (*)(const std::string& programName);

/// Runs a pass on its command line, writes the outcome to `statusFile` and returns the exit code.
int RunPass(Pass pass, const char* statusFile, int argc, char** argv);

} // namespace telvo::assembler
