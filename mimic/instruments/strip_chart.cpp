#include "mimic/instruments/strip_chart.h"

#include "platform/core/number_text.h"

#include <QPainter>

namespace telvo::mimic {

using namespace std::chrono_literals;

namespace {

constexpr const char* DataTypeNames[] = {"dtAnalog", "dtLogical", "dtDiscrete"};
/// In days.
constexpr double SpanStep = 0.01;
/// What adding and taking away steps may leave of a span that is really none.
constexpr double SpanResidue = 1e-9;

/// The class whose `Items` are published as `stem` and a number from 1 on.
template <typename C>
TClass NumberedItems(const QString& className, const QString& stem)
{
    using P = Published<C>;
    using Item = typename decltype(C::Items)::value_type;
    std::vector<Property> properties;
    for (int index = 0; index < MostCurves; ++index) {
        const QString name = stem + QString::number(index + 1);
        const auto item = [index](const C& self) -> const Item& { return self.Items[index]; };
        if constexpr (std::is_base_of_v<TPersistent, Item>)
            properties.push_back(P::Part(name, item));
        else
            properties.push_back(
                P::Access(name, item, [index](C& self, const Item& value) { self.Items[index] = value; }));
    }
    return P::Class(className, nullptr, std::move(properties));
}

} // namespace

const TClass& TDataPoints::StaticClass()
{
    static const TClass type = NumberedItems<TDataPoints>("TDataPoints", "DataPoint");
    return type;
}

const TClass& TDataColors::StaticClass()
{
    static const TClass type = NumberedItems<TDataColors>("TDataColors", "DataColor");
    return type;
}

const TClass& TDataNames::StaticClass()
{
    static const TClass type = NumberedItems<TDataNames>("TDataNames", "DataName");
    return type;
}

TDataPoints::TDataPoints(const TComponent& chart)
{
    for (int index = 0; index < MostCurves; ++index)
        Items.emplace_back(chart);
}

TDataNames::TDataNames()
{
    for (int index = 0; index < MostCurves; ++index)
        Items[index] = "DataPoint " + QString::number(index + 1);
}

const TClass& TStrip3::StaticClass()
{
    using P = Published<TStrip3>;
    static const TClass type =
        P::Class("TStrip3", &TCustomActiveX::StaticClass(),
                 {
                     Within(0, MostCurves, P::Field("NumDataPoints", &TStrip3::FNumDataPoints)),
                     P::Part("DataPoints", &TStrip3::FDataPoints),
                     // Stored before the value, which is that of this point.
                     Within(1, MostCurves, P::Field("ThisPoint", &TStrip3::FThisPoint)).Default(1),
                     P::Access(
                         "DataPointValue", [](const TStrip3& self) { return self.FValues[self.FThisPoint - 1]; },
                         &TStrip3::SetDataPointValue),
                     RangeMaximum<int>("MaxY", &TStrip3::FRange).Default(100),
                     RangeMinimum<int>("MinY", &TStrip3::FRange).Default(0),
                     P::Field("TrackColor", &TStrip3::FTrackColor),
                     P::ReadOnly("YMin", [](const TStrip3& self) { return self.Statistics().minimum; }),
                     P::ReadOnly("YMax", [](const TStrip3& self) { return self.Statistics().maximum; }),
                     P::ReadOnly("YAvg", [](const TStrip3& self) { return self.Statistics().average; }),
                     P::Field("XResolution", &TStrip3::FXResolution),
                     P::Part("DataColors", &TStrip3::FDataColors),
                     P::Part("DataNames", &TStrip3::FDataNames),
                     P::Field("DataFill", &TStrip3::FDataFill),
                     P::Field("DataType", &TStrip3::FDataType).Names(DataTypeNames),
                     Within(10, 100'000, P::Field("MaxBufferSIze", &TStrip3::FMaxBufferSize)).Default(100),
                     P::Field("LegendValue", &TStrip3::FLegendValue),
                     P::Field("RefreshRate", &TStrip3::FRefreshRate).Default(1),
                 });
    return type;
}

TStrip3::TStrip3()
    : TCustomActiveX({320, 224}, Kind::Strip, "TStrip3", {"TStrip3", 0.5, 0.05}),
      FRefreshTimer(AddTimer(1s, [this] { Refresh(); }))
{
}

std::vector<TUAF*> TStrip3::DataPoints()
{
    std::vector<TUAF*> points = AllDataPoints();
    points.resize(FNumDataPoints);
    return points;
}

std::vector<TUAF*> TStrip3::AllDataPoints()
{
    std::vector<TUAF*> points;
    for (TUAF& point : FDataPoints.Items)
        points.push_back(&point);
    return points;
}

void TStrip3::UpdateRTData(const TLiveValueRec& record)
{
    for (int index = 0; index < FNumDataPoints; ++index) {
        FThisPoint = index + 1;
        SetDataPointValue(record.values[index]);
    }
}

void TStrip3::SetDataPointValue(double value)
{
    if (std::exchange(FValues[FThisPoint - 1], value) == value || !FChart)
        return;
    FChart->AddSample(FThisPoint - 1, value);
    Widget().update();
}

CurveStatistics TStrip3::Statistics() const
{
    return FChart ? FChart->StatisticsOf(FThisPoint - 1) : CurveStatistics();
}

void TStrip3::Loaded()
{
    FRange.CheckOrder();
    TCustomActiveX::Loaded();
}

void TStrip3::RebuildControl()
{
    Widget().update();
    if (IsDesigning()) {
        FRefreshTimer.Stop();
        FChart.reset();
        FLegend.clear();
        return;
    }
    FChart.emplace(TChart::Settings{
        .curveColors = {FDataColors.Items.begin(), FDataColors.Items.begin() + FNumDataPoints},
        .bufferSize = FMaxBufferSize,
        .range = FRange,
        .backColor = FBackGndColor,
        .trackColor = FTrackColor,
        .fill = FDataFill,
        .type = FDataType,
        .title = FTitle,
    });
    FLegend = QStringList(FDataNames.Items.begin(), FDataNames.Items.begin() + FNumDataPoints);
    FRefreshTimer.Start(std::chrono::seconds(std::max(FRefreshRate, 1)));
}

void TStrip3::Refresh()
{
    for (int curve = 0; curve < FLegend.size(); ++curve) {
        if (FLegendValue)
            FLegend[curve] = FDataNames.Items[curve] + "=" +
                             (std::isfinite(FValues[curve]) ? FormatText("%f", FValues[curve]) : "***");
        if (FRefreshRate >= 1)
            FChart->AddSample(curve, FValues[curve]);
    }
    Widget().update();
}

void TStrip3::Execute(Command command)
{
    if (command == Command::Pan)
        FXResolution += SpanStep;
    else if (command == Command::Zoom && Allow(FXResolution > SpanStep + SpanResidue))
        FXResolution -= SpanStep;
    else if (command == Command::Pause && FChart)
        FChart->SetPaused(!FChart->IsPaused());
    else if (command == Command::Clear && FChart)
        FChart->Clear();
    Widget().update();
}

void TStrip3::PaintFace(QPainter& painter, const QRect& area) const
{
    if (FChart)
        FChart->Draw(painter, area, FXResolution);
}

void TStrip3::PaintPanel(QPainter& painter, const QRect& area) const
{
    if (!FChart)
        return;
    painter.fillRect(area, ToQColor(FChart->Look().trackColor));
    painter.setPen(Qt::white);
    const int columns = (int(FLegend.size()) + 1) / 2;
    for (int curve = 0; curve < FLegend.size(); ++curve) {
        const QPoint corner(curve % columns * (area.width() / columns), curve / columns * (area.height() / 2));
        const QRect label(area.topLeft() + corner, painter.fontMetrics().size(Qt::TextSingleLine, FLegend[curve]));
        painter.fillRect(label, ToQColor(FChart->Look().curveColors[curve]));
        painter.drawText(label, Qt::TextSingleLine, FLegend[curve]);
    }
}

void TStrip3::PaintPlaceholder(QPainter& painter) const
{
    painter.drawText(ClientRect(), Qt::AlignCenter, TitleOr("TStrip3"));
}

} // namespace telvo::mimic
