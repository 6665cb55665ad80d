#pragma once

#include <QByteArray>

namespace telvo::rig {

class TStation;

/// Carries out one line of the control channel, and returns "ok ..." or "error ...".
QByteArray Execute(TStation& station, const QByteArray& line);

} // namespace telvo::rig
