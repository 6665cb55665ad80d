#pragma once

#include "manager/services/schedule/core/poll.h"
#include "platform/tables/table.h"

namespace telvo::manager {

/// "Polling.db". Passwords are stored scrambled, and only the owner may read the file.
class TPollTable {
public:
    /// Creates a missing table, and adds the fields that an older one lacks. One that is beyond that is replaced, which
    /// the operator is told. After a failure every other call fails.
    Result<> Open(const QString& folder);

    /// The earliest first.
    Result<std::vector<Poll>> Polls() const;

    // These two begin a fresh occurrence at `nextPoll`.
    Result<> AddPoll(const Poll& poll);
    /// False when there is no poll with that number.
    Result<bool> UpdatePoll(const Poll& poll);

    Result<> DeletePoll(int number);
    /// Stores the times and attempts of `poll`, unless it has been deleted or moved since it was due at `wasDue`.
    Result<> Reschedule(const Poll& poll, DateTime wasDue);
    /// Returns their number.
    Result<std::int64_t> DeleteFinished();

private:
    TableResult<TTable> FTable = TableError{TableError::Failure, "The polling database is not open."};
};

} // namespace telvo::manager
