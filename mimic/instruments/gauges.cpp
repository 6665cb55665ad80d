#include "mimic/instruments/gauges.h"

#include "mimic/points/force_dialog.h"
#include "platform/core/number_text.h"

#include <QPainter>

namespace telvo::mimic {

namespace {

constexpr const char* NeedleStyleNames[] = {"nsPointer", "nsTriangle", "nsArrow"};
constexpr const char* OrientationNames[] = {"doHorizontal", "doVertical"};
constexpr const char* PointerStyleNames[] = {"psRectangle", "psEllipse", "psTriangle", "psPointers"};
constexpr const char* ScaleDirectionNames[] = {"sdForward", "sdBackward"};
constexpr const char* BandStyleNames[] = {"bsRect", "bsEllipse", "bsTherm", "bsTank"};

constexpr int FixedDivisions = 10;
constexpr int MostDivisions = 100;
constexpr int SmallestDial = 96;
constexpr int SmallestLinearSide = 48;
constexpr int LengthPerBreadth = 4;

} // namespace

const TClass& TGauge::StaticClass()
{
    using P = Published<TGauge>;
    static const TClass type = P::Class("TGauge", &TCustomActiveX::StaticClass(),
                                        {
                                            P::Part("UAF", &TGauge::UAF),
                                            P::Field("DisplayValue", &TGauge::FDisplayValue),
                                            P::Field("TicAuto", &TGauge::FTicAuto).Default(true),
                                            P::Field("TicAutoCount", &TGauge::FTicAutoCount).Default(5),
                                        });
    return type;
}

void TGauge::UpdateRTData(const TLiveValueRec& record)
{
    if (std::exchange(FPosition, record.values[0]) != record.values[0])
        Widget().update();
}

void TGauge::Loaded()
{
    FRange.CheckOrder();
    TCustomActiveX::Loaded();
}

void TGauge::Execute(Command /*command*/)
{
    ShowForceDialog(UAF, Qt::RightButton);
}

GaugeSettings TGauge::Settings() const
{
    return {
        .range = FRange,
        .divisions = FTicAuto ? std::clamp(FTicAutoCount, 1, MostDivisions) : FixedDivisions,
        .backColor = FBackGndColor,
        .title = FTitle,
        .digits = FDisplayValue ? std::optional(Caption{{}, FDataValueX, FDataValueY}) : std::nullopt,
    };
}

QString TGauge::AccessibleValue() const
{
    if (!FFace)
        return {};
    return FDisplayValue ? FormatFixed(FPosition, 2)
                         : FormatText("%d%%", RoundHalfEven(FRange.Fraction(FPosition) * 100));
}

void TGauge::PaintFace(QPainter& painter, const QRect& area) const
{
    if (FFace)
        FFace(painter, area, FPosition);
}

const TClass& TAGauge3::StaticClass()
{
    using P = Published<TAGauge3>;
    static const TClass type =
        P::Class("TAGauge3", &TGauge::StaticClass(),
                 {
                     RangeMaximum<int>("MaxNeedle", &TAGauge3::FRange).Default(100),
                     RangeMinimum<int>("MinNeedle", &TAGauge3::FRange).Default(0),
                     P::Field("NeedlePosition", &TAGauge3::FPosition),
                     P::Field("NeedleColor", &TAGauge3::FLook, &DialLook::needleColor),
                     P::Field("HubColor", &TAGauge3::FLook, &DialLook::hubColor),
                     P::Field("AnnularColor", &TAGauge3::FLook, &DialLook::annularColor),
                     P::Field("NeedleStyle", &TAGauge3::FLook, &DialLook::needleStyle)
                         .Names(NeedleStyleNames)
                         .Default(TNeedleStyle::nsArrow),
                     Within(-1, 1, P::Field("DataValueX", &TAGauge3::FDataValueX)),
                     Within(-1, 1, P::Field("DataValueY", &TAGauge3::FDataValueY)),
                     Within(0, 360, P::Field("ScaleStartAngle", &TAGauge3::FLook, &DialLook::startAngle)),
                     Within(0, 360, P::Field("ScaleStopAngle", &TAGauge3::FLook, &DialLook::stopAngle)),
                 });
    return type;
}

TAGauge3::TAGauge3() : TGauge({160, 160}, Kind::AGauge, "TAgauge3", {"AGauge3", 0, -1})
{
    FDataValueY = -0.75;
}

void TAGauge3::RebuildControl()
{
    FFace = nullptr;
    if (!IsDesigning()) {
        FFace = [settings = Settings(), look = FLook](QPainter& painter, const QRect& area, double value) {
            DrawDial(painter, area, settings, look, value);
        };
    }
    Widget().update();
}

QRect TAGauge3::FitSize(const QRect& wanted) const
{
    const int side = std::max({wanted.width(), wanted.height(), SmallestDial});
    return {wanted.topLeft(), QSize(side, side)};
}

void TAGauge3::PaintPlaceholder(QPainter& painter) const
{
    painter.drawText(ClientRect(), Qt::AlignCenter, TitleOr("TAgauge2"));
}

const TClass& TLGauge3::StaticClass()
{
    using P = Published<TLGauge3>;
    static const TClass type =
        P::Class("TLGauge3", &TGauge::StaticClass(),
                 {
                     RangeMaximum<int>("MaxPosition", &TLGauge3::FRange).Default(100),
                     RangeMinimum<int>("MinPosition", &TLGauge3::FRange).Default(0),
                     P::Field("PointerPosition", &TLGauge3::FPosition),
                     P::Field("PointerColor", &TLGauge3::FLook, &LinearLook::pointerColor),
                     P::Access(
                         "DisplayOrientation", [](const TLGauge3& self) { return self.FLook.orientation; },
                         &TLGauge3::SetDisplayOrientation)
                         .Names(OrientationNames)
                         .Default(TDisplayOrientation::doHorizontal),
                     Within(0, 1, P::Field("DataValueX", &TLGauge3::FDataValueX)),
                     Within(0, 1, P::Field("DataValueY", &TLGauge3::FDataValueY)),
                     P::Field("PointerStyle", &TLGauge3::FLook, &LinearLook::pointerStyle)
                         .Names(PointerStyleNames)
                         .Default(TPointerStyle::psTriangle),
                     Within(0, 1, P::Field("PointerWidth", &TLGauge3::FLook, &LinearLook::pointerWidth)),
                     P::Field("ScaleDirection", &TLGauge3::FLook, &LinearLook::direction)
                         .Names(ScaleDirectionNames)
                         .Default(TScaleDirection::sdForward),
                     P::Field("Style", &TLGauge3::FLook, &LinearLook::bandStyle)
                         .Names(BandStyleNames)
                         .Default(TBandStyle::bsRect),
                 });
    return type;
}

TLGauge3::TLGauge3() : TGauge({240, 60}, Kind::LGauge, "TLGauge3", {"LGauge3", 0.25, 0.05})
{
    FDataValueX = 0.75;
    FDataValueY = 0.05;
}

void TLGauge3::RebuildControl()
{
    FFace = nullptr;
    if (!IsDesigning()) {
        FFace = [settings = Settings(), look = FLook](QPainter& painter, const QRect& area, double value) {
            DrawLinearGauge(painter, area, settings, look, value);
        };
    }
    Widget().update();
}

QRect TLGauge3::FitSize(const QRect& wanted) const
{
    const QSize size = wanted.size().expandedTo({SmallestLinearSide, SmallestLinearSide});
    const QSize lying = IsVertical() ? size.transposed() : size;
    const int length = std::max(lying.width(), lying.height() * LengthPerBreadth);
    const QSize fitted(length, length / LengthPerBreadth);
    return {wanted.topLeft(), IsVertical() ? fitted.transposed() : fitted};
}

void TLGauge3::SetDisplayOrientation(TDisplayOrientation orientation)
{
    FLook.orientation = orientation;
    if (IsLoading())
        return;
    const bool vertical = IsVertical();
    FLook.direction = vertical ? TScaleDirection::sdBackward : TScaleDirection::sdForward;
    FTitle.x = vertical ? 0.5 : 0.25;
    FTitle.y = vertical ? 0.02 : 0.08;
    FDataValueX = vertical ? 0.5 : 0.75;
    FDataValueY = vertical ? 0.98 : 0.08;
    SetSize(vertical ? 25 : 100, vertical ? 100 : 25);
    Changed();
}

void TLGauge3::PaintPlaceholder(QPainter& painter) const
{
    painter.drawText(ClientRect().adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, TitleOr("TLgauge3"));
}

} // namespace telvo::mimic
