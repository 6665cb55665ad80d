#pragma once

#include "platform/core/date_time.h"

#include <QMap>
#include <QString>

namespace telvo::test {

/// The environment in which a real program runs under libfaketime: its clock starts at `start`, local
/// time, and runs `speed` times as fast, timers and time-outs included. Programs that it starts inherit
/// the speed, and their clocks begin at `start` anew.
QMap<QString, QString> FakeTimeEnvironment(DateTime start, double speed = 1);

} // namespace telvo::test
