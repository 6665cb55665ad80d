#include "manager/base/core/unit_database.h"

#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "platform/core/file_names.h"
#include "platform/tables/table_files.h"

#include <QDir>
#include <QScopeGuard>

namespace telvo::manager {

using namespace std::chrono_literals;

namespace {

constexpr int DirSuffixCount = 100;

TableResult<bool> CheckTableStructure(const QString& path)
{
    const auto table = TTable::Open(path, TableAccess::ReadOnly);
    if (!table)
        return table.Failure();
    return table->Fields() == UnitTableSchema().fields;
}

TableResult<> CopyRows(const QString& from, const QString& to)
{
    const auto source = TTable::Open(from, TableAccess::ReadOnly);
    if (!source)
        return source.Failure();
    auto target = TTable::Open(to);
    if (!target)
        return target.Failure();
    const auto appended = target->AppendRowsOf(*source);
    return appended ? TableResult<>() : appended.Failure();
}

/// Keeps the table at `path` as "<name>Old.db", and gives `rebuilt` its name.
TableResult<> ReplaceTable(const QString& path, const QString& rebuilt)
{
    const QString old = WithExtension(path, {}) + "Old.db";
    TableResult<> setAside = DeleteTable(old);
    if (setAside)
        setAside = RenameTable(path, old);
    if (!setAside) {
        PostMessageBox("Cannot rebuild unit database. Make sure all other Telvo 7000 applications are closed.",
                       NoTimeout, BoxButton::Ok, BoxType::Error);
        return setAside;
    }
    TableResult<> replaced = RenameTable(rebuilt, path);
    if (!replaced)
        LogFailure(RenameTable(old, path));
    return replaced;
}

} // namespace

Result<> TdmUnitDB::SetupUnitDatabase(const QString& path)
{
    const Error failure{"T7000 Database Setup Error."};
    FTable = failure;
    if (!LogFailure(CheckUnitTable(path)))
        return failure;
    auto table = TTable::Open(path);
    if (!LogFailure(table))
        return failure;
    FTable = *std::move(table);
    return {};
}

TableResult<> TdmUnitDB::CheckUnitTable(const QString& path)
{
    if (!TableExists(path))
        return CreateUnitTable(path);
    const TableResult<bool> matches = CheckTableStructure(path);
    if (!matches)
        return matches.Failure();
    return *matches ? TableResult<>() : RebuildUnitTable(path);
}

TableResult<> TdmUnitDB::CreateUnitTable(const QString& path)
{
    emit SetupStatus("Creating Unit Database...", 0ms);
    return CreateTable(path, UnitTableSchema());
}

TableResult<> TdmUnitDB::RebuildUnitTable(const QString& path)
{
    emit RebuildStarting();
    emit SetupStatus("Updating Unit Database Table Structure...", 500ms);

    // Filled aside, so that neither a failure nor a crash leaves an empty table under the real name.
    const QString rebuilt = FolderOf(path) + ".rebuilt-" + FileNameOf(path);
    const auto finish = qScopeGuard([&] {
        LogFailure(DeleteTable(rebuilt));
        emit RebuildEnded();
    });
    TableResult<> done = DeleteTable(rebuilt);
    if (done)
        done = CreateUnitTable(rebuilt);
    if (done)
        done = CopyRows(path, rebuilt);
    return done ? ReplaceTable(path, rebuilt) : done;
}

Result<std::vector<UnitRow>> TdmUnitDB::Units() const
{
    if (!FTable)
        return FTable.Failure();
    auto units = ReadUnitRows(*FTable);
    if (!units)
        return units.Failure().Plain();
    return *std::move(units);
}

std::optional<UnitRow> TdmUnitDB::FindUnit(int number) const
{
    if (!LogFailure(FTable))
        return std::nullopt;
    const auto unit = FindUnitRow(*FTable, number);
    return LogFailure(unit) ? *unit : std::nullopt;
}

Result<int> TdmUnitDB::NextUnitIndex() const
{
    const auto units = Units();
    if (!units)
        return units.Failure();
    int number = 0;
    for (const UnitRow& unit : *units) {
        if (unit.number == number)
            ++number;
    }
    return number;
}

Result<int> TdmUnitDB::AddUnit(const UnitDetails& details)
{
    const Result<int> number = NextUnitIndex();
    if (!number)
        return number;
    const UnitRow unit{.number = *number,
                       .slaveId = details.slaveId,
                       .portNum = details.portNum,
                       .description = details.description,
                       .phoneNum = details.phoneNum,
                       .dir = CreateUnitDir(WorkingDirectory() + QString::number(*number))};
    if (const auto added = FTable->Insert(ValuesOf(unit)); !added) {
        if (IsUnitDir(unit.dir))
            QDir().rmdir(unit.dir);
        return added.Failure().Plain();
    }
    return number;
}

Result<int> TdmUnitDB::UpdateUnit(int number, const UnitDetails& details)
{
    if (!FTable)
        return FTable.Failure();
    const auto found = FTable->Update({number}, {{unit_field::Description, details.description},
                                                 {unit_field::PhoneNum, details.phoneNum},
                                                 {unit_field::SlaveID, details.slaveId},
                                                 {unit_field::PortNum, details.portNum}});
    if (!found)
        return found.Failure().Plain();
    return *found ? Result<int>(number) : AddUnit(details);
}

Result<> TdmUnitDB::ChangeUnit(int number, const NamedValues& changes)
{
    if (!FTable)
        return FTable.Failure();
    const auto found = FTable->Update({number}, changes);
    if (!found)
        return found.Failure().Plain();
    return *found ? Result<>() : Error{QString("Unit %1 is not in the unit database.").arg(number)};
}

Result<> TdmUnitDB::DeleteUnit(int number)
{
    if (!FTable)
        return FTable.Failure();
    const auto deleted = FTable->Delete({number});
    return deleted ? Result<>() : deleted.Failure().Plain();
}

QString TdmUnitDB::CreateUnitDir(const QString& wanted)
{
    for (int suffix = -1; suffix < DirSuffixCount; ++suffix) {
        const QString directory = suffix < 0 ? wanted : wanted + '_' + QString::number(suffix);
        if (QDir().mkdir(ResolvePath(directory))) {
            AddStatusMessage(1, "Unit dir created: " + directory);
            return directory;
        }
    }
    AddStatusMessage(1, "Unable to Create Unit Directory!");
    return UnknownUnitDir;
}

} // namespace telvo::manager
