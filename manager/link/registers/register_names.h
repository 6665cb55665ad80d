#pragma once

#include "manager/link/registers/register_family.h"

/// The index of every register in a unit's map: `map[reg::DialMethod]`, `map[reg::AlarmLowLimit(alarm)]`.
/// Indices order the cache and configuration files, so they never change.
namespace telvo::manager::reg {

inline constexpr int Count = 6432;
/// Stands where a data point has no such register.
inline constexpr int None = -1;

// Dialing
inline constexpr int DialMethod = 0;
inline constexpr int VoiceReps = 1;
inline constexpr int AlarmsExist = 2;
inline constexpr int MaximumCallingRounds = 3;
inline constexpr int RingsTillAnswer = 4;
inline constexpr int CarrierWaitTime = 5;
inline constexpr int AlphanumericPageSpeed = 6;
inline constexpr int DialingPrefix = 7;
inline constexpr int OnlineTimeout = 8;
inline constexpr int AutoDaylightSavings = 9;
inline constexpr int SendCoverPage = 10;

// Data log
inline constexpr int DataLogInterval = 17;
inline constexpr int DataLogEnable = 18;
inline constexpr int DataLogReset = 19;
inline constexpr int NextDataLogTime = 20;
inline constexpr int DataLogRecordsUsed = 21;
inline constexpr int DataLogRecordsLeft = 22;

// Clock and diagnostics
inline constexpr int ClockMonth = 151;
inline constexpr int ClockDay = 152;
inline constexpr int ClockYear = 153;
inline constexpr int ClockHour = 154;
inline constexpr int ClockMinute = 155;
inline constexpr int ClockSecond = 156;
inline constexpr int InputVoltageReference = 157;
inline constexpr int VoiceOutVoltageReference = 158;
inline constexpr int LithiumBatteryVoltage = 159;
inline constexpr int MainBatteryVoltage = 160;
inline constexpr int MainPowerSupplyVoltage = 161;
inline constexpr int PowerSupply15Volt = 162;
inline constexpr int PowerSupply24Volt = 163;
inline constexpr int OnBoardTemp = 164;
inline constexpr int TotalCurrentConsumption = 165;
inline constexpr int CommRomVersion = 166;
inline constexpr int ControlRomVersion = 167;
inline constexpr int PcbRevision = 168;
inline constexpr int CommProcessorStatus = 169;
inline constexpr int ControlProcessorStatus = 170;
inline constexpr int WatchdogTimer = 171;
inline constexpr int CommResetCount = 172;
inline constexpr int ControlResetCount = 173;
inline constexpr int ControlSwitchPosition = 174;

// Call periods and reports
inline constexpr int DayStart = 175;
inline constexpr int DayEnd = 176;
inline constexpr int MorningPeriods = 177;
inline constexpr int AfternoonPeriods = 178;
inline constexpr int NightPeriods = 179;
inline constexpr int ReportingInterval = 180;
inline constexpr int ReportingSendReportLog = 181;
inline constexpr int ReportingEventsToSend = 182;
inline constexpr int NextReportTime = 183;
inline constexpr int ReportingDataLogRecordsToSend = 184;

// Identity and system
inline constexpr int SlaveAddress = 185;
inline constexpr int UnitIdNumber = 186;
inline constexpr int UnitName = 187;
inline constexpr int Placeholder = 188;
inline constexpr int RunDiagnostic = 189;
inline constexpr int DiagnosticResult = 190;
inline constexpr int NumberOfPhrases = 191;
inline constexpr int AlarmStatusType = 192;
inline constexpr int VoiceReportBitmap = 193;
inline constexpr int RealTimeClock = 194;
inline constexpr int EmailType = 195;
inline constexpr int EmailUserId = 196;
inline constexpr int EmailPassword = 197;
inline constexpr int RadioTimeout = 198;
inline constexpr int FaultBitmap = 199;
inline constexpr int AlarmBitmap = 200;

// C and ladder programs
inline constexpr int CProgramMode = 201;
inline constexpr int CProgramEnable = 202;
inline constexpr int CProgramRunStopStatus = 203;
inline constexpr int CProgramReloadRate = 204;
inline constexpr int CProgramAvgScanTime = 205;
inline constexpr int CProgramAvgDuration = 206;
inline constexpr int CProgramValid = 207;
inline constexpr int LadderMode = 208;
inline constexpr int LadderEnable = 209;
inline constexpr int LadderRunStopStatus = 210;
inline constexpr int LadderReloadRate = 211;
inline constexpr int LadderAvgScanTime = 212;
inline constexpr int LadderAvgDuration = 213;
inline constexpr int LadderValid = 214;

// Logon
inline constexpr int CurrentUsername = 279;
inline constexpr int CurrentPassword = 280;
inline constexpr int PasswordsEnabled = 281;
inline constexpr int CurrentAccessLevel = 282;
inline constexpr int CurrentUserIdNumber = 283;
inline constexpr int AcknowledgmentCode = 284;
inline constexpr int VoicePassword = 285;

// Gas flow
inline constexpr int FlowStandardPressure = 286;
inline constexpr int FlowStandardTemp = 287;
inline constexpr int FlowBasePressure = 288;
inline constexpr int FlowBaseTemp = 289;
inline constexpr int FlowStartHour = 290;
inline constexpr int FlowStartMinute = 291;

// Program details and later additions
inline constexpr int LadderProgramName = 5247;
inline constexpr int LadderProgramAuthor = 5248;
inline constexpr int LadderProgramTimestamp = 5249;
inline constexpr int LadderProgramComments = 5250;
inline constexpr int LadderLogicAlarmStatus = 5251;
inline constexpr int CProgramResultCode = 5252;
inline constexpr int CProgramLineNumber = 5253;
inline constexpr int DayOfWeek = 5254;
inline constexpr int CommBootVersion = 5255;
inline constexpr int ControlBootVersion = 5256;
inline constexpr int PcAlarmDialout = 5257;
inline constexpr int CProgramSize = 5258;
inline constexpr int LadderProgramSize = 5259;
inline constexpr int CProgramCompiling = 5260;
inline constexpr int EmailPhoneNumber = 5261;
inline constexpr int ControlSwitchFunction = 5262;
inline constexpr int AlarmDialingPriority = 5263;
inline constexpr int GasFlowKFactor = 6368;

// Arrays
inline constexpr Family DataLogUaf{.first = 23, .count = 128};
inline constexpr Family LcdUaf{.first = 215, .count = 64};
inline constexpr Family LadderBits{.first = 4339, .count = 256};
inline constexpr Family LadderTimer{.first = 4595, .count = 64};
inline constexpr Family LadderCounter{.first = 4787, .count = 64};
inline constexpr Family LadderVariable{.first = 5107, .count = 128};
inline constexpr Family GasFlowDescription{.first = 5235, .count = 4};
inline constexpr Family PidDescription{.first = 5239, .count = 8};
inline constexpr Family CVariable{.first = 5264, .count = 1024};
inline constexpr Family SpareVariable{.first = 6369, .firstElement = 2, .count = 63};

// Records. The fields of an I/O point lie in two groups, and so do those of a meter run.

inline constexpr Group SerialPorts{.first = 11, .firstElement = 1, .count = 2, .fields = 3};
inline constexpr Family SerialPortSpeed = SerialPorts.Field(0);
inline constexpr Family SerialPortHandshaking = SerialPorts.Field(1);
inline constexpr Family SerialPortProtocol = SerialPorts.Field(2);

inline constexpr Group Modules{.first = 292, .firstElement = 1, .count = 15, .fields = 9};
inline constexpr Family ModuleType = Modules.Field(0);
inline constexpr Family ModuleVersion = Modules.Field(1);
inline constexpr Family ModuleMonth = Modules.Field(2);
inline constexpr Family ModuleDay = Modules.Field(3);
inline constexpr Family ModuleYear = Modules.Field(4);
inline constexpr Family ModuleStackUsage = Modules.Field(5);
inline constexpr Family ModulePacketTimeouts = Modules.Field(6);
inline constexpr Family ModuleMainboardPacketTimeouts = Modules.Field(7);
inline constexpr Family ModuleMainboardChecksumErrors = Modules.Field(8);

inline constexpr Group Destinations{.first = 427, .count = 64, .fields = 10};
inline constexpr Family DestinationName = Destinations.Field(0);
inline constexpr Family DestinationLocation = Destinations.Field(1);
inline constexpr Family DestinationType = Destinations.Field(2);
inline constexpr Family DestinationSendReport = Destinations.Field(3);
inline constexpr Family DestinationMode = Destinations.Field(4);
inline constexpr Family DestinationCallPeriod1 = Destinations.Field(5);
inline constexpr Family DestinationCallPeriod2 = Destinations.Field(6);
inline constexpr Family DestinationCallPeriod3 = Destinations.Field(7);
inline constexpr Family DestinationCallPeriod4 = Destinations.Field(8);
inline constexpr Family DestinationInterCallDelay = Destinations.Field(9);

inline constexpr Group PointLabels{.first = 1067, .count = 144, .fields = 4};
inline constexpr Family PointName = PointLabels.Field(0);
inline constexpr Family PointLabel = PointLabels.Field(1);
inline constexpr Family PointUnits = PointLabels.Field(2);
inline constexpr Family PointLocation = PointLabels.Field(3);

inline constexpr Group Alarms{.first = 1643, .count = 64, .fields = 14};
inline constexpr Family AlarmName = Alarms.Field(0);
inline constexpr Family AlarmType = Alarms.Field(1);
inline constexpr Family AlarmSourceUaf = Alarms.Field(2);
inline constexpr Family AlarmLowLimit = Alarms.Field(3);
inline constexpr Family AlarmHighLimit = Alarms.Field(4);
inline constexpr Family AlarmRecogTime = Alarms.Field(5);
inline constexpr Family AlarmCallList = Alarms.Field(6);
inline constexpr Family AlarmEnable = Alarms.Field(7);
inline constexpr Family AlarmResetTime = Alarms.Field(8);
inline constexpr Family AlarmRateOfChange = Alarms.Field(9);
inline constexpr Family AlarmState = Alarms.Field(10);
inline constexpr Family AlarmStatus = Alarms.Field(11);
inline constexpr Family AlarmVoiceYesNo = Alarms.Field(12);
inline constexpr Family AlarmVoiceTypeNum = Alarms.Field(13);

inline constexpr Group Pids{.first = 2539, .count = 8, .fields = 14};
inline constexpr Family PidInputUaf = Pids.Field(0);
inline constexpr Family PidOutputUaf = Pids.Field(1);
inline constexpr Family PidReloadTime = Pids.Field(2);
inline constexpr Family PidTargetSetPoint = Pids.Field(3);
inline constexpr Family PidDeadZone = Pids.Field(4);
inline constexpr Family PidKpFactor = Pids.Field(5);
inline constexpr Family PidKiFactor = Pids.Field(6);
inline constexpr Family PidKdFactor = Pids.Field(7);
inline constexpr Family PidEnable = Pids.Field(8);
inline constexpr Family PidStatus = Pids.Field(9);
inline constexpr Family PidDataType = Pids.Field(10);
inline constexpr Family PidMaxMinEnable = Pids.Field(11);
inline constexpr Family PidMaxOutput = Pids.Field(12);
inline constexpr Family PidMinOutput = Pids.Field(13);

inline constexpr Group Users{.first = 2651, .count = 64, .fields = 6};
inline constexpr Family UserUsername = Users.Field(0);
inline constexpr Family UserPassword = Users.Field(1);
inline constexpr Family UserAccessLevel = Users.Field(2);
inline constexpr Family UserLastLogin = Users.Field(3);
inline constexpr Family UserLoginCount = Users.Field(4);
inline constexpr Family UserSavePassword = Users.Field(5);

inline constexpr Group MeterRuns{.first = 3035, .count = 4, .fields = 38};
inline constexpr Family RunStaticPressureUaf = MeterRuns.Field(0);
inline constexpr Family RunDiffPressureUaf = MeterRuns.Field(1);
inline constexpr Family RunTemperatureUaf = MeterRuns.Field(2);
inline constexpr Family RunPulsesUaf = MeterRuns.Field(3);
inline constexpr Family RunType = MeterRuns.Field(4);
inline constexpr Family RunOrificeMetalType = MeterRuns.Field(5);
inline constexpr Family RunMeterTubeMetalType = MeterRuns.Field(6);
inline constexpr Family RunPulsesPerCuFt = MeterRuns.Field(7);
inline constexpr Family RunBoreDiameter = MeterRuns.Field(8);
inline constexpr Family RunTubeDiameter = MeterRuns.Field(9);
inline constexpr Family RunReferenceTemp = MeterRuns.Field(10);
inline constexpr Family RunLowFlowRate = MeterRuns.Field(11);
inline constexpr Family RunEnable = MeterRuns.Field(12);
inline constexpr Family RunSpecificGravity = MeterRuns.Field(13);
inline constexpr Family RunCarbonDioxide = MeterRuns.Field(14);
inline constexpr Family RunNitrogen = MeterRuns.Field(15);
inline constexpr Family RunViscosity = MeterRuns.Field(16);
inline constexpr Family RunBtu = MeterRuns.Field(17);
inline constexpr Family RunFlowRate = MeterRuns.Field(18);
inline constexpr Family RunVolumeToday = MeterRuns.Field(19);
inline constexpr Family RunVolumeYesterday = MeterRuns.Field(20);
inline constexpr Family RunVolumeThisMonth = MeterRuns.Field(21);
inline constexpr Family RunVolumeLastMonth = MeterRuns.Field(22);
inline constexpr Family RunVolumeLastHour = MeterRuns.Field(23);
inline constexpr Family RunAverageDiffPressure = MeterRuns.Field(24);
inline constexpr Family RunAverageTemperature = MeterRuns.Field(25);
inline constexpr Family RunAverageStaticPressure = MeterRuns.Field(26);
inline constexpr Family RunTotalBtus = MeterRuns.Field(27);
inline constexpr Family RunFlowingMinutes = MeterRuns.Field(28);
inline constexpr Family RunHourOfCurrentData = MeterRuns.Field(29);
inline constexpr Family RunBtusYesterday = MeterRuns.Field(30);
inline constexpr Family RunBtusLastMonth = MeterRuns.Field(31);
inline constexpr Family RunStatus = MeterRuns.Field(32);
inline constexpr Family RunMiscBitData = MeterRuns.Field(33);
inline constexpr Family RunRealValue = MeterRuns.Field(34);
inline constexpr Family RunMeasuredValue = MeterRuns.Field(35);
inline constexpr Family RunUnused1 = MeterRuns.Field(36);
inline constexpr Family RunUnused2 = MeterRuns.Field(37);

inline constexpr Group PointValues{.first = 3187, .count = 144, .fields = 8};
inline constexpr Family PointRealValue = PointValues.Field(0);
inline constexpr Family PointType = PointValues.Field(1);
inline constexpr Family PointForcedStatus = PointValues.Field(2);
inline constexpr Family PointCalibration = PointValues.Field(3);
inline constexpr Family PointTableLow = PointValues.Field(4);
inline constexpr Family PointTableHigh = PointValues.Field(5);
inline constexpr Family PointMinimumValue = PointValues.Field(6);
inline constexpr Family PointMaximumValue = PointValues.Field(7);

inline constexpr Group VoiceStatuses{.first = 4659, .count = 64, .fields = 2};
inline constexpr Family VoiceStatusCustomVoiceNumber = VoiceStatuses.Field(0);
inline constexpr Family VoiceStatusSourceUaf = VoiceStatuses.Field(1);

inline constexpr Group Voices{.first = 4851, .count = 64, .fields = 4};
inline constexpr Family VoiceStatusNumber = Voices.Field(0);
inline constexpr Family VoiceAlarmNumber = Voices.Field(1);
inline constexpr Family VoiceLastTimeRecorded = Voices.Field(2);
inline constexpr Family VoiceDescription = Voices.Field(3);

inline constexpr Group MeterRunExtras{.first = 6288, .count = 4, .fields = 20};
inline constexpr Family RunMiscBits = MeterRunExtras.Field(0);
inline constexpr Family RunBtuConditionReference = MeterRunExtras.Field(1);
inline constexpr Family RunFlowMinutesPerDay = MeterRunExtras.Field(2);
inline constexpr Family RunUnusedVariable3 = MeterRunExtras.Field(3);
inline constexpr Family RunUnusedVariable4 = MeterRunExtras.Field(4);
inline constexpr Family RunUnusedVariable5 = MeterRunExtras.Field(5);
inline constexpr Family RunUnusedVariable6 = MeterRunExtras.Field(6);
inline constexpr Family RunUnusedVariable7 = MeterRunExtras.Field(7);
inline constexpr Family RunBtuPressureBase = MeterRunExtras.Field(8);
inline constexpr Family RunFailsafeStaticPressure = MeterRunExtras.Field(9);
inline constexpr Family RunFailsafeDifferentialPressure = MeterRunExtras.Field(10);
inline constexpr Family RunFailsafeTemperature = MeterRunExtras.Field(11);
inline constexpr Family RunAverageDailyDifferentialPressure = MeterRunExtras.Field(12);
inline constexpr Family RunAverageDailyTemperature = MeterRunExtras.Field(13);
inline constexpr Family RunAverageDailyStaticPressure = MeterRunExtras.Field(14);
inline constexpr Family RunUnusedVariable15 = MeterRunExtras.Field(15);
inline constexpr Family RunUnusedVariable16 = MeterRunExtras.Field(16);
inline constexpr Family RunUnusedVariable17 = MeterRunExtras.Field(17);
inline constexpr Family RunUnusedVariable18 = MeterRunExtras.Field(18);
inline constexpr Family RunUnusedVariable19 = MeterRunExtras.Field(19);

} // namespace telvo::manager::reg
