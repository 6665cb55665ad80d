#pragma once

#include "platform/core/ini_document.h"

#include <QString>

namespace telvo {

/// Where the shared tables lie: [Database] Location and UnitDB of the settings.
struct DatabaseLocation {
    QString folder; ///< Ends with a separator.
    QString unitTable;
};

/// The paths as the settings spell them; a relative one is taken from the program folder.
DatabaseLocation ReadDatabaseLocation(const TIniDocument& settings);
/// From the settings file as it is now.
DatabaseLocation ReadDatabaseLocation();

/// The file of the table that SQL calls `name`.
QString TablePath(const QString& folder, const QString& name);

} // namespace telvo
