#pragma once

#include "mimic/model/host.h"
#include "mimic/points/data_points.h"
#include "mimic/screen/screen_form.h"
#include "mimic/shell/registration.h"

namespace telvo::mimic {

inline TTelvo& AddUnit(TfrmRTForm& screen, const QString& name, int number, TConnectType type = TConnectType::ctLocal)
{
    auto& unit = screen.Add<TTelvo>();
    unit.Set("Description", name);
    unit.SetUnitIndex(number);
    unit.SetConnectType(type);
    return unit;
}

/// Each goes beneath the one before.
template <typename T = TDataPointValue>
T& AddPoint(TfrmRTForm& screen, TTelvo* unit, const QString& address)
{
    const int top = screen.Controls().empty() ? 0 : screen.Controls().back()->Bounds().bottom();
    auto& point = screen.Add<T>();
    point.SetBounds({QPoint(20, top + 10), point.Bounds().size()});
    point.UAF.SetUAF(address);
    point.UAF.SetTelvo(unit);
    return point;
}

/// Notes what the operator would be told.
class TRecordingHost : public THost {
public:
    TRecordingHost()
    {
        RegisterScreenClasses();
        Options.timeSlice = {};
    }

    void Beep() override { ++Beeps; }
    void ShowMessage(const QString& text) override { Messages += text; }

    int Beeps = 0;
    QStringList Messages;
};

} // namespace telvo::mimic
