#include "manager/link/registers/register_layout.h"

#include "manager/link/registers/register_names.h"

#include <vector>

namespace telvo::manager {

namespace {

using namespace reg;
using enum RegisterType;

struct Role {
    bool seeded;
    bool inConfiguration;
};
constexpr Role Live{false, false};
constexpr Role Seeded{true, false};
constexpr Role Setting{true, true};
constexpr Role UnseededSetting{false, true};

template <typename Index>
struct Row {
    Index index;
    int address; ///< For a field of a record, its offset in that record.
    RegisterType type;
    int length;
    Role role;
    const char* name;
};

constexpr Row<int> Singles[] = {
    {DialMethod, 0x0100, Integer, 1, Setting, "Dial Method"},
    {VoiceReps, 0x0102, Integer, 1, Setting, "Voice Reps"},
    {AlarmsExist, 0x0104, Integer, 1, Live, "Alarms Exist"},
    {MaximumCallingRounds, 0x0106, Integer, 1, Setting, "Maximum Calling Rounds"},
    {RingsTillAnswer, 0x0108, Integer, 1, Setting, "Rings 'til Answer"},
    {CarrierWaitTime, 0x010C, Integer, 1, Setting, "Carrier Wait Time"},
    {AlphanumericPageSpeed, 0x010E, Integer, 1, Setting, "Alphanumeric Page Speed"},
    {DialingPrefix, 0x0110, String, 8, Setting, "Dialing Prefix"},
    {OnlineTimeout, 0x0118, Integer, 2, Setting, "Online Time-Out"},
    {AutoDaylightSavings, 0x011A, Boolean, 1, Setting, "Auto-Daylight Savings"},
    {SendCoverPage, 0x011C, Boolean, 1, Setting, "Send Cover Page"},
    {DataLogInterval, 0x0200, Integer, 4, Setting, "Data-log Interval"},
    {DataLogEnable, 0x0204, Boolean, 1, Setting, "Data-log Enable"},
    {DataLogReset, 0x0206, Boolean, 1, Live, "Data-log Reset"},
    {NextDataLogTime, 0x020A, Integer, 4, Seeded, "Next Data-log Time"},
    {DataLogRecordsUsed, 0x0210, Integer, 4, Seeded, "Data-log Records Used"},
    {DataLogRecordsLeft, 0x0214, Integer, 4, Seeded, "Data-log Records Left"},
    {ClockMonth, 0x0500, Integer, 2, Live, "Month"},
    {ClockDay, 0x0502, Integer, 2, Live, "Day"},
    {ClockYear, 0x0504, Integer, 2, Live, "Year"},
    {ClockHour, 0x0506, Integer, 2, Live, "Hour"},
    {ClockMinute, 0x0508, Integer, 2, Live, "Minute"},
    {ClockSecond, 0x050A, Integer, 2, Live, "Second"},
    {InputVoltageReference, 0x050C, Float, 4, Live, "Input Voltage Reference"},
    {VoiceOutVoltageReference, 0x0510, Float, 4, Live, "Voice Out Voltage Reference"},
    {LithiumBatteryVoltage, 0x0514, Float, 4, Live, "Lithium Battery Voltage"},
    {MainBatteryVoltage, 0x0518, Float, 4, Live, "Main Battery Voltage"},
    {MainPowerSupplyVoltage, 0x051C, Float, 4, Live, "Main Power Supply Voltage"},
    {PowerSupply15Volt, 0x0520, Float, 4, Live, "15 Volt Power Supply"},
    {PowerSupply24Volt, 0x0524, Float, 4, Live, "24 Volt Power Supply"},
    {OnBoardTemp, 0x0528, Float, 4, Live, "On Board Temp (deg C)"},
    {TotalCurrentConsumption, 0x052C, Float, 4, Live, "Total Current Consumption"},
    {CommRomVersion, 0x0530, Float, 4, Seeded, "Comm. ROM Version"},
    {ControlRomVersion, 0x0534, Float, 4, Seeded, "Control ROM Version"},
    {PcbRevision, 0x0538, Integer, 1, Seeded, "PCB Revision"},
    {CommProcessorStatus, 0x053A, Integer, 2, Live, "Comm. Processor Status"},
    {ControlProcessorStatus, 0x053C, Integer, 2, Live, "Control Processor Status"},
    {WatchdogTimer, 0x053E, Integer, 2, Live, "Watchdog Timer"},
    {CommResetCount, 0x0540, Integer, 2, Live, "Comm Reset Count"},
    {ControlResetCount, 0x0542, Integer, 2, Live, "Control Reset Count"},
    {ControlSwitchPosition, 0x0544, Integer, 2, Seeded, "Control Switch Position"},
    {DayStart, 0x0600, Integer, 2, Setting, "Day Start"},
    {DayEnd, 0x0602, Integer, 2, Setting, "Day End"},
    {MorningPeriods, 0x0604, Special, 2, Setting, "Morning Periods"},
    {AfternoonPeriods, 0x0606, Special, 2, Setting, "Afternoon Periods"},
    {NightPeriods, 0x0608, Special, 2, Setting, "Night Periods"},
    {ReportingInterval, 0x0700, Integer, 4, Setting, "Reporting Interval"},
    {ReportingSendReportLog, 0x0704, Integer, 1, Setting, "Reporting Send Report/Log"},
    {ReportingEventsToSend, 0x0706, Integer, 2, Setting, "Reporting: Events to Send"},
    {NextReportTime, 0x0708, Integer, 4, Setting, "Next Report Time"},
    {ReportingDataLogRecordsToSend, 0x070E, Integer, 2, Setting, "Reporting: Datalog Records to Send"},
    {SlaveAddress, 0x0800, Integer, 1, Seeded, "Slave Address"},
    {UnitIdNumber, 0x0802, String, 16, Seeded, "Unit ID Number"},
    {UnitName, 0x0812, String, 24, Seeded, "Unit Name"},
    {Placeholder, 0x0000, String, 16, Live, "<unused>"},
    {RunDiagnostic, 0x083A, Integer, 1, Live, "Run Diagnostic"},
    {DiagnosticResult, 0x083C, Integer, 1, Seeded, "Diagnostic Result"},
    {NumberOfPhrases, 0x083E, Integer, 1, Setting, "Number of Phrases"},
    {AlarmStatusType, 0x0840, Integer, 1, Setting, "Alarm Status Type"},
    {VoiceReportBitmap, 0x0842, Special, 2, Setting, "Voice Report Bitmap"},
    {RealTimeClock, 0x0844, Integer, 4, Seeded, "Real Time Clock"},
    {EmailType, 0x0848, Integer, 1, Setting, "Email Type"},
    {EmailUserId, 0x084A, String, 16, Setting, "Email User ID"},
    {EmailPassword, 0x085A, String, 16, Setting, "Email Password"},
    {RadioTimeout, 0x086A, Integer, 2, Setting, "Radio Timeout"},
    {FaultBitmap, 0x086C, Special, 2, Live, "Fault Bitmap"},
    {AlarmBitmap, 0x086E, Special, 8, Live, "Alarm Bitmap"},
    {CProgramMode, 0x0900, Integer, 2, Seeded, "C Program Mode"},
    {CProgramEnable, 0x0902, Integer, 2, Seeded, "C Program Enable"},
    {CProgramRunStopStatus, 0x0904, Integer, 2, Seeded, "C Program Run/Stop Status"},
    {CProgramReloadRate, 0x0906, Integer, 2, Seeded, "C Program Reload Rate"},
    {CProgramAvgScanTime, 0x0908, Integer, 2, Seeded, "C Program Avg. Scan Time"},
    {CProgramAvgDuration, 0x090A, Integer, 2, Seeded, "C Program Avg. Duration"},
    {CProgramValid, 0x090C, Integer, 2, Seeded, "C Program Valid"},
    {LadderMode, 0x090E, Integer, 2, Seeded, "Ladder Mode"},
    {LadderEnable, 0x0910, Integer, 2, Seeded, "Ladder Enable"},
    {LadderRunStopStatus, 0x0912, Integer, 2, Seeded, "Ladder Run/Stop Status"},
    {LadderReloadRate, 0x0914, Integer, 2, Seeded, "Ladder Reload Rate"},
    {LadderAvgScanTime, 0x0916, Integer, 2, Seeded, "Ladder Avg. Scan Time"},
    {LadderAvgDuration, 0x0918, Integer, 2, Seeded, "Ladder Avg. Duration"},
    {LadderValid, 0x091A, Integer, 2, Seeded, "Ladder Valid"},
    {CurrentUsername, 0x0B00, String, 16, Live, "Current Username"},
    {CurrentPassword, 0x0B10, String, 16, Live, "Current Password"},
    {PasswordsEnabled, 0x0B20, Boolean, 1, Setting, "Passwords Enabled"},
    {CurrentAccessLevel, 0x0B22, Integer, 1, Live, "Current Access Level"},
    {CurrentUserIdNumber, 0x0B24, Integer, 1, Live, "Current User ID Number"},
    {AcknowledgmentCode, 0x0B30, String, 6, Setting, "Acknowledgment Code"},
    {VoicePassword, 0x0B36, String, 6, Setting, "Voice Password"},
    {FlowStandardPressure, 0x0C00, Float, 4, Setting, "Flow: Standard Pressure"},
    {FlowStandardTemp, 0x0C04, Float, 4, Setting, "Flow: Standard Temp."},
    {FlowBasePressure, 0x0C08, Float, 4, Setting, "Flow: Base Pressure"},
    {FlowBaseTemp, 0x0C0C, Float, 4, Setting, "Flow: Base Temp."},
    {FlowStartHour, 0x0C10, Integer, 2, Setting, "Flow: Start Hour"},
    {FlowStartMinute, 0x0C12, Integer, 2, Setting, "Flow: Start Minute (unused)"},
    {LadderProgramName, 0xDA00, String, 24, Seeded, "Ladder Program Name"},
    {LadderProgramAuthor, 0xDA18, String, 24, Seeded, "Ladder Program Author"},
    {LadderProgramTimestamp, 0xDA30, Integer, 4, Seeded, "Ladder Program Timestamp"},
    {LadderProgramComments, 0xDA34, String, 240, Seeded, "Ladder Program Comments"},
    {LadderLogicAlarmStatus, 0xD920, Special, 16, Seeded, "Ladder Logic Alarm Status"},
    {CProgramResultCode, 0xE800, Integer, 2, Seeded, "C Program Result Code"},
    {CProgramLineNumber, 0xE802, Integer, 2, Seeded, "C Program Line Number"},
    {DayOfWeek, 0xE804, Integer, 2, Seeded, "Day of Week"},
    {CommBootVersion, 0xE806, Float, 4, Seeded, "Comm Boot Version"},
    {ControlBootVersion, 0xE80A, Float, 4, Seeded, "Control Boot Version"},
    {PcAlarmDialout, 0x0D00, Boolean, 1, Setting, "PC Alarm Dialout"},
    {CProgramSize, 0x0D02, Integer, 2, Setting, "C Program Size"},
    {LadderProgramSize, 0x0D04, Integer, 2, Setting, "Ladder Program Size"},
    {CProgramCompiling, 0x0D06, Integer, 2, Live, "C Program Compiling"},
    {EmailPhoneNumber, 0x082A, String, 16, Setting, "Email Phone Number"},
    {ControlSwitchFunction, 0xE924, Boolean, 2, Setting, "Control Switch Function"},
    {AlarmDialingPriority, 0xE926, Boolean, 2, Setting, "Alarm Dialing Priority"},
    {GasFlowKFactor, 0xEF00, Float, 4, UnseededSetting, "Gasflow k-factor"},
};

/// Their elements follow one another without a gap.
constexpr Row<Family> Arrays[] = {
    {DataLogUaf, 0x0300, Integer, 4, Setting, "Datalog Def. UAF %1"},
    {LcdUaf, 0x0A00, Integer, 4, Setting, "LCD UAF %1"},
    {LadderBits, 0xA800, Integer, 2, Live, "Ladder Bits %1"},
    {LadderTimer, 0xB000, Special, 6, Live, "Ladder Timer %1"},
    {LadderCounter, 0xC000, Special, 6, Live, "Ladder Counter %1"},
    {LadderVariable, 0xD000, Float, 4, Live, "Ladder Variable %1"},
    {GasFlowDescription, 0xD800, String, 24, Setting, "Gas Flow %1: Description"},
    {PidDescription, 0xD860, String, 24, Setting, "PID %1: Description"},
    {CVariable, 0xF000, Float, 4, Live, "C Variable %1"},
    {SpareVariable, 0xEF04, Float, 4, UnseededSetting, "Variable %1"},
};

constexpr Row<Family> SerialPortFields[] = {
    {SerialPortSpeed, 0, Integer, 1, Seeded, "Speed"},
    {SerialPortHandshaking, 2, Integer, 1, Seeded, "Handshaking"},
    {SerialPortProtocol, 4, Integer, 1, Seeded, "Protocol"},
};

constexpr Row<Family> ModuleFields[] = {
    {ModuleType, 0, Integer, 2, Seeded, "Type"},
    {ModuleVersion, 2, Float, 4, Seeded, "Version"},
    {ModuleMonth, 6, Integer, 2, Seeded, "Month"},
    {ModuleDay, 8, Integer, 2, Seeded, "Day"},
    {ModuleYear, 10, Integer, 2, Seeded, "Year"},
    {ModuleStackUsage, 12, Integer, 2, Seeded, "Stack Usage"},
    {ModulePacketTimeouts, 14, Integer, 2, Seeded, "Packet Timeouts"},
    {ModuleMainboardPacketTimeouts, 16, Integer, 2, Seeded, "Mainboard Packet Timeouts"},
    {ModuleMainboardChecksumErrors, 18, Integer, 2, Seeded, "Mainboard Checksum Errors"},
};

constexpr Row<Family> DestinationFields[] = {
    {DestinationName, 0, String, 24, Setting, "Name"},
    {DestinationLocation, 24, String, 64, Setting, "Location"},
    {DestinationType, 88, Integer, 1, Setting, "Type"},
    {DestinationSendReport, 90, Boolean, 1, Setting, "Send Report"},
    {DestinationMode, 92, Integer, 1, Setting, "Mode"},
    {DestinationCallPeriod1, 94, Boolean, 1, Setting, "Call Period 1"},
    {DestinationCallPeriod2, 96, Boolean, 1, Setting, "Call Period 2"},
    {DestinationCallPeriod3, 98, Boolean, 1, Setting, "Call Period 3"},
    {DestinationCallPeriod4, 100, Boolean, 1, Setting, "Call Period 4"},
    {DestinationInterCallDelay, 102, Integer, 2, Setting, "Inter-call Delay"},
};

constexpr Row<Family> PointLabelFields[] = {
    {PointName, 0, String, 24, Setting, "Name"},
    {PointLabel, 24, Integer, 1, Setting, "Label"},
    {PointUnits, 26, String, 16, Setting, "Units"},
    {PointLocation, 42, Integer, 4, Seeded, "Location"},
};

constexpr Row<Family> AlarmFields[] = {
    {AlarmName, 0, String, 24, Setting, "Name"},
    {AlarmType, 24, Integer, 1, Setting, "Type"},
    {AlarmSourceUaf, 26, Integer, 4, Setting, "Source UAF"},
    {AlarmLowLimit, 30, Float, 4, Setting, "Low Limit"},
    {AlarmHighLimit, 34, Float, 4, Setting, "High Limit"},
    {AlarmRecogTime, 38, Integer, 2, Setting, "Recog. Time"},
    {AlarmCallList, 40, Special, 8, Setting, "Call List"},
    {AlarmEnable, 48, Boolean, 1, Setting, "Enable"},
    {AlarmResetTime, 50, Integer, 2, Setting, "Reset Time"},
    {AlarmRateOfChange, 52, Integer, 2, Setting, "Rate of Change"},
    {AlarmState, 54, Integer, 1, Seeded, "State"},
    {AlarmStatus, 56, Integer, 1, Seeded, "Status"},
    {AlarmVoiceYesNo, 58, Boolean, 1, Setting, "Voice Yes/No"},
    {AlarmVoiceTypeNum, 60, Integer, 1, Setting, "Voice Type/Num"},
};

constexpr Row<Family> PidFields[] = {
    {PidInputUaf, 0, Integer, 4, Setting, "Input UAF"},
    {PidOutputUaf, 4, Integer, 4, Setting, "Output UAF"},
    {PidReloadTime, 8, Integer, 2, Setting, "Reload Time"},
    {PidTargetSetPoint, 10, Float, 4, Setting, "Target Set Point"},
    {PidDeadZone, 14, Float, 4, Setting, "Dead Zone"},
    {PidKpFactor, 18, Float, 4, Setting, "kp factor"},
    {PidKiFactor, 22, Float, 4, Setting, "ki factor"},
    {PidKdFactor, 26, Float, 4, Setting, "kd factor"},
    {PidEnable, 30, Integer, 2, Setting, "Enable"},
    {PidStatus, 32, Integer, 2, Seeded, "Status"},
    {PidDataType, 34, Integer, 2, Setting, "Data Type"},
    {PidMaxMinEnable, 36, Integer, 2, Setting, "Max/Min Enable"},
    {PidMaxOutput, 38, Float, 4, Setting, "Max Output"},
    {PidMinOutput, 42, Float, 4, Setting, "Min Output"},
};

constexpr Row<Family> UserFields[] = {
    {UserUsername, 0, String, 16, Setting, "Username"},
    {UserPassword, 16, String, 16, Setting, "Password"},
    {UserAccessLevel, 32, Integer, 2, Setting, "Access Level"},
    {UserLastLogin, 34, Integer, 4, Setting, "Last Login"},
    {UserLoginCount, 38, Integer, 2, Setting, "Login Count"},
    {UserSavePassword, 40, Boolean, 1, Setting, "Save Password"},
};

constexpr Row<Family> MeterRunFields[] = {
    {RunStaticPressureUaf, 0, Integer, 4, Setting, "Static Pressure"},
    {RunDiffPressureUaf, 4, Integer, 4, Setting, "Diff. Pressure"},
    {RunTemperatureUaf, 8, Integer, 4, Setting, "Temperature"},
    {RunPulsesUaf, 12, Integer, 4, Setting, "Pulses"},
    {RunType, 16, Integer, 2, Setting, "Meter Run Type"},
    {RunOrificeMetalType, 18, Integer, 2, Setting, "Orifice Metal Type"},
    {RunMeterTubeMetalType, 20, Integer, 2, Setting, "Meter Tube Metal Type"},
    {RunPulsesPerCuFt, 22, Float, 4, Setting, "Pulses per Cu.Ft."},
    {RunBoreDiameter, 26, Float, 4, Setting, "Bore Diameter"},
    {RunTubeDiameter, 30, Float, 4, Setting, "Tube Diameter"},
    {RunReferenceTemp, 34, Float, 4, Setting, "Reference Temp."},
    {RunLowFlowRate, 38, Float, 4, Setting, "Low Flow Rate"},
    {RunEnable, 42, Integer, 2, Setting, "Enable"},
    {RunSpecificGravity, 44, Float, 4, Setting, "Specific Gravity"},
    {RunCarbonDioxide, 48, Float, 4, Setting, "Carbon Dioxide"},
    {RunNitrogen, 52, Float, 4, Setting, "Nitrogen"},
    {RunViscosity, 56, Float, 4, Setting, "Viscosity"},
    {RunBtu, 60, Float, 4, Setting, "BTU"},
    {RunFlowRate, 64, Float, 4, Seeded, "Flow Rate"},
    {RunVolumeToday, 68, Float, 4, Seeded, "Volume Today"},
    {RunVolumeYesterday, 72, Float, 4, Seeded, "Volume Yesterday"},
    {RunVolumeThisMonth, 76, Float, 4, Seeded, "Volume This Month"},
    {RunVolumeLastMonth, 80, Float, 4, Seeded, "Volume Last Month"},
    {RunVolumeLastHour, 84, Float, 4, Seeded, "Volume Last Hour"},
    {RunAverageDiffPressure, 88, Float, 4, Seeded, "Average Diff. Pressure"},
    {RunAverageTemperature, 92, Float, 4, Seeded, "Average Temperature"},
    {RunAverageStaticPressure, 96, Float, 4, Seeded, "Average Static Pressure"},
    {RunTotalBtus, 100, Float, 4, Seeded, "Total BTUs"},
    {RunFlowingMinutes, 104, Integer, 2, Seeded, "Flowing Minutes"},
    {RunHourOfCurrentData, 106, Integer, 2, Seeded, "Hour of Current Data"},
    {RunBtusYesterday, 108, Float, 4, Seeded, "BTUs Yesterday"},
    {RunBtusLastMonth, 112, Float, 4, Seeded, "BTUs Last Month"},
    {RunStatus, 116, Integer, 2, Seeded, "Run Status"},
    {RunMiscBitData, 118, Integer, 2, Seeded, "Misc Bit Data"},
    {RunRealValue, 120, Float, 4, Seeded, "Real Value"},
    {RunMeasuredValue, 124, Float, 4, Seeded, "Measured Value"},
    {RunUnused1, 128, Integer, 4, Live, "Unused 1"},
    {RunUnused2, 132, Float, 4, Live, "Unused 2"},
};

constexpr Row<Family> PointValueFields[] = {
    {PointRealValue, 0, Float, 4, Live, "Real Value"},
    {PointType, 4, Integer, 2, Setting, "Type"},
    {PointForcedStatus, 6, Integer, 2, Setting, "Forced Status"},
    {PointCalibration, 8, Float, 4, Setting, "Calibration"},
    {PointTableLow, 12, Float, 4, Setting, "Table Low"},
    {PointTableHigh, 16, Float, 4, Setting, "Table High"},
    {PointMinimumValue, 20, Float, 4, Live, "Minimum Value"},
    {PointMaximumValue, 24, Float, 4, Live, "Maximum Value"},
};

constexpr Row<Family> VoiceStatusFields[] = {
    {VoiceStatusCustomVoiceNumber, 0, Integer, 1, Setting, "Custom Voice Number"},
    {VoiceStatusSourceUaf, 2, Integer, 4, Setting, "Source UAF"},
};

constexpr Row<Family> VoiceFields[] = {
    {VoiceStatusNumber, 0, Integer, 1, Seeded, "Status Number"},
    {VoiceAlarmNumber, 2, Integer, 1, Seeded, "Alarm Number"},
    {VoiceLastTimeRecorded, 4, Integer, 4, Seeded, "Last Time Recorded"},
    {VoiceDescription, 8, String, 24, Setting, "Description"},
};

constexpr Row<Family> MeterRunExtraFields[] = {
    {RunMiscBits, 0, Integer, 2, UnseededSetting, "Misc. Bits"},
    {RunBtuConditionReference, 2, Integer, 2, UnseededSetting, "BTU Condition Reference"},
    {RunFlowMinutesPerDay, 4, Integer, 2, Seeded, "Flow Minutes Per Day"},
    {RunUnusedVariable3, 6, Integer, 2, UnseededSetting, "Unused Variable 3"},
    {RunUnusedVariable4, 8, Integer, 2, UnseededSetting, "Unused Variable 4"},
    {RunUnusedVariable5, 10, Integer, 2, UnseededSetting, "Unused Variable 5"},
    {RunUnusedVariable6, 12, Integer, 2, UnseededSetting, "Unused Variable 6"},
    {RunUnusedVariable7, 14, Integer, 2, UnseededSetting, "Unused Variable 7"},
    {RunBtuPressureBase, 16, Float, 4, UnseededSetting, "BTU Pressure Base"},
    {RunFailsafeStaticPressure, 20, Float, 4, UnseededSetting, "Failsafe Static Pressure"},
    {RunFailsafeDifferentialPressure, 24, Float, 4, UnseededSetting, "Failsafe Differential Pressure"},
    {RunFailsafeTemperature, 28, Float, 4, UnseededSetting, "Failsafe Temperature"},
    {RunAverageDailyDifferentialPressure, 32, Float, 4, Seeded, "Average Daily Differential Pressure"},
    {RunAverageDailyTemperature, 36, Float, 4, Seeded, "Average Daily Temperature"},
    {RunAverageDailyStaticPressure, 40, Float, 4, Seeded, "Average Daily Static Pressure"},
    {RunUnusedVariable15, 44, Float, 4, UnseededSetting, "Unused Variable 16 "},
    {RunUnusedVariable16, 48, Float, 4, UnseededSetting, "Unused Variable 16"},
    {RunUnusedVariable17, 52, Float, 4, UnseededSetting, "Unused Variable 17"},
    {RunUnusedVariable18, 56, Float, 4, UnseededSetting, "Unused Variable 18"},
    {RunUnusedVariable19, 60, Float, 4, UnseededSetting, "Unused Variable 19"},
};

struct RecordBlock {
    std::span<const Row<Family>> fields;
    int address;
    int stride;
    const char* name; ///< With the element's number for %1 and the field's name for %2.
};

constexpr RecordBlock RecordBlocks[] = {
    {SerialPortFields, 0x011E, 6, "Serial Port %1 %2"},
    {ModuleFields, 0x0E00, 28, "Module %1: %2"},
    {DestinationFields, 0x1000, 128, "Destination %1: %2"},
    {PointLabelFields, 0x3000, 64, "IO Point %1: %2"},
    {AlarmFields, 0x6000, 64, "Alarm %1: %2"},
    {PidFields, 0x7000, 46, "PID %1: %2"},
    {UserFields, 0x7400, 42, "User %1: %2"},
    {MeterRunFields, 0x8000, 136, "Meter Run %1: %2"},
    {PointValueFields, 0x9000, 28, "IO Point %1: %2"},
    {VoiceStatusFields, 0xB800, 8, "Voice Status %1: %2"},
    {VoiceFields, 0xC800, 32, "Voice %1: %2"},
    {MeterRunExtraFields, 0x8300, 64, "Meter Run %1: %2"},
};

std::vector<RegisterSpec> BuildLayout()
{
    std::vector<RegisterSpec> layout(Count);
    const auto place = [&](const auto& row, int index, int address, const QString& name) {
        layout[index] = {
            index, static_cast<std::uint16_t>(address), row.type, row.length, row.role.seeded, row.role.inConfiguration,
            name};
    };

    for (const auto& row : Singles)
        place(row, row.index, row.address, row.name);
    for (const auto& row : Arrays) {
        int address = row.address;
        for (const int element : row.index.Elements()) {
            place(row, row.index(element), address, QString(row.name).arg(element));
            address += row.length;
        }
    }
    for (const RecordBlock& block : RecordBlocks) {
        for (const auto& field : block.fields) {
            int address = block.address + field.address;
            for (const int element : field.index.Elements()) {
                place(field, field.index(element), address, QString(block.name).arg(element).arg(field.name));
                address += block.stride;
            }
        }
    }
    return layout;
}

} // namespace

std::span<const RegisterSpec> RegisterLayout()
{
    static const std::vector<RegisterSpec> layout = BuildLayout();
    return layout;
}

} // namespace telvo::manager
