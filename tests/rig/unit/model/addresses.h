#pragma once

#include <QByteArray>

#include <cstdint>

namespace telvo::rig {

inline constexpr int NewUnitAddress = 255;
inline constexpr int PointCount = 144;
inline constexpr int AlarmCount = 64;
inline constexpr int UserCount = 64;
/// Logs and uploads travel in file records of this many bytes.
inline constexpr int PacketSize = 244;
/// The C compiler's result code for success.
inline constexpr int NoErrors = 48;

enum class AlarmState { None, Waiting, NotConfigured, Outstanding, Cleared, Alarm, Low, High };
enum class AlarmStatus { Okay, NotOkay, Low, High };

/// Each has the number of the file that takes its records. The last record goes to the file after it.
enum class Upload { ControlFirmware = 0, CommFirmware = 2, CSource = 6, LadderImage = 9, LadderSource = 14 };

/// The code of a data point such as "I,0,3". Throws `std::invalid_argument` for anything else.
std::uint32_t PointCode(const QByteArray& text);

/// Addresses in the unit's memory, which count bytes.
namespace at {

inline constexpr int AlarmsExist = 0x0104;
inline constexpr int LogInterval = 0x0200;
inline constexpr int LogEnable = 0x0204;
inline constexpr int LogReset = 0x0206;
inline constexpr int NextLogTime = 0x020A;
inline constexpr int RecordsUsed = 0x0210;
inline constexpr int RecordsLeft = 0x0214;
inline constexpr int LoggedPoints = 0x0300;
/// Month, day, year, hour, minute and second, a word each.
inline constexpr int Calendar = 0x0500;
inline constexpr int Supplies = 0x050C;
inline constexpr int CommVersion = 0x0530;
inline constexpr int ControlVersion = 0x0534;
inline constexpr int CommResets = 0x0540;
inline constexpr int ControlResets = 0x0542;
inline constexpr int ControlSwitch = 0x0544;
inline constexpr int SlaveAddress = 0x0800;
inline constexpr int UnitId = 0x0802;
inline constexpr int UnitIdSize = 16;
inline constexpr int UnitName = 0x0812;
/// Of the unit, a point, an alarm or a destination.
inline constexpr int NameSize = 24;
inline constexpr int Command = 0x083A;
inline constexpr int RealTimeClock = 0x0844;
inline constexpr int AlarmBitmap = 0x086E;
inline constexpr int CEnable = 0x0902;
inline constexpr int CRunning = 0x0904;
inline constexpr int CDuration = 0x090A;
inline constexpr int CValid = 0x090C;
inline constexpr int LadderEnable = 0x0910;
inline constexpr int LadderRunning = 0x0912;
inline constexpr int LadderValid = 0x091A;
inline constexpr int UserName = 0x0B00;
inline constexpr int Password = 0x0B10;
inline constexpr int LogonTextSize = 16;
inline constexpr int PasswordsEnabled = 0x0B20;
inline constexpr int AccessLevel = 0x0B22;
inline constexpr int UserNumber = 0x0B24;
inline constexpr int CSize = 0x0D02;
inline constexpr int LadderSize = 0x0D04;
inline constexpr int CCompiling = 0x0D06;
inline constexpr int CResult = 0xE800;
inline constexpr int CLine = 0xE802;
inline constexpr int DayOfWeek = 0xE804;
inline constexpr int CommBootVersion = 0xE806;
inline constexpr int ControlBootVersion = 0xE80A;

// clang-format off
/// Modules count from 1.
constexpr int ModuleType(int module) { return 0x0E00 + 28 * (module - 1); }
constexpr int BitWord(int number) { return 0xA800 + 2 * number; }
/// Three words each: flags, preset and value.
constexpr int Timer(int number) { return 0xB000 + 6 * number; }
constexpr int Counter(int number) { return 0xC000 + 6 * number; }
constexpr int LadderVariable(int number) { return 0xD000 + 4 * number; }
constexpr int CVariable(int number) { return 0xF000 + 4 * number; }
// clang-format on

/// Points 0..15 are the inputs I,0,n and 16..23 the outputs O,0,n. Eight follow for each module.
struct Point {
    constexpr explicit Point(int number) : name(0x3000 + 64 * number), value(0x9000 + 28 * number) {}

    int name;
    int label = name + 24;
    int units = name + 26;
    int location = name + 42;
    int value;
    int type = value + 4;
    int forcedStatus = value + 6;
    int calibration = value + 8;
    int tableLow = value + 12;
    int tableHigh = value + 16;
    int minimum = value + 20;
    int maximum = value + 24;
};

struct Alarm {
    constexpr explicit Alarm(int number) : name(0x6000 + 64 * number) {}

    int name;
    int type = name + 24;
    int source = name + 26;
    int lowLimit = name + 30;
    int highLimit = name + 34;
    int callList = name + 40;
    int enable = name + 48;
    int state = name + 54;
    int status = name + 56;
};

struct Destination {
    constexpr explicit Destination(int number) : name(0x1000 + 128 * number) {}

    int name;
    int location = name + 24;
    int type = name + 88;
    int mode = name + 92;
    /// A word for each of the four.
    int zones = name + 94;
    int delay = name + 102;
};

struct User {
    constexpr explicit User(int number) : name(0x7400 + 42 * number) {}

    int name;
    int password = name + 16;
    int level = name + 32;
    int lastLogin = name + 34;
    int loginCount = name + 38;
};

} // namespace at
} // namespace telvo::rig
