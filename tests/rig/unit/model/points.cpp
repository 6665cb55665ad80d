#include "tests/rig/unit/model/points.h"

#include <algorithm>

namespace telvo::rig {
namespace {

constexpr int Forced = 0x100;
constexpr int CommandMask = 0xFF;
constexpr int ResetExtremes = 5;

} // namespace

void TPoints::Measure(int point, float value)
{
    FPoints.at(point).measured = value;
    if (FPoints[point].forced)
        return;
    const at::Point where(point);
    FMemory.SetFloat(where.value, value);
    FMemory.SetFloat(where.minimum, std::min(value, FMemory.Float(where.minimum)));
    FMemory.SetFloat(where.maximum, std::max(value, FMemory.Float(where.maximum)));
}

void TPoints::OnWritten(const Written& written)
{
    for (int point = 0; point < PointCount; ++point) {
        const at::Point where(point);
        if (written.Covers(where.value))
            FPoints[point].written = FMemory.Float(where.value);
        if (written.Covers(where.forcedStatus))
            Obey(point);
    }
}

void TPoints::OnStored(const Written& written)
{
    for (int point = 0; point < PointCount; ++point) {
        const at::Point where(point);
        if (written.Covers(where.value))
            FPoints[point] = {.measured = FMemory.Float(where.value), .forced = FPoints[point].forced};
        if (written.Covers(where.forcedStatus))
            FPoints[point].forced = FMemory.Word(where.forcedStatus) >= Forced;
    }
}

void TPoints::Obey(int point)
{
    const at::Point where(point);
    const int status = FMemory.Word(where.forcedStatus);
    Point& state = FPoints[point];
    if (status >= Forced && state.written) {
        FMemory.SetFloat(where.value, *state.written);
    } else if (status < Forced && state.forced) {
        FMemory.SetFloat(where.value, state.measured);
        state.written.reset();
    }
    state.forced = status >= Forced;
    if ((status & CommandMask) == ResetExtremes) {
        FMemory.SetFloat(where.minimum, FMemory.Float(where.value));
        FMemory.SetFloat(where.maximum, FMemory.Float(where.value));
    }
    FMemory.SetWord(where.forcedStatus, status & ~CommandMask);
}

} // namespace telvo::rig
