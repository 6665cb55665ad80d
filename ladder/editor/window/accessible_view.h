#pragma once

namespace telvo::ladder {

/// From now on a program view tells assistive tools what it paints: each instruction as a part of its own, named by
/// its mnemonic and operand, whose value is the state of its lamps and the rows beneath. Once is enough.
void MakeProgramViewsAccessible();

class TProgramView;

/// Tells an attached screen reader of each instruction whose lamps now show otherwise than at the last call.
void TellChangedLamps(TProgramView& view);

} // namespace telvo::ladder
