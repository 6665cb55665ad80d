#pragma once

#include "kits/siren/alarm_records.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace telvo::dialer {

/// An alphanumeric pager's number is that of its service, an "A", and the pager's id.
QString TapDialNumber(const QString& number);
QString TapPagerId(const QString& number);

/// The lines as one line of ASCII, cut into TAP blocks, each with its checksum and closing CR.
QByteArrayList TapBlocks(const QString& pagerId, const QStringList& lines);

/// The dial string that keys the alarm into the numeric pager of its current destination.
QString BuildNumericPage(const TQueEntry& entry);

} // namespace telvo::dialer
