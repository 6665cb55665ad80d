#pragma once

#include "ladder/editor/model/program.h"
#include "platform/core/result.h"

#include <QByteArray>

#include <functional>

// The ".ldr" file; docs/ladder.md has its format.
namespace telvo::ladder {

struct LoadCounts {
    int rungs = 0;
    int instructions = 0;
};

QByteArray ProgramText(const TLadderProgram& program);

/// Replaces the file in one step.
Result<> SaveProgram(const TLadderProgram& program, const QString& path);

/// Adds the file's rungs to a new program, and calls `progress` after every tenth. After a failure the program holds
/// what was read until then, and the error is a line for the log.
Result<LoadCounts> LoadProgram(TLadderProgram& program, const QString& path,
                               const std::function<void(LoadCounts)>& progress = {});

/// The name with "_" for each character that a program's file name may not hold.
QString CleanFileName(QString name);

/// The name by which the editor knows the program of a file: "PUMP" for "/data/pump.ldr".
QString ProgramNameOf(const QString& path);

} // namespace telvo::ladder
