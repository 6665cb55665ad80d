#pragma once

#include "manager/link/registers/register_map.h"

#include <QStringList>

namespace telvo::manager {

struct PrintoutRow {
    QString name;
    QString value;
};

/// How a register reads in the programming printout; nothing for one that has no row of its own.
std::optional<PrintoutRow> RowOf(const TTelvoMap& map, int index);

/// "No" or "Yes".
QString YesNoText(bool yes);

} // namespace telvo::manager
