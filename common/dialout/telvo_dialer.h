#pragma once

// The automation interface of Ringhost, the alarm dial-out server.

#include "platform/messages/message.h"

#include <QString>

#include <cstdint>

namespace telvo::dialer {

inline constexpr auto DialerClassName = "TelvoDialer";
inline constexpr auto DialerProgram = "Ringhost";
/// Posted to the clients' windows when an alarm ends: wParam is its id, lParam `as_Acked` or `as_SelfAcked`.
inline constexpr auto AlarmStatusMessageName = "dwMSG_RinghostAlarmStatus";

/// In place of an alarm's id.
inline constexpr int NoAlarm = -1;
inline constexpr int NoCustomMessage = -1;

enum DialType : std::int32_t { dt_None, dt_Voice, dt_Fax, dt_Email, dt_AlphaNumPg, dt_NumPg, dt_Trap };

/// Of an alarm, and of each of its destinations.
enum AlarmStatus : std::int32_t {
    as_None,
    as_Qued,
    as_Dialing,
    as_VoiceCall,
    as_Faxing,
    as_Emailing,
    as_AlphaNumPging,
    as_NumPging,
    as_Traping,
    as_Answering, ///< waiting for the destination to call back
    as_VoiceAnswered,
    as_Acked,
    as_NotAcked,
    as_SelfAcked, ///< no calls are left to make, and nobody acknowledged
    as_Delivered,
    as_NotDelivered
};

enum CallMode : std::int32_t {
    cm_None,
    cm_Ack,   ///< call until acknowledged
    cm_Inform ///< call until delivered
};

enum AlarmCondition : std::int32_t { ac_None, ac_InAlarm, ac_TooLow, ac_TooHigh };

/// What is told of an alarm, and how.
struct AlarmDetails {
    int alarmUafNum = 0; ///< the unit's alarm number, 0 to 63
    QString alarmName;
    AlarmCondition alarmCondition = ac_None;
    QString ioValue;
    int custMsgNum = NoCustomMessage;
    QString unitName;
    QString unitPN; ///< the unit's phone number, which may be empty
    int unitId = 0;
    int voiceReps = 1;
    int maxCalls = 1; ///< to each destination
    int alphaNumPgSp = 1200;
    QString ackCode;
    bool recitePN = false; ///< speak the phone number
    bool reciteCM = false; ///< play the unit's identification
    bool reciteCC = false; ///< speak the alarm channel
};

/// A destination list as Sirenkit encodes it: each text holds one value of every destination.
struct TDestinationsWC {
    int count = 0;
    QString ids;
    QString numbers;
    QString names;
    QString callZones;
    QString callModes;
    QString dialTypes;
    QString interCallDelays;
};

/// One inform-only message to one destination.
struct StatusReport {
    int alarmUafNum = 0;
    QString alarmName;
    AlarmCondition alarmCondition = ac_InAlarm;
    QString ioValue;
    QString unitName;
    QString unitPN;
    int unitId = 0;
    int alphaNumPgSp = 1200;
    QString destId;
    QString destName;
    QString destNum;
    QString dialType; ///< a `DialType` in decimal, other than voice
};

/// Any method throws an `Exception` when the call fails, as when the server has gone.
class ITelvoDialer {
public:
    virtual ~ITelvoDialer() = default;

    /// The new alarm's id, 1 to 9999, or `NoAlarm` when it is refused; the server logs why.
    virtual int AddAlarm(const AlarmDetails& alarm, const TDestinationsWC& destinations) = 0;
    /// `as_None` for an unknown id.
    virtual AlarmStatus GetAlarmStatus(int id) = 0;
    /// The counts are -1 while the engine is paused.
    virtual int TotalCount() = 0;
    /// This, `AckAlarm` and `CancelAlarm` take effect between calls; false for an unknown id.
    virtual bool DeleteAlarm(int id) = 0;
    virtual bool Running() = 0;
    /// Introduces a unit with its encoded call blocks and its folder. During a call it is put off, and true.
    virtual bool IniUnit(int unitId, const QString& callZones, const QString& wavPath) = 0;
    /// Has the window told when alarms end, and returns the number of that message.
    virtual MessageNumber IniClientWinMsg(WindowHandle window) = 0;
    virtual int AckedCount() = 0;
    virtual int SelfAckedCount() = 0;
    virtual bool ReleaseClientWinMsg(WindowHandle window) = 0;
    /// An id, as from `AddAlarm`.
    virtual int AddStatus(const StatusReport& report) = 0;
    virtual bool AckAlarm(int id) = 0;
    virtual bool CancelAlarm(int id) = 0;
    /// Sets the folder of the voice messages numbered above 64.
    virtual bool IniGlobalWavDir(const QString& directory) = 0;
};

} // namespace telvo::dialer
