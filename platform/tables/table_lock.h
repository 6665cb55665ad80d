#pragma once

#include "platform/core/file_descriptor.h"

#include <QString>

#include <chrono>

namespace telvo::sql {

/// An advisory lock, which ends with its holder however that ends. Two holders in one process exclude each
/// other as two processes do.
class TTableLock {
public:
    /// Marks a table as in use. Throws a busy `TFailure` when that is not possible within `patience`.
    static TTableLock OnTable(const QString& path, bool exclusive, std::chrono::milliseconds patience);
    /// Held for the moment in which a table's file is given its name.
    static TTableLock OnNames(std::chrono::milliseconds patience);

    TTableLock(TTableLock&&) noexcept = default;
    TTableLock& operator=(TTableLock&&) = delete;
    ~TTableLock();

private:
    explicit TTableLock(const QString& name);
    bool Acquire(bool exclusive, std::chrono::milliseconds patience);

    TFileDescriptor FFile;
};

} // namespace telvo::sql
