#pragma once

// The files that the manager keeps for a unit, and their removal.

#include "common/schemas/unit_schema.h"

#include <QStringList>

namespace telvo::manager {

struct UnitFileStatus {
    bool directory = false;
    bool registerCache = false;
    bool uafMap = false;
    bool dataLog = false;
    bool eventLog = false;
};

UnitFileStatus LookAtUnitFiles(const UnitRow& unit);

QString RegisterCachePath(const UnitRow& unit);

// These go on after a failure, and return a text for each. The viewers' archives stay.
QStringList DeleteDataLogTables(int unitNumber);
QStringList DeleteEventFiles(const UnitRow& unit);

struct UnitDeletion {
    QStringList errors;
    /// Tells where the operator's own files went; empty when there were none.
    QString backupNotice;
};

/// Deletes what the manager made. A directory that holds anything else moves to "LostFound".
UnitDeletion DeleteUnitFiles(const UnitRow& unit);

} // namespace telvo::manager
