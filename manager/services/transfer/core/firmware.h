#pragma once

#include "manager/services/transfer/core/file_transfer.h"

#include <QString>

#include <optional>

namespace telvo::manager {

/// The processor that a firmware file's name, without its folder, stands for.
std::optional<UploadFile> ProcessorOfFile(const QString& fileName);

/// Why a communications processor of this version should not get this file; empty when it may.
QString CommFirmwareObjection(float version, const QString& fileName);

/// Ends all polls of the unit and empties its port's queue of it. What is not confirmed in time is logged. Pumps.
void SilenceUnit(const TOnlineUnit& unit);

} // namespace telvo::manager
