#pragma once

#include "mimic/script/interpreter/dialect.h"

namespace telvo::script {

/// Settles what each name in `program` means: a local, a global, a routine, something of the environment's or of the
/// language's, in that order. A name that is none of them fails only when it is reached, since it may be a member of a
/// `with`'s object. Throws a `Fault`.
void Bind(Program& program, const Dialect& dialect, const Environment& environment);

} // namespace telvo::script
