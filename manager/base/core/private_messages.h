#pragma once

// The messages between the manager's threads and windows. `WM_` ones go to a window and `TM_` ones to a
// thread's queue, so one number may serve for one of each. All are posted, but for WM_CLOSE_UNIT_FORMS.
//
// A "unit" parameter is the id of a unit entry, which the receiver looks up. A "record" travels in
// `Message::record`, and its type is declared beside the thread or window that makes it.
// Port numbers are 1 to 5, port indexes 0 to 4.

#include "platform/messages/message.h"

namespace telvo::manager {

inline constexpr MessageRange PrivateMessages{0x8064, 0x8098};

// To the listeners of a register map. wParam: unit, lParam: register index.
inline constexpr MessageNumber WM_REG_READ = 0x8064; ///< Also after an exception reply.
inline constexpr MessageNumber WM_REG_READ_QUEUED = 0x8065;
inline constexpr MessageNumber WM_REG_WRITE_QUEUED = 0x8066;
inline constexpr MessageNumber WM_REG_WRITE_DONE = 0x8067;
/// The unit refuses requests, and logging on again with the user name and password that it has did not help. lParam:
/// the access level's register, so that a listener which takes every notice for a read is not misled.
inline constexpr MessageNumber WM_LOGON_REFUSED = 0x8087;
/// The carrier of the unit's telephone call has gone. lParam as for WM_LOGON_REFUSED.
inline constexpr MessageNumber WM_CALL_ENDED = 0x8094;
/// The unit refused requests, and logging on again with its user name and password gave access: what it refused
/// meanwhile is to be sent again. lParam as for WM_LOGON_REFUSED.
inline constexpr MessageNumber WM_LOGON_RENEWED = 0x8099;

// To the window that queued a file-record request.
/// A read: wParam is the byte count, and the record holds the bytes. A write: lParam is the record number.
inline constexpr MessageNumber WM_FILE_RECORD = 0x8068;
inline constexpr MessageNumber WM_FILE_DONE = 0x8069;  ///< A closing record was acknowledged.
inline constexpr MessageNumber WM_FILE_ERROR = 0x806A; ///< lParam: the first echoed byte that differs, or -1.

// To the main window.
inline constexpr MessageNumber WM_PORT_OPENED = 0x806B; ///< lParam: port number.
inline constexpr MessageNumber WM_PORT_CLOSED = 0x806C; ///< lParam: port number.
/// wParam: a `PortErrorParam`. Relayed without parameters to the unit windows on that port.
inline constexpr MessageNumber WM_PORT_ERROR = 0x8091;
inline constexpr MessageNumber WM_INCOMING_CALL = 0x8093; ///< lParam: port index.
inline constexpr MessageNumber WM_RING_TIMEOUT = 0x8096;  ///< lParam: port index.
inline constexpr MessageNumber WM_ASYNC_MESSAGE = 0x8098; ///< Record: a `MessageBoxRequest`.

// To a port thread. The events are those of `named_events.h`.
inline constexpr MessageNumber TM_PORT_OPEN = 0x806B;  ///< Sets `PortInitialized`.
inline constexpr MessageNumber TM_PORT_CLOSE = 0x806C; ///< Unless a session uses it. Sets `PortInitialized`.
inline constexpr MessageNumber TM_SNOOP = 0x806D;      ///< wParam: 1 on, else off.
inline constexpr MessageNumber TM_STATS_OFF = 0x8072;
inline constexpr MessageNumber TM_STATS_ON = 0x8073; ///< Every statistic is posted once, then as it changes.
inline constexpr MessageNumber TM_RESET_STATS = 0x8083;
inline constexpr MessageNumber TM_PORT_CONFIG = 0x808B;      ///< Record: `TPortSettings`. Sets `PortInitialized`.
inline constexpr MessageNumber TM_CLEAR_PORT_QUEUE = 0x808C; ///< Of a unit. lParam 1 sets `PortQueueCleared`.
inline constexpr MessageNumber TM_END_SESSION = 0x808D;      ///< Of a unit. Sets `UnitDisconnected`.
inline constexpr MessageNumber TM_RELOGIN = 0x808E;          ///< Writes a unit's user name and password again.
inline constexpr MessageNumber TM_REPORT_SLAVE_ID = 0x808F;  ///< wParam: slave address. Sets `UnitIdCompleted`.
inline constexpr MessageNumber TM_TERMINATE = 0x8092;

// To the port status window. wParam: port index.
inline constexpr MessageNumber WM_SNOOP_TX_BYTE = 0x806E; ///< lParam: the byte.
inline constexpr MessageNumber WM_SNOOP_RX_BYTE = 0x806F; ///< lParam: the byte.
inline constexpr MessageNumber WM_SNOOP_TX = 0x8070;      ///< lParam: 1 as a frame starts, 0 as it ends.
inline constexpr MessageNumber WM_SNOOP_RX = 0x8071;      ///< lParam: 1 as a reply starts, 0 as it ends.

// To the port status window. wParam: port index, lParam: the value.
inline constexpr MessageNumber WM_STAT_NO_REPLIES = 0x8074;
inline constexpr MessageNumber WM_STAT_PACKETS_RECEIVED = 0x8075;
inline constexpr MessageNumber WM_STAT_PACKETS_SENT = 0x8076;
inline constexpr MessageNumber WM_STAT_BYTES_SENT = 0x8077;
inline constexpr MessageNumber WM_STAT_BYTES_RECEIVED = 0x8078;
inline constexpr MessageNumber WM_STAT_UNHANDLED = 0x8079;
inline constexpr MessageNumber WM_STAT_HANDLED = 0x807A;
inline constexpr MessageNumber WM_STAT_BAD_CRCS = 0x807B;
inline constexpr MessageNumber WM_STAT_NORMAL_QUEUE = 0x807C;
inline constexpr MessageNumber WM_STAT_BACKGROUND_QUEUE = 0x807D;
inline constexpr MessageNumber WM_STAT_HIGH_QUEUE = 0x807E;
inline constexpr MessageNumber WM_STAT_TPS = 0x807F; ///< Replies per second, as a `float` record.
inline constexpr MessageNumber WM_STAT_BPS = 0x8080; ///< Ten bits a byte, both directions together.
inline constexpr MessageNumber WM_STAT_DROPPED = 0x8081;
inline constexpr MessageNumber WM_STAT_EXCEPTIONS = 0x8082;
inline constexpr MessageRange StatisticMessages{WM_STAT_NO_REPLIES, WM_STAT_EXCEPTIONS};

// To the polling thread.
inline constexpr MessageNumber TM_CLEAR_POLLS = 0x8085;       ///< Sets `UnitPollsRemoved`.
inline constexpr MessageNumber TM_ADD_POLL = 0x8088;          ///< Record: unit, register and interval.
inline constexpr MessageNumber TM_REMOVE_POLL = 0x8089;       ///< Record: unit and register.
inline constexpr MessageNumber TM_REMOVE_UNIT_POLLS = 0x808A; ///< Of a unit. Sets `UnitPollsRemoved`.

// To the polling list window.
inline constexpr MessageNumber WM_POLL_ADDED = 0x8088;   ///< Record: unit, register and interval.
inline constexpr MessageNumber WM_POLL_REMOVED = 0x8089; ///< Record: unit and register.

// To a unit window.
/// Sent. Closes the unit's screens, and unless wParam is 1 the flash screen too. lParam 1 takes the window off
/// the map's listener lists. With both 1 the window closes.
inline constexpr MessageNumber WM_CLOSE_UNIT_FORMS = 0x8084;
inline constexpr MessageNumber WM_UNIT_LOGOUT = 0x8085;   ///< Closes the window, releasing the unit.
inline constexpr MessageNumber WM_UNIT_RENAME = 0x8086;   ///< The name register has changed.
inline constexpr MessageNumber WM_CVARS_CHANGED = 0x8090; ///< Also to the variables screen and the C editor.
inline constexpr MessageNumber WM_ALARM_STATE = 0x8095;   ///< wParam: 1 set, 0 cleared. lParam: alarm 0 to 63.

/// From the ladder upload window to itself: the unit could not be brought online.
inline constexpr MessageNumber WM_UPLOAD_ABORT = 0x8097;

/// What a WM_PORT_ERROR reports.
enum class PortError {
    RequestsLeft = 1, ///< Those of other units, after a purge. lParam: how many.
    LineErrorSending, ///< lParam: the line error code.
    LineErrorReceiving,
    BadCrc, ///< Or a reply that belongs to no request.
    NoReply,
    WrongReply,
};

/// The wParam of WM_PORT_ERROR.
struct PortErrorParam {
    int portNumber = 0;
    PortError error = PortError::NoReply;

    constexpr MessageParam Pack() const { return portNumber * 256 + static_cast<int>(error); }
    static constexpr PortErrorParam Unpack(MessageParam wParam)
    {
        return {static_cast<int>(wParam / 256), static_cast<PortError>(wParam % 256)};
    }
};

} // namespace telvo::manager
