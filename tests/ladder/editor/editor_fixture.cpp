#include "tests/ladder/editor/editor_fixture.h"

#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

namespace telvo::ladder {

void CreateUnitTable()
{
    const DatabaseLocation location = ReadDatabaseLocation();
    MakeFolder(location.folder).OrThrow();
    TTable table = TTable::OpenOrCreate(location.unitTable, UnitTableSchema()).Value();
    for (const UnitRow& unit : {UnitRow{.number = 7, .description = "Tank"},
                                {.number = 12, .description = "Tank"},
                                {.number = 15, .description = "Booster"}})
        table.Insert(ValuesOf(unit)).OrThrow();
}

void InstallAssembler()
{
    for (const char* pass : {"rungbuild1", "rungbuild2"})
        CopyFileTo(test::FindProgram(pass), test::HomePath(pass)).OrThrow();
}

void WriteEditorSettings(const QByteArray& keys)
{
    // Only the editor's own keys: the file holds the other programs' settings too, such as the manager's ports.
    UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
        ini.WriteInt("Ladder", "ChildWindowState", 2);
        for (const QByteArray& line : keys.split('\n')) {
            if (const QString key = QString::fromUtf8(line).trimmed(); !key.isEmpty())
                ini.WriteString("Ladder", key.section('=', 0, 0), key.section('=', 1));
        }
    }).OrThrow();
}

void EditorTest::Start(bool onLine, const QString& file, const QByteArray& settings)
{
    WriteEditorSettings(settings);
    CreateUnitTable();
    InstallAssembler();
    window.emplace(state).Start(file);
    main.Menu({"File", "Program mode ..."});
    const test::TControl mode = gui["frmProgMode"];
    if (onLine)
        mode["lbUnits"].ClickCell(2, 0);
    else
        mode["OffLine"].Click();
    mode.Screenshot("ladder-mode");
    mode["btnOk"].Click();
}

SheetPoints EditorTest::Points()
{
    return {View().Layout(), View().ScrollPosition()};
}

void EditorTest::EditLabel(const TLadderObject& instruction, Label label, const QString& text)
{
    view.ClickAt(At(instruction, label), {.twice = true});
    Enter(text);
}

} // namespace telvo::ladder
