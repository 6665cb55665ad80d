#include "platform/ui/page_fitting.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace telvo {
namespace {

/// Gives a device's measures to a paint device that has none of its own.
int MetricOf(const QPaintDevice& device, QPaintDevice::PaintDeviceMetric metric)
{
    switch (metric) {
    case QPaintDevice::PdmWidth:
        return device.width();
    case QPaintDevice::PdmHeight:
        return device.height();
    case QPaintDevice::PdmWidthMM:
        return device.widthMM();
    case QPaintDevice::PdmHeightMM:
        return device.heightMM();
    case QPaintDevice::PdmNumColors:
        return device.colorCount();
    case QPaintDevice::PdmDepth:
        return device.depth();
    case QPaintDevice::PdmDpiX:
        return device.logicalDpiX();
    case QPaintDevice::PdmDpiY:
        return device.logicalDpiY();
    case QPaintDevice::PdmPhysicalDpiX:
        return device.physicalDpiX();
    case QPaintDevice::PdmPhysicalDpiY:
        return device.physicalDpiY();
    case QPaintDevice::PdmDevicePixelRatio:
        return device.devicePixelRatio();
    case QPaintDevice::PdmDevicePixelRatioScaled:
        return static_cast<int>(device.devicePixelRatioF() * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

/// Notes where text lands, and draws nothing.
class TTextMeasure : public QPaintEngine {
public:
    TTextMeasure() : QPaintEngine(AllFeatures) {}

    QRectF Bounds() const { return FBounds; }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF& place, const QTextItem& text) override
    {
        if (text.text().trimmed().isEmpty())
            return;
        const QRectF own(place.x(), place.y() - text.ascent(), text.width(), text.ascent() + text.descent());
        QRectF shown = painter()->combinedTransform().mapRect(own);
        if (painter()->hasClipping())
            shown &= painter()->combinedTransform().mapRect(painter()->clipBoundingRect());
        if (!shown.isEmpty())
            FBounds |= shown;
    }

    // Whatever is not text is left out.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

private:
    QRectF FBounds;
};

class TMeasuringDevice : public QPaintDevice {
public:
    explicit TMeasuringDevice(const QPaintDevice& like) : FLike(like) {}

    QPaintEngine* paintEngine() const override { return &FEngine; }
    QRectF Bounds() const { return FEngine.Bounds(); }

protected:
    int metric(PaintDeviceMetric metric) const override { return MetricOf(FLike, metric); }

private:
    const QPaintDevice& FLike;
    mutable TTextMeasure FEngine;
};

/// What a painter carries from one page to the next.
struct PainterState {
    QFont font;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal opacity = 1;
    QPainter::RenderHints hints;
    QTransform transform;
    std::optional<QPainterPath> clip;

    explicit PainterState(const QPainter& painter)
        : font(painter.font()),
          pen(painter.pen()),
          brush(painter.brush()),
          brushOrigin(painter.brushOrigin()),
          background(painter.background()),
          backgroundMode(painter.backgroundMode()),
          direction(painter.layoutDirection()),
          opacity(painter.opacity()),
          hints(painter.renderHints()),
          transform(painter.worldTransform())
    {
        if (painter.hasClipping())
            clip = painter.clipPath();
    }

    void Restore(QPainter& painter) const
    {
        painter.setFont(font);
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.setBrushOrigin(brushOrigin);
        painter.setBackground(background);
        painter.setBackgroundMode(backgroundMode);
        painter.setLayoutDirection(direction);
        painter.setOpacity(opacity);
        painter.setRenderHints(hints);
        painter.setWorldTransform(transform);
        if (clip)
            painter.setClipPath(*clip);
    }
};

/// Plays `picture` in the coordinates it was painted in. A picture scales itself by the target's resolution over the
/// screen's, as if it had been painted for the screen; these pages were painted for the printer.
void PlayAsPainted(QPainter& painter, const QPicture& picture)
{
    const QPicture screen;
    const QPaintDevice& target = *painter.device();
    painter.scale(qreal(screen.logicalDpiX()) / target.logicalDpiX(),
                  qreal(screen.logicalDpiY()) / target.logicalDpiY());
    painter.drawPicture(0, 0, picture);
}

} // namespace

QRectF TextBounds(const QPicture& picture, const QPaintDevice& device)
{
    TMeasuringDevice measure(device);
    QPainter painter(&measure);
    PlayAsPainted(painter, picture);
    painter.end();
    return measure.Bounds();
}

QTransform FitWithin(const QRectF& content, const QRectF& page)
{
    if (content.isEmpty() || page.contains(content))
        return {};
    const QRectF reach = content.united(QRectF(page.topLeft(), QSizeF(1, 1)));
    const qreal scale = std::min({1.0, page.width() / reach.width(), page.height() / reach.height()});
    // Shrunk about the page's corner, then moved in where it began before it.
    const QPointF corner = page.topLeft();
    const QPointF before(std::min(0.0, reach.left() - corner.x()), std::min(0.0, reach.top() - corner.y()));
    return QTransform()
        .translate(corner.x(), corner.y())
        .scale(scale, scale)
        .translate(-before.x(), -before.y())
        .translate(-corner.x(), -corner.y());
}

/// A page as it is painted, with the printer's measures, so that text is laid out as on the paper.
class TFittedPages::TPage : public QPicture {
public:
    explicit TPage(const QPaintDevice& like) : FLike(like) {}

protected:
    int metric(PaintDeviceMetric metric) const override { return MetricOf(FLike, metric); }

private:
    const QPaintDevice& FLike;
};

TFittedPages::TFittedPages(QPrinter& printer) : FPrinter(printer), FOutput(std::make_unique<QPainter>()) {}

TFittedPages::~TFittedPages() = default;

bool TFittedPages::Begin(QPainter& recorder)
{
    if (!FOutput->begin(&FPrinter))
        return false;
    FRecorder = &recorder;
    FPage = std::make_unique<TPage>(FPrinter);
    return recorder.begin(FPage.get());
}

void TFittedPages::PrintPage()
{
    FRecorder->end();
    const QRectF page(0, 0, FPrinter.width(), FPrinter.height());
    FOutput->save();
    FOutput->setWorldTransform(FitWithin(TextBounds(*FPage, FPrinter), page));
    PlayAsPainted(*FOutput, *FPage);
    FOutput->restore();
}

bool TFittedPages::NextPage()
{
    const PainterState state(*FRecorder);
    PrintPage();
    const bool next = FPrinter.QPrinter::newPage();
    FPage = std::make_unique<TPage>(FPrinter);
    FRecorder->begin(FPage.get());
    state.Restore(*FRecorder);
    return next;
}

bool TFittedPages::End()
{
    PrintPage();
    FRecorder = nullptr;
    return FOutput->end();
}

} // namespace telvo
