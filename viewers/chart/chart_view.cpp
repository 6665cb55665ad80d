#include "viewers/chart/chart_view.h"

#include "platform/core/number_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <algorithm>

namespace telvo::chart {

namespace {

constexpr double Whole = 100;
constexpr QSize SmallestSize(400, 240);

Range Moved(const Range& range, double by)
{
    return {range.min + by, range.max + by};
}

Range Between(double one, double other)
{
    return {std::min(one, other), std::max(one, other)};
}

} // namespace

TChart::TChart(ChartScene scene) : FScene(std::move(scene)), FBand(new QRubberBand(QRubberBand::Rectangle, this))
{
    setMinimumSize(SmallestSize);
    FBand->hide();
    UndoZoom();
}

void TChart::SetView(const View3D& view)
{
    FScene.view = view;
    update();
}

void TChart::SetAxes(const Range& times, const Range& values, bool zoomed)
{
    FScene.times = times;
    FScene.values = values;
    FZoomed = zoomed;
    update();
    emit AxesChanged();
}

void TChart::ZoomPercent(double percent)
{
    const double cut = percent / Whole - 1;
    const auto zoomed = [&](const Range& range) { return Range{range.At(cut), range.At(1 - cut)}; };
    SetAxes(zoomed(FScene.times), zoomed(FScene.values));
}

void TChart::UndoZoom()
{
    SetAxes(FScene.data.times, FScene.data.values, false);
}

int TChart::ScrollPosition(Qt::Orientation axis) const
{
    const Range& all = axis == Qt::Horizontal ? FScene.data.times : FScene.data.values;
    const Range& shown = axis == Qt::Horizontal ? FScene.times : FScene.values;
    return all.Span() > 0 ? RoundHalfEven(Whole * std::clamp(all.ShareOf(shown.min), 0.0, 1.0)) : 0;
}

void TChart::ScrollTo(Qt::Orientation axis, int percent)
{
    const Range& all = axis == Qt::Horizontal ? FScene.data.times : FScene.data.values;
    Range& shown = axis == Qt::Horizontal ? FScene.times : FScene.values;
    shown = Moved(shown, all.At(percent / Whole) - shown.min);
    update();
}

void TChart::PaintInto(QPainter& painter, const QRectF& target) const
{
    const double scale = std::min(target.width() / width(), target.height() / height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    Picture().Paint(painter);
    painter.restore();
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Picture().Paint(painter);
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    FDragStart = event->pos();
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton)) {
        FBand->setGeometry(QRect(FDragStart, event->pos()).normalized());
        FBand->show();
    } else if (event->buttons().testFlag(Qt::RightButton)) {
        const auto from = Picture().PlaceAt(std::exchange(FDragStart, event->pos()));
        const auto to = Picture().PlaceAt(event->pos());
        if (from && to)
            SetAxes(Moved(FScene.times, from->time - to->time), Moved(FScene.values, from->value - to->value));
    }
}

void TChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FBand->hide();
    const QPoint dragged = event->pos() - FDragStart;
    const auto from = Picture().PlaceAt(FDragStart);
    const auto to = Picture().PlaceAt(event->pos());
    if (dragged.manhattanLength() < QApplication::startDragDistance()) {
        if (const auto sample = Picture().SampleAt(event->pos()))
            emit ValueClicked(sample->value, event->pos());
    } else if (dragged.x() <= 0 || dragged.y() <= 0) {
        UndoZoom();
    } else if (from && to) {
        SetAxes(Between(from->time, to->time), Between(from->value, to->value));
    }
}

} // namespace telvo::chart
