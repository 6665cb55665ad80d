#pragma once

#include "tests/rig/processor/processor.h"

#include <string>
#include <string_view>

// These run the real passes in the test's program folder, on a program named "pump".

namespace telvo::test {

/// Runs pass 1 or 2 and returns its status line. Checks the form of the status file, and the exit code.
std::string RunPass(int pass);

/// Writes the rung text and runs pass 1.
std::string RunFirstPass(std::string_view text);

/// The status line of the first pass that fails, or "Ok".
std::string Assemble(std::string_view text);

/// The load image's text. Throws when a pass fails.
std::string ImageOf(std::string_view text);

/// A processor with the assembled text loaded.
rig::TProcessor Load(std::string_view text);

} // namespace telvo::test
