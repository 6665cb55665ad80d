#pragma once

namespace telvo::ladder {

class TfrmLadderProgram;

/// Asks which rungs to print, and prints them. Esc gives up.
void PrintProgram(TfrmLadderProgram& window);

} // namespace telvo::ladder
