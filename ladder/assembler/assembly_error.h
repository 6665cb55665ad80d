#pragma once

#include <stdexcept>

namespace telvo::assembler {

/// Ends a pass. Its text becomes the line in the status file, which the editor shows to the operator.
class AssemblyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace telvo::assembler
