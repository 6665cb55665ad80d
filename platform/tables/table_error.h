#pragma once

#include "platform/core/result.h"

#include <QString>

namespace telvo {

/// Why an operation on a table failed. A write that fails changes nothing.
struct TableError {
    enum Kind {
        Failure,
        Duplicate, ///< The key, or a unique index, already holds such a row.
        Busy,      ///< Somebody else has the table; a later try may succeed.
        DiskFull,
        Interrupted, ///< The caller asked to stop.
        Missing,     ///< There is no such file.
        Exists,      ///< The name for a new file is taken.
        NotATable,   ///< The file is something else, and was left untouched.
    };

    Kind kind = Failure;
    QString message;

    /// Lets a function that returns a plain `Result` pass the failure on.
    Error Plain() const { return {message}; }
};

template <typename T = void>
using TableResult = Result<T, TableError>;

template <typename T>
bool FailedWith(const TableResult<T>& result, TableError::Kind kind)
{
    return !result && result.Failure().kind == kind;
}

} // namespace telvo
