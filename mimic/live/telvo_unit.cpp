#include "mimic/live/telvo_unit.h"

#include "datalib/telvo_lib.h"
#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "platform/core/number_text.h"

#include <QRegularExpression>

#include <map>

namespace telvo::mimic {

using enum TUnitStatus;

namespace {

constexpr const char* ConnectTypeNames[] = {"ctLocal", "ctRadio", "ctModem", "ctOffLine"};
constexpr const char* UnitStatusNames[] = {"usDisconnected", "usConnected", "usAbort", "usWaitForConnect",
                                           "usWaitForDisconnect"};
constexpr int MinutesInDay = 1440;

/// The library has one table of a unit for the whole process, so its users are counted here.
std::map<int, int> TableUsers;
int LastModemRank = 0;

int CheckedMinutes(int minutes, int least)
{
    if (minutes >= least && minutes <= MinutesInDay)
        return minutes;
    Host().Beep();
    return 1;
}

} // namespace

QString DisplayName(TConnectType type)
{
    constexpr const char* names[] = {"Local", "Radio", "Modem", "OffLine"};
    return names[int(type)];
}

QString DisplayName(TUnitStatus status)
{
    constexpr const char* names[] = {"Disconnected", "Connected", "Abort", "Connecting", "Disconnecting"};
    return names[int(status)];
}

const TClass& TTelvoUnit::StaticClass()
{
    static const TClass type = Published<TTelvoUnit>::Class("TTelvoUnit", nullptr, {});
    return type;
}

const TClass& TTelvo::StaticClass()
{
    using P = Published<TTelvo>;
    static const TClass type =
        P::Class("TTelvo", &TComponent::StaticClass(),
                 {
                     P::Access("Description", &TTelvo::Description,
                               [](TTelvo& self, const QString& name) { self.FUnit.Name = name; }),
                     P::Access("UnitIndex", &TTelvo::UnitIndex, &TTelvo::SetUnitIndex),
                     P::Part("TelvoUnit", &TTelvo::FUnit, &TTelvo::SetTelvoUnit),
                     P::Access("ConnectType", &TTelvo::FConnectType, &TTelvo::SetConnectType).Names(ConnectTypeNames),
                     P::Access("Active", &TTelvo::Active, &TTelvo::SetActive),
                     P::Access("ConnectOnTime", &TTelvo::FConnectOnTime,
                               [](TTelvo& self, int minutes) { self.FConnectOnTime = CheckedMinutes(minutes, 1); })
                         .Default(1),
                     P::Access("ConnectOffTime", &TTelvo::FConnectOffTime,
                               [](TTelvo& self, int minutes) { self.FConnectOffTime = CheckedMinutes(minutes, 0); })
                         .Default(1),
                     P::ReadOnly("UnitStatus", &TTelvo::UnitStatus).Names(UnitStatusNames),
                 });
    return type;
}

TTelvo::~TTelvo()
{
    if (const std::optional<int> number = FOpenTable) {
        const TBusy busy;
        CloseTable();
        Host().WriteLog(FormatText("CloseUAFMap(%d)", *number));
    }
}

void TTelvo::SetName(const QString& name)
{
    // A name derived in the middle of a file could be one that a later component of the file has.
    if (IsLoading())
        TComponent::SetName(name);
    else
        TakeDerivedName();
}

void TTelvo::TakeDerivedName()
{
    static const QRegularExpression unfit("[^A-Za-z0-9]");
    QString base = QString(FUnit.Name).remove(unfit);
    if (base.isEmpty() || base[0].isDigit())
        base.prepend('_');
    const auto isTaken = [this](const QString& name) {
        const TComponent* other = Owner() ? Owner()->FindComponent(name) : nullptr;
        return other && other != this;
    };
    QString name = base;
    for (int number = 1; isTaken(name); ++number)
        name = base + QString::number(number);
    TComponent::SetName(name);
}

void TTelvo::SetUnitIndex(int number)
{
    FUnit.Number = number;
    if (!IsLoading())
        TakeDerivedName();
}

void TTelvo::SetTelvoUnit(const TTelvoUnit& unit)
{
    SetActive(false);
    FUnit.Name = GetUnitName(unit.Number);
    SetUnitIndex(unit.Number);
    if (FUnit.Number >= 0)
        SetActive(true);
}

void TTelvo::SetConnectType(TConnectType type)
{
    if (std::exchange(FConnectType, type) != type)
        FModemRank = ++LastModemRank;
}

void TTelvo::SetActive(bool active)
{
    // Only a run opens a modem unit of a screen that is read for running.
    if (active == Active() || (IsModem() && IsLoading() && !IsDesigning()))
        return;
    const TBusy busy;
    try {
        if (!active)
            CloseTable();
        Host().SetStatusText(active ? OpenTable() : FormatText("Telvo <%s> InActive", FUnit.Name));
    } catch (const std::exception& exception) {
        Host().ShowMessage(FormatText("ERROR:\tTTelvo.SetActive() <%s>", MessageOf(exception)));
    }
}

QString TTelvo::OpenTable()
{
    if (!Host().ServerConnected)
        return "Telvo server not running";
    if (FUnit.Number < 0)
        return FormatText("Can't open Telvo <%s>, invalid Id", FUnit.Name);
    if (TableUsers[FUnit.Number] == 0) {
        if (!OpenUAFMap(FUnit.Number)) {
            Host().Beep();
            return FormatText("OpenUAFMap(%d) failed on Telvo <%s>", FUnit.Number, FUnit.Name);
        }
        Clock::Sleep(Host().Options.timeSlice);
    }
    ++TableUsers[FUnit.Number];
    FOpenTable = FUnit.Number;
    return FormatText("Telvo <%s> Active", FUnit.Name);
}

void TTelvo::CloseTable()
{
    const int number = *std::exchange(FOpenTable, std::nullopt);
    if (--TableUsers[number] == 0) {
        CloseUAFMap(number);
        Clock::Sleep(Host().Options.timeSlice);
    }
}

bool TTelvo::IsInTransition() const
{
    return UnitStatus == usWaitForConnect || UnitStatus == usWaitForDisconnect;
}

void TTelvo::ReportStatus(TUnitStatus status)
{
    Host().SetStatusText(FormatText("<%s> %s", FUnit.Name, DisplayName(status)));
    UnitStatus = status;
    if (status == usDisconnected) {
        ++Counts.TotalDisconnects;
        Counts.LastDisconnected = Clock::WallTime();
    } else if (status == usConnected) {
        ++Counts.TotalConnects;
        Counts.LastConnected = Clock::WallTime();
        ReplayForcedWrites();
    } else if (status == usAbort) {
        ++Counts.TotalAborts;
    }
}

bool TTelvo::QueueForcedWrite(int unit, const QString& uaf, double value)
{
    for (TForcedUAF& write : FForcedWrites) {
        if (write.unit == unit && write.uaf == uaf) {
            write.value = value;
            return false;
        }
    }
    FForcedWrites.push_back({unit, uaf, value});
    return true;
}

bool TTelvo::ReplayForcedWrites()
{
    // Every write goes out before any message: the connection may be over by the time somebody has read one.
    const std::vector<TForcedUAF> writes = std::exchange(FForcedWrites, {});
    QStringList refusals;
    for (const auto& [unit, uaf, value] : writes) {
        if (!ForceUAFValue(unit, 0, uaf, float(value)))
            refusals += FormatText("Could not force unit <%s> UAF <%s> to <%f>", GetUnitName(unit), uaf, value);
    }
    for (const QString& refusal : refusals)
        Host().ShowMessage(refusal);
    return !writes.empty();
}

} // namespace telvo::mimic
