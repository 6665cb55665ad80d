#pragma once

#include "mimic/model/color.h"
#include "mimic/model/property_limits.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace telvo::mimic {

/// A text and the place of its middle. On a dial both run from -1 to 1, rightwards and upwards from the centre;
/// elsewhere from 0 to 1, from the top left corner.
struct Caption {
    QString text;
    double x = 0;
    double y = 0;
};

/// Draws `text` around `middle`, moved as far as needed to lie inside `area`.
void DrawLabel(QPainter& painter, const QRectF& area, QPointF middle, const QString& text);
/// For a caption that counts from the top left corner.
void DrawCaption(QPainter& painter, const QRectF& area, const Caption& caption);
/// The number at `fraction` of a scale.
QString ScaleLabel(const ValueRange& range, double fraction);

/// What both gauges show.
struct GaugeSettings {
    ValueRange range;
    /// Between numbered ticks.
    int divisions = 5;
    TColor backColor = clYellow;
    Caption title;
    /// The value in digits, if it is shown; their text is made when they are drawn.
    std::optional<Caption> digits;
};

enum class TNeedleStyle { nsPointer, nsTriangle, nsArrow };

struct DialLook {
    /// In degrees, clockwise from the top. Equal angles make a full circle.
    double startAngle = 225;
    double stopAngle = 135;
    TNeedleStyle needleStyle = TNeedleStyle::nsArrow;
    TColor needleColor = clBlack;
    TColor hubColor = clRed;
    TColor annularColor = clRed;
};

void DrawDial(QPainter& painter, const QRectF& area, const GaugeSettings& gauge, const DialLook& look, double value);

enum class TDisplayOrientation { doHorizontal, doVertical };
enum class TPointerStyle { psRectangle, psEllipse, psTriangle, psPointers };
/// Forward is rightwards or downwards.
enum class TScaleDirection { sdForward, sdBackward };
enum class TBandStyle { bsRect, bsEllipse, bsTherm, bsTank };

struct LinearLook {
    TDisplayOrientation orientation = TDisplayOrientation::doHorizontal;
    TScaleDirection direction = TScaleDirection::sdForward;
    TBandStyle bandStyle = TBandStyle::bsRect;
    TPointerStyle pointerStyle = TPointerStyle::psTriangle;
    /// As a share of the gauge's length.
    double pointerWidth = 0.05;
    TColor pointerColor = clBlack;
};

void DrawLinearGauge(QPainter& painter, const QRectF& area, const GaugeSettings& gauge, const LinearLook& look,
                     double value);

} // namespace telvo::mimic
