#pragma once

#include "common/delivery/handshake.h"
#include "platform/core/date_time.h"

#include <QStringList>

namespace telvo::linkdial {

/// The name under which a local file is stored on the server.
QString FileNameOfPath(const QString& path);

/// Whether the server's `listing` shows the file `name` with a stamp no older than `modified`, to the minute. Pages
/// never are current, nor is a file whose line cannot be read. Adds the stamps that it compared to `report`.
bool HostFileIsCurrent(const QStringList& listing, const QString& name, DateTime modified, DateTime jobDate,
                       UploadReport& report);

} // namespace telvo::linkdial
