#pragma once

namespace telvo::ladder {

/// From now on a program view tells assistive tools what it paints: each instruction as a part of its own, named by
/// its mnemonic and operand, whose value is the state of its lamps and the rows beneath. Once is enough.
void MakeProgramViewsAccessible();

} // namespace telvo::ladder
