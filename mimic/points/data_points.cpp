#include "mimic/points/data_points.h"

#include "datalib/telvo_lib.h"
#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "mimic/points/force_dialog.h"
#include "mimic/points/timed_page_control.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

using namespace std::chrono_literals;

namespace {
constexpr auto NoDescription = "*****";
constexpr int DefaultClickDelay = 750;
constexpr int ShortestClickDelay = 100;
} // namespace

const TClass& TDataPoint::StaticClass()
{
    using P = Published<TDataPoint>;
    static const TClass type = P::Class("TDataPoint", &TLabel::StaticClass(), {P::Part("UAF", &TDataPoint::UAF)});
    return type;
}

TDataPoint::TDataPoint(Kind kind, const QString& hint)
{
    SetKindCode(kind);
    SetHint(hint);
    FAlignment = TAlignment::taCenter;
    UAF.OnChange = [this] { Changed(); };
}

void TDataPoint::MouseDown(Qt::MouseButton button)
{
    ShowForceDialog(UAF, button);
}

const TClass& TDataPointLabel::StaticClass()
{
    static const TClass type = Published<TDataPointLabel>::Class("TDataPointLabel", &TDataPoint::StaticClass(), {});
    return type;
}

TDataPointLabel::TDataPointLabel()
    : TDataPoint(Kind::DataPointLabel, "TDataPointLabel"), FRefreshTimer(AddTimer(1s, [this] { Refresh(); }))
{
    FRefreshTimer.Start();
}

QString TDataPointLabel::GetLabelText() const
{
    if (!UAF.Telvo())
        return NoDescription;
    const QString answer = GetUAFDescription(UAF.Telvo()->UnitIndex(), UAF.PointName());
    return answer.mid(answer.indexOf(':') + 1).trimmed();
}

void TDataPointLabel::Refresh()
{
    if (Caption().startsWith("DataPointLabel") || Caption() == NoDescription)
        SetCaption(GetLabelText());
    else
        FRefreshTimer.Stop();
}

const TClass& TDataPointValue::StaticClass()
{
    using P = Published<TDataPointValue>;
    static const TClass type = P::Class("TDataPointValue", &TDataPoint::StaticClass(),
                                        {
                                            P::Access("Value", &TDataPointValue::FValue, &TDataPointValue::SetValue),
                                        });
    return type;
}

QString TDataPointValue::GetLabelText() const
{
    return FormatText("%.2f", FValue);
}

void TDataPointValue::UpdateRTData(const TLiveValueRec& record)
{
    FValue = record.values[0];
    SetCaption(GetLabelText());
}

void TDataPointValue::SetValue(double value)
{
    if (!IsDesigning() && !IsLoading() && UAF.CanTake(value))
        UAF.ForceOrQueue(value);
}

const TClass& TDataPointShape::StaticClass()
{
    using Self = TDataPointShape;
    using P = Published<Self>;
    static const TClass type =
        P::Class("TDataPointShape", &TShape::StaticClass(),
                 {
                     P::Field("OnColor", &Self::FOnColor).Default(clGreen),
                     P::Field("OffColor", &Self::FOffColor).Default(clRed),
                     P::Field("OnShape", &Self::FOnShape).Names(ShapeTypeNames).Default(TShapeType::stRectangle),
                     P::Field("OffShape", &Self::FOffShape).Names(ShapeTypeNames).Default(TShapeType::stRectangle),
                     P::Part("UAF", &Self::UAF),
                     P::Field("ThresholdValue", &Self::FThresholdValue),
                     P::Field("ThresholdType", &Self::FThresholdType).Names(ThresholdTypeNames),
                     P::Access("State", &Self::FState, &Self::SetState),
                     P::Field("Momentary", &Self::FMomentary),
                     P::Access(
                         "ClickDelayMS", [](const Self& self) { return int(self.FClickDelay.Interval().count()); },
                         &Self::SetClickDelay)
                         .Default(DefaultClickDelay),
                 });
    return type;
}

TDataPointShape::TDataPointShape()
    : FClickDelay(AddTimer(std::chrono::milliseconds(DefaultClickDelay), [this] { FClickDelay.Stop(); }))
{
    SetKindCode(Kind::DataPointShape);
    SetHint("TDataPointShape");
    Brush.Color = FOffColor;
}

void TDataPointShape::SetClickDelay(int milliseconds)
{
    FClickDelay.SetInterval(std::chrono::milliseconds(std::max(milliseconds, ShortestClickDelay)));
}

void TDataPointShape::SetState(bool state)
{
    if (std::exchange(FState, state) == state)
        return;
    Brush.Color = state ? FOnColor : FOffColor;
    Shape = state ? FOnShape : FOffShape;
    Changed();
}

void TDataPointShape::UpdateRTData(const TLiveValueRec& record)
{
    if (FClickInProgress)
        return;
    Host().WriteLog(FormatText("UpdateRTData() val=%f", record.values[0]), LogTo::File);
    SetState(MeetsThreshold(record.values[0], FThresholdType, FThresholdValue));
}

void TDataPointShape::MouseDown(Qt::MouseButton button)
{
    if (FClickInProgress || FClickDelay.IsActive())
        return;
    if (button != Qt::LeftButton) {
        ShowForceDialog(UAF, button);
        return;
    }
    // A press that wrote nothing is over at once: its message box would swallow the release.
    FClickInProgress = Toggle();
    FToggleOnRelease = FMomentary && FClickInProgress;
    if (!FToggleOnRelease)
        FClickDelay.Start();
}

void TDataPointShape::MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    FClickInProgress = false;
    if (std::exchange(FToggleOnRelease, false)) {
        FClickDelay.Start();
        Toggle();
    }
}

bool TDataPointShape::Toggle()
{
    if (UAF.Address().source != UafSource::Output || !UAF.IsConnected())
        return false;
    const double value = FState ? 0 : 1;
    Host().WriteLog(FormatText("MouseClickHandler() state=%f", value), LogTo::File);
    if (!UAF.Force(value)) {
        Host().Complain(FormatText("Could not toggle %s to %f", UAF.UAF(), value));
        return false;
    }
    SetState(!FState);
    return true;
}

void RegisterDataPoints()
{
    RegisterClasses<TTelvo, TDataPointLabel, TDataPointValue, TDataPointShape, TTimedPageControl>();
}

} // namespace telvo::mimic
