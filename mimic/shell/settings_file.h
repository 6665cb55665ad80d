#pragma once

#include "mimic/model/host.h"
#include "platform/core/ini_document.h"
#include "platform/core/result.h"

namespace telvo::mimic {

Settings ReadSettings(const TIniDocument& ini);
/// Writes all but the time slice into the suite's settings file.
Result<> WriteSettings(const Settings& settings);

} // namespace telvo::mimic
