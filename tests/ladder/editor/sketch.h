#pragma once

#include "ladder/editor/model/program.h"

#include <QStringList>

// Programs written as text: "XIC:I,0,0 ( XIO:I,0,1 / XIC:O,0,0 ) OTE:O,0,0" is a contact, a branch with its upper
// and then its lower path, and a coil.
namespace telvo::ladder {

/// Appends a rung for each text. No rule of editing applies.
void Sketch(TLadderProgram& program, const QStringList& rungs);

/// The rungs in the same form.
QStringList SketchOf(const TLadderProgram& program);

/// Saves such rungs in the test's program folder.
void WriteProgram(const QString& fileName, const QStringList& rungs);

/// An instruction of a rung, counted in the order of the file.
TLadderInstruction& InstructionAt(const TLadderProgram& program, int rung, int index);

/// The file of the rung above, with titles.
extern const QByteArray PumpFile;

} // namespace telvo::ladder
