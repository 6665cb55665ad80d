#include "ladder/editor/model/monitor_records.h"

#include "kits/utility/telvo_utl.h"
#include "ladder/editor/model/operands.h"
#include "platform/core/number_text.h"

#include <span>
#include <utility>

namespace telvo::ladder {
namespace {

/// An element of a timer or counter, and the flag that it sets; none for the count.
struct Element {
    int number;
    bool MonitorRecord::*flag;
};

using R = MonitorRecord;
constexpr Element TimerElements[] = {{0, &R::energized}, {1, &R::timing}, {2, &R::done}, {4, nullptr}};
constexpr Element UpCounterElements[] = {{0, &R::energized}, {2, &R::done}, {3, &R::overflow}, {6, nullptr}};
constexpr Element DownCounterElements[] = {{1, &R::energized}, {2, &R::done}, {4, &R::underflow}, {6, nullptr}};

std::span<const Element> ElementsOf(LOType type)
{
    return type == LOType::CTU ? UpCounterElements : type == LOType::CTD ? DownCounterElements : TimerElements;
}

QStringList UafsOf(const TLadderInstruction& instruction)
{
    QStringList uafs;
    if (HasPreset(instruction.Type)) {
        for (const Element& element : ElementsOf(instruction.Type))
            uafs << FirstFields(instruction.Operands(), 2) + ',' + QString::number(element.number);
    } else {
        for (const QString& point : instruction.DataPoints())
            uafs << FirstFields(point, 3);
    }
    return uafs;
}

void StoreMonitorValue(MonitorRecord& record, const TLadderInstruction& instruction, const QString& uaf, double value)
{
    if (HasPreset(instruction.Type)) {
        for (const Element& element : ElementsOf(instruction.Type)) {
            if (element.number != GetUAFParam(uaf, 3))
                continue;
            if (element.flag)
                record.*element.flag = value != 0;
            else
                record.values[SlotA] = RoundHalfEven(value);
        }
    } else if (instruction.Kind().family == Family::Bit) {
        record.energized = (value != 0) != (instruction.Type == LOType::XIO);
    }
    for (int slot = 0; slot < instruction.Slots().size(); ++slot) {
        if (instruction.Slots()[slot] == uaf)
            record.values[slot] = value;
    }
}

} // namespace

TMonitorRecords::TMonitorRecords(const TLadderProgram& program)
{
    for (const auto& rung : program.CodeRungs())
        ForEachInstruction(*rung, [this](TLadderInstruction& instruction) { Add(instruction); });
}

TMonitorRecords::~TMonitorRecords()
{
    for (const Entry& entry : FEntries)
        entry.instruction->Live.reset();
}

void TMonitorRecords::Add(TLadderInstruction& instruction)
{
    for (const QString& uaf : UafsOf(instruction)) {
        if (!FFeeds.contains(uaf))
            FUafs << uaf;
        FFeeds[uaf].push_back(FEntries.size());
    }
    FEntries.push_back({&instruction});
}

void TMonitorRecords::Store(const QString& uaf, double value)
{
    for (const std::size_t index : FFeeds.value(uaf)) {
        Entry& entry = FEntries[index];
        StoreMonitorValue(entry.record, *entry.instruction, uaf, value);
        entry.changed = true;
    }
}

bool TMonitorRecords::ApplyMonitorRecords()
{
    bool any = false;
    for (Entry& entry : FEntries) {
        if (std::exchange(entry.changed, false)) {
            entry.instruction->Live = entry.record;
            any = true;
        }
    }
    return any;
}

} // namespace telvo::ladder
