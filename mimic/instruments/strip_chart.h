#pragma once

#include "mimic/instruments/chart.h"
#include "mimic/instruments/instrument.h"

#include <array>
#include <deque>

namespace telvo::mimic {

inline constexpr int MostCurves = TLiveValueRec::MostValues;

class TDataPoints : public TPersistent {
    TELVO_PUBLISHED

public:
    explicit TDataPoints(const TComponent& chart);

    std::deque<TUAF> Items;
};

class TDataColors : public TPersistent {
    TELVO_PUBLISHED

public:
    std::array<TColor, MostCurves> Items{clRed, clBlue, clGreen, clYellow, clLime, clTeal, clBlack, clOlive};
};

class TDataNames : public TPersistent {
    TELVO_PUBLISHED

public:
    TDataNames();

    std::array<QString, MostCurves> Items;
};

/// Plots up to eight data points against time. A curve gains a sample at each change, and one every `RefreshRate`
/// seconds.
class TStrip3 : public TCustomActiveX {
    TELVO_PUBLISHED

public:
    TStrip3();

    std::vector<TUAF*> DataPoints() override;
    std::vector<TUAF*> AllDataPoints() override;
    void UpdateRTData(const TLiveValueRec& record) override;
    void RebuildControl() override;
    void Loaded() override;

protected:
    int PanelHeight() const override { return Height() / 8; }
    void PaintFace(QPainter& painter, const QRect& area) const override;
    void PaintPanel(QPainter& painter, const QRect& area) const override;
    void PaintPlaceholder(QPainter& painter) const override;
    bool Offers(Command command) const override { return command >= Command::Pan; }
    void Execute(Command command) override;
    bool IsPaused() const override { return FChart && FChart->IsPaused(); }

private:
    /// Both for the curve `ThisPoint`.
    void SetDataPointValue(double value);
    CurveStatistics Statistics() const;
    void Refresh();

    TDataPoints FDataPoints{*this};
    TDataColors FDataColors;
    TDataNames FDataNames;
    std::array<double, MostCurves> FValues{};
    int FNumDataPoints = 0;
    int FThisPoint = 1;
    ValueRange FRange;
    TColor FTrackColor = clLime;
    double FXResolution = 0.001;
    bool FDataFill = false;
    TDataType FDataType = TDataType::dtAnalog;
    int FMaxBufferSize = 100;
    bool FLegendValue = false;
    int FRefreshRate = 1;

    std::optional<TChart> FChart;
    QStringList FLegend;
    Timer& FRefreshTimer;
};

} // namespace telvo::mimic
