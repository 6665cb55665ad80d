#pragma once

#include "ladder/assembler/machine_code.h"

#include <string_view>

namespace telvo::assembler {

enum class Operation { Add, Subtract, Multiply, Divide, Power };

/// The template of an operation. `types` are the letters of its first source, second source and destination.
Words ArithmeticTemplate(Operation operation, std::string_view types);

} // namespace telvo::assembler
