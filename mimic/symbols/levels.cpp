#include "mimic/symbols/levels.h"

#include "mimic/symbols/drawing.h"
#include "platform/core/number_text.h"

#include <cmath>

namespace telvo::mimic {

namespace {
constexpr const char* FillDirectionNames[] = {"fdHorz", "fdVert"};
} // namespace

const TClass& TContainer::StaticClass()
{
    using P = Published<TContainer>;
    static const TClass type = P::Class(
        "TContainer", &TSymbol::StaticClass(),
        {
            P::Field("BackGndMode", &TContainer::FBackGndMode).Names(BackGndModeNames).Default(TBackGndMode::bmOpaque),
            RangeMaximum<double, std::greater<>>("MaxValue", &TContainer::FRange),
            RangeMinimum<double>("MinValue", &TContainer::FRange),
            P::Field("Value", &TContainer::FValue),
            P::Field("FillColor", &TContainer::FFillColor).Default(clYellow),
            P::Field("FillStyle", &TContainer::FFillStyle).Names(BrushStyleNames).Default(TBrush::TStyle::bsSolid),
        });
    return type;
}

void TContainer::UpdateRTData(const TLiveValueRec& record)
{
    if (std::exchange(FValue, record.values[0]) != record.values[0])
        Widget().update();
}

void TContainer::Loaded()
{
    FRange.CheckOrder();
    TSymbol::Loaded();
}

QString TContainer::PercentText() const
{
    if (!(FValue > FRange.min))
        return "Min";
    return FValue >= FRange.max ? "Max" : FormatText("%3d%%", Level(100));
}

QString TContainer::AccessibleValue() const
{
    return FormatText("%d%%", Level(100));
}

int TContainer::LineUnit() const
{
    return (Width() < Height() ? Height() / 125 : Width() / 63) + 1;
}

int TContainer::Level(int scale) const
{
    return RoundHalfEven(FRange.Fraction(FValue) * scale);
}

QBrush TContainer::Fill() const
{
    TBrush brush;
    brush.Color = FFillColor;
    brush.Style = FFillStyle;
    return brush.ToQBrush();
}

const TClass& TLabelledContainer::StaticClass()
{
    using P = Published<TLabelledContainer>;
    static const TClass type =
        P::Class("TLabelledContainer", &TContainer::StaticClass(),
                 {
                     P::Field("DisplayValue", &TLabelledContainer::FDisplayValue).Default(true),
                     P::Field("DisplayPercent", &TLabelledContainer::FDisplayPercent).Default(true),
                 });
    return type;
}

int TLabelledContainer::Level(int scale) const
{
    // What reads "Min" is empty, even where that is the maximum too.
    return FValue > FRange.min ? TContainer::Level(scale) : 0;
}

QString TLabelledContainer::ValueText() const
{
    return FormatText("%.2f", FValue);
}

QString TLabelledContainer::AccessibleValue() const
{
    QStringList texts;
    if (FDisplayValue)
        texts << ValueText();
    if (FDisplayPercent)
        texts << PercentText().trimmed();
    return texts.join(' ');
}

void TLabelledContainer::DrawTexts(QPainter& painter, int valueTop, int percentTop) const
{
    if (FDisplayValue)
        DrawCentredText(painter, Width(), valueTop, ValueText());
    if (FDisplayPercent)
        DrawCentredText(painter, Width(), percentTop, PercentText());
}

const TClass& TContainerTank::StaticClass()
{
    static const TClass type =
        Published<TContainerTank>::Class("TContainerTank", &TLabelledContainer::StaticClass(), {});
    return type;
}

void TContainerTank::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    const int u = LineUnit();
    const int band = 16 * u;
    const int surface = h - Level(h - band);
    const int line = painter.fontMetrics().height() + 2 * u;
    FillBackground(painter);
    painter.drawPolyline(QPolygon({{2, band}, {2, h - 2}, {w - 2, h - 2}, {w - 2, band}}));
    painter.fillRect(Box(8, surface - band, w - 8, surface), Fill());
    DrawTexts(painter, h / 8 - line, h - line);
}

const TClass& TContainerVessel::StaticClass()
{
    static const TClass type =
        Published<TContainerVessel>::Class("TContainerVessel", &TLabelledContainer::StaticClass(), {});
    return type;
}

void TContainerVessel::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    const int top = h / 8;
    const int bottom = h - h / 8;
    painter.fillRect(Box(0, 0, w, top), Background());
    painter.fillRect(Box(0, bottom, w, h), Background());
    DrawArc(painter, Box(0, 1, w, h / 4), {w, top}, {0, top});
    painter.drawPolyline(QPolygon({{0, top - 1}, {w - 1, top - 1}, {w - 1, bottom}}));
    DrawArc(painter, Box(0, h - h / 4 - 1, w, h), {0, bottom}, {w, bottom});
    painter.drawPolyline(QPolygon({{w - 1, bottom + 1}, {0, bottom + 1}, {0, top}}));
    DrawColumn(painter, Box(1, top, w - 1, bottom), Level(h - h / 4), Background(), Fill());
    DrawTexts(painter, top - painter.fontMetrics().height() - 2 * LineUnit(), bottom + 2 * LineUnit());
}

const TClass& TGaugeLevel::StaticClass()
{
    using P = Published<TGaugeLevel>;
    static const TClass type =
        P::Class("TGaugeLevel", &TLabelledContainer::StaticClass(),
                 {
                     P::Field("DisplayValue", &TGaugeLevel::FDisplayValue).Default(false),
                     P::Field("DisplayPercent", &TGaugeLevel::FDisplayPercent).Default(false),
                     P::Field("Title", &TGaugeLevel::FTitle),
                     P::Access("FillDirection", &TGaugeLevel::FFillDirection, &TGaugeLevel::SetFillDirection)
                         .Names(FillDirectionNames)
                         .Default(TFillDirection::fdVert),
                 });
    return type;
}

TGaugeLevel::TGaugeLevel() : TLabelledContainer(Kind::GaugeLevel, StaticClass())
{
    FDisplayValue = false;
    FDisplayPercent = false;
}

void TGaugeLevel::SetFillDirection(TFillDirection direction)
{
    if (std::exchange(FFillDirection, direction) == direction || IsLoading())
        return;
    if (direction == TFillDirection::fdVert)
        SetSize(Width() / 2, Height() * 2);
    else
        SetSize(Width() * 2, Height() / 2);
    Changed();
}

void TGaugeLevel::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    const int u = LineUnit();
    if (FFillDirection == TFillDirection::fdVert) {
        const int line = painter.fontMetrics().height() + 2 * u;
        DrawColumn(painter, Box(0, 0, w, h), Level(h), Background(), Fill());
        DrawCentredText(painter, w, 2 * u, FTitle);
        DrawTexts(painter, line, h - line);
        return;
    }
    painter.fillRect(Box(Level(w), 0, w, h), Background());
    painter.fillRect(Box(0, 0, Level(w), h), Fill());
    QString text = FTitle;
    if (FDisplayValue)
        text += " <" + ValueText() + ">";
    if (FDisplayPercent)
        text += " " + PercentText();
    DrawCentredText(painter, w, u, text);
}

const TClass& TContainerPipe::StaticClass()
{
    using P = Published<TContainerPipe>;
    static const TClass type = P::Class("TContainerPipe", &TContainer::StaticClass(),
                                        {
                                            P::Field("ThreshHold", &TContainerPipe::FThreshHold),
                                        });
    return type;
}

bool TContainerPipe::IsFull() const
{
    return FValue > FThreshHold;
}

QString TContainerPipe::AccessibleValue() const
{
    return IsFull() ? "full" : "empty";
}

void TContainerPipe::Paint(QPainter& painter)
{
    painter.drawRect(0, 0, Width() - 1, Height() - 1);
    painter.fillRect(Box(1, 1, Width() - 1, Height() - 1), IsFull() ? Fill() : Background());
}

const TClass& TContainerBoiler::StaticClass()
{
    static const TClass type = Published<TContainerBoiler>::Class("TContainerBoiler", &TContainer::StaticClass(), {});
    return type;
}

void TContainerBoiler::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    DrawBoiler(painter, {w, h});
    DrawColumn(painter, Box(w / 2 - w / 8, h / 8, w / 2 + w / 8 - 4 * LineUnit(), h - h / 4), Level(h / 2 + h / 8),
               ToQColor(Color()), Fill());
}

const TClass& TContainerKettle::StaticClass()
{
    static const TClass type = Published<TContainerKettle>::Class("TContainerKettle", &TContainer::StaticClass(), {});
    return type;
}

void TContainerKettle::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    const int scale = h / 2 - h / 16;
    DrawKettle(painter, {w, h});
    DrawColumn(painter, Box(w / 2 - w / 16, scale, w / 2 + w / 16 - LineUnit(), h - h / 8), Level(scale),
               ToQColor(Color()), Fill());
}

const TClass& TProgressBar2::StaticClass()
{
    using P = Published<TProgressBar2>;
    static const TClass type =
        P::Class("TProgressBar2", &TProgressBar::StaticClass(),
                 {
                     P::Access("Position", &TProgressBar2::Position, &TProgressBar2::SetPosition).NotStored(),
                     P::Part("UAF", &TProgressBar2::UAF),
                 });
    return type;
}

void TProgressBar2::UpdateRTData(const TLiveValueRec& record)
{
    const double value = record.values[0];
    SetPosition(std::isnan(value) ? Min() : RoundHalfEven(value));
}

} // namespace telvo::mimic
