#pragma once

#include "manager/link/port/frames.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/messages/message.h"

#include <memory>

namespace telvo::manager {

/// One request to a unit. Once it is queued only `retriesLeft` and `sent` change, and only the port thread
/// uses them.
struct TModbusRequest {
    QByteArray frame;
    POnlineUnit unit;
    /// Of a read or write of a register.
    int registerIndex = reg::None;
    /// Of a file request: where its results go.
    WindowHandle window = NoWindow;
    bool background = false;
    /// Lowered by every transmission; used up when negative.
    std::int64_t retriesLeft = 0;
    bool sent = false;
    /// Of a write: the order in which the port's writes were added, which the writes of one register keep.
    std::uint64_t serial = 0;

    bool Is(modbus::Function function) const { return modbus::FunctionOf(frame) == function; }
    bool IsRead() const { return Is(modbus::Function::ReadRegisters); }
    bool IsWrite() const { return Is(modbus::Function::WriteRegister) || Is(modbus::Function::WriteRegisters); }
    bool IsFileRequest() const { return !IsRead() && !IsWrite(); }
    bool HasSameRegister(const TModbusRequest& other) const
    {
        return unit == other.unit && registerIndex == other.registerIndex;
    }

    TRegClass& Register() const { return unit->Map()[registerIndex]; }
    ReadKind Kind() const { return background ? ReadKind::Background : ReadKind::Normal; }
};

using PRequest = std::shared_ptr<TModbusRequest>;

/// The record of a WM_FILE_RECORD that answers a read: at most `modbus::MaxRecordSize` bytes.
struct TFileRecordData {
    QByteArray data;
};

/// The lParam of a WM_FILE_ERROR for a request that was refused or has used up its retries.
inline constexpr MessageParam FileRequestFailed = -1;

} // namespace telvo::manager
