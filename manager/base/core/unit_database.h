#pragma once

#include "common/schemas/unit_schema.h"
#include "platform/core/result.h"
#include "platform/tables/table.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace telvo::manager {

/// What the operator enters for a unit.
struct UnitDetails {
    QString description;
    QString phoneNum;
    int portNum = 0; ///< The port's index, or `AnyModemPort`.
    int slaveId = 0;
};

/// The owner of "units.db", which it keeps open from `SetupUnitDatabase` on. For the main thread.
class TdmUnitDB : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Opens the table, after creating a missing one or rebuilding one whose fields are out of date. A failure leaves
    /// the file as it was, and logs its reason.
    Result<> SetupUnitDatabase(const QString& path);

    /// All units, by number.
    Result<std::vector<UnitRow>> Units() const;
    /// Nothing too when the table cannot be read, which is logged.
    std::optional<UnitRow> FindUnit(int number) const;
    /// The lowest number that is free.
    Result<int> NextUnitIndex() const;

    /// Gives the unit the next number, which is returned, and a directory of its own.
    Result<int> AddUnit(const UnitDetails& details);
    /// Returns the unit's number: a new one when `number` has vanished and the unit was added again.
    Result<int> UpdateUnit(int number, const UnitDetails& details);
    /// Stores all of `changes` or none: `ChangeUnit(3, {{unit_field::LastUser, name}})`. Fails without such a unit.
    Result<> ChangeUnit(int number, const NamedValues& changes);
    /// Removes the row, and leaves the unit's files to the caller.
    Result<> DeleteUnit(int number);

    /// Makes a new directory called `wanted`, or else that with "_0" to "_99". Returns its name, or `UnknownUnitDir`.
    static QString CreateUnitDir(const QString& wanted);

signals:
    /// A line for the splash window, to be left there for `pause`.
    void SetupStatus(const QString& text, std::chrono::milliseconds pause);
    /// Between these two nothing else in the process, such as the library, may have the table open.
    void RebuildStarting();
    void RebuildEnded();

private:
    TableResult<> CheckUnitTable(const QString& path);
    TableResult<> CreateUnitTable(const QString& path);
    TableResult<> RebuildUnitTable(const QString& path);

    Result<TTable> FTable = Error{"The unit database is not open."};
};

} // namespace telvo::manager
