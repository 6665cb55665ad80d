#pragma once

#include "common/schemas/unit_schema.h"
#include "platform/core/ini_file.h"
#include "tests/gui/control.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"

#include <QDir>
#include <gtest/gtest.h>

namespace telvo::mimic {

/// A site whose units are in one order by number, and in another by name.
class BuilderSite : public testing::Test {
protected:
    BuilderSite()
    {
        UpdateIni(SettingsPath(), [](TIniDocument& ini) { ini.WriteInt("Mimicrun", "TelvoTimeSlice", 0); }).OrThrow();
        QDir().mkpath(test::HomePath("DB"));
        TTable table = *TTable::Create(test::HomePath("DB/units.db"), UnitTableSchema());
        table.Insert(ValuesOf({.number = 1, .description = "West Well"})).OrThrow();
        table.Insert(ValuesOf({.number = 2, .description = "Mill Creek"})).OrThrow();
        table.Insert(ValuesOf({.number = 3, .description = "North Pump"})).OrThrow();
        server.HangUpUnusedUnits();
    }

    rig::TDataServer server{1, 2, 3};
};

/// The value that the inspector shows for a property; "unlisted" when it has no such row.
inline QString ShownValue(const test::TControl& inspector, const QString& caption)
{
    for (const QStringList& row : inspector["oi"].Rows()) {
        if (row.value(0) == caption)
            return row.value(1);
    }
    return "unlisted";
}

} // namespace telvo::mimic
