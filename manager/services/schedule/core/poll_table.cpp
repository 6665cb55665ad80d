#include "manager/services/schedule/core/poll_table.h"

#include "common/password/password_file.h"
#include "common/schemas/database_location.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "platform/core/text.h"
#include "platform/tables/table_files.h"

#include <QFile>

namespace telvo::manager {

namespace {

constexpr int LogonSize = 16;
constexpr std::chrono::seconds RebuildBoxTimeout{10};
constexpr const char* LaterFields[] = {"WebStatus", "printEventlog", "printDatalog"};

constexpr std::pair<const char*, bool PollActions::*> ActionFields[] = {{"Eventlog", &PollActions::eventLog},
                                                                        {"Datalog", &PollActions::dataLog},
                                                                        {"Reset", &PollActions::reset},
                                                                        {"WebStatus", &PollActions::webStatus},
                                                                        {"printEventlog", &PollActions::printEventLog},
                                                                        {"printDatalog", &PollActions::printDataLog}};

TableSchema PollSchema()
{
    using enum FieldType;
    return {.fields = {FieldDef{"NextPoll", Timestamp}.Required(),
                       FieldDef{"PollNum", AutoIncrement}.Required(),
                       FieldDef{"UnitID", Integer}.Required(),
                       {"Interval", Integer},
                       {"Eventlog", Boolean},
                       {"Datalog", Boolean},
                       {"Reset", Boolean},
                       {"WebStatus", Boolean},
                       {"Attempts", Integer},
                       {"NextHold", Timestamp},
                       {"Username", Text, LogonSize},
                       {"Password", Text, LogonSize},
                       {"printEventlog", Boolean},
                       {"printDatalog", Boolean}},
            .key = {"NextPoll", "PollNum"},
            .keyName = "Poll",
            .holdsSecrets = true};
}

TableResult<> AddLaterFields(TTable& table)
{
    AddStatusMessage(1, "Polling Database missing new field, Restructuring.");
    for (const char* name : LaterFields) {
        if (FindField(table.Fields(), name))
            continue;
        if (TableResult<> added = table.AddField({name, FieldType::Boolean}); !added)
            return added;
        AddStatusMessage(1, QString("Added new field to polling.db: '%1'").arg(name));
    }
    return {};
}

/// Why the table must be replaced; empty when it need not be. A table that is merely busy is a failure.
TableResult<QString> Restructure(const QString& path)
{
    TableResult<TTable> table = TTable::OpenOrCreate(path, PollSchema());
    if (!table)
        return table.Failure();
    const std::size_t wanted = PollSchema().fields.size();
    if (table->Fields().size() > wanted)
        return QString("Polling Database format incorrect, Rebuilding.");
    if (table->Fields().size() < wanted) {
        if (const TableResult<> added = AddLaterFields(*table); !added)
            return added.Failure();
    }
    if (table->Fields().size() != wanted)
        return QString("Polling Database missing new field, Restructure failed. Rebuilding Polling Database.");
    return QString();
}

void DeletePollFiles(const QString& path)
{
    const auto complain = [](const QString& file) {
        TimedMessageBox(QString("Error %1 Deleting File: %2").arg(errno).arg(file), NoTimeout, BoxButton::Ok,
                        BoxType::Error);
    };
    if (!DeleteTable(path))
        return complain(path);
    for (const QString& file : FindFiles(WithExtension(path, ".*"))) {
        if (!QFile::remove(file))
            complain(file);
    }
}

// A character of the field stands for a byte of the scrambled password, and may be zero.
Result<Poll> ToPoll(const TTableRecord& row)
{
    const Result<QByteArray> password = ScramblePassword(row["Password"].ToText().toLatin1());
    if (!password)
        return password.Failure();
    Poll poll{.number = row["PollNum"].ToInt(),
              .unitNumber = row["UnitID"].ToInt(),
              .interval = row["Interval"].ToInt(),
              .nextPoll = row["NextPoll"].ToDateTime().value_or(DateTime()),
              .attempts = row["Attempts"].ToInt(),
              .logon = {row["Username"].ToText(), FromWindows1252(*password)}};
    poll.nextHold = poll.attempts == 0 ? poll.nextPoll : row["NextHold"].ToDateTime().value_or(poll.nextPoll);
    for (const auto& [field, action] : ActionFields)
        poll.actions.*action = row[field].ToBool();
    return poll;
}

Result<NamedValues> FreshValuesOf(const Poll& poll)
{
    const Result<QByteArray> password = ScramblePassword(ToWindows1252(poll.logon.password).left(LogonSize));
    if (!password)
        return password.Failure();
    NamedValues values{{"NextPoll", poll.nextPoll},
                       {"UnitID", poll.unitNumber},
                       {"Interval", poll.interval},
                       {"Attempts", 0},
                       {"NextHold", poll.nextPoll},
                       {"Username", poll.logon.userName},
                       {"Password", QString::fromLatin1(password->constData(), password->size())}};
    for (const auto& [field, action] : ActionFields)
        values.push_back({field, poll.actions.*action});
    return values;
}

RowFilter Numbered(int number)
{
    return {"PollNum = ?", {number}};
}

template <typename T>
Result<> OutcomeOf(const TableResult<T>& result)
{
    return result ? Result<>() : result.Failure().Plain();
}

} // namespace

Result<> TPollTable::Open(const QString& folder)
{
    const QString path = TablePath(folder, "Polling");
    const TableResult<QString> objection = Restructure(path);
    if (!objection)
        return objection.Failure().Plain();
    if (!objection->isEmpty()) {
        TimedMessageBox(*objection, RebuildBoxTimeout, BoxButton::Ok, BoxType::Error);
        DeletePollFiles(path);
    }
    FTable = objection->isEmpty() ? TTable::Open(path) : TTable::Create(path, PollSchema());
    if (FTable)
        QFile::setPermissions(ResolvePath(path), QFile::ReadOwner | QFile::WriteOwner);
    return OutcomeOf(FTable);
}

Result<std::vector<Poll>> TPollTable::Polls() const
{
    const TableResult<TableRecords> rows = FTable ? FTable->Select() : FTable.Failure();
    if (!rows)
        return rows.Failure().Plain();
    std::vector<Poll> polls;
    for (const TTableRecord& row : *rows) {
        const Result<Poll> poll = ToPoll(row);
        if (!poll)
            return poll.Failure();
        polls.push_back(*poll);
    }
    return polls;
}

Result<> TPollTable::AddPoll(const Poll& poll)
{
    const Result<NamedValues> values = FreshValuesOf(poll);
    if (!values)
        return values.Failure();
    return OutcomeOf(FTable ? FTable->Insert(*values) : FTable.Failure());
}

Result<bool> TPollTable::UpdatePoll(const Poll& poll)
{
    const Result<NamedValues> values = FreshValuesOf(poll);
    if (!values)
        return values.Failure();
    const auto changed = FTable ? FTable->UpdateWhere(Numbered(poll.number), *values) : FTable.Failure();
    if (!changed)
        return changed.Failure().Plain();
    return *changed > 0;
}

Result<> TPollTable::DeletePoll(int number)
{
    return OutcomeOf(FTable ? FTable->DeleteWhere(Numbered(number)) : FTable.Failure());
}

Result<> TPollTable::Reschedule(const Poll& poll, DateTime wasDue)
{
    const NamedValues changes{{"NextPoll", poll.nextPoll}, {"NextHold", poll.nextHold}, {"Attempts", poll.attempts}};
    return OutcomeOf(FTable ? FTable->Update({wasDue, poll.number}, changes) : FTable.Failure());
}

Result<std::int64_t> TPollTable::DeleteFinished()
{
    const auto deleted = FTable ? FTable->DeleteWhere({"NextPoll = ?", {DateTime()}}) : FTable.Failure();
    if (!deleted)
        return deleted.Failure().Plain();
    return *deleted;
}

} // namespace telvo::manager
