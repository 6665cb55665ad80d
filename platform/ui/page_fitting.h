#pragma once

#include <QPicture>
#include <QRectF>
#include <QTransform>

#include <memory>

class QPainter;
class QPrinter;

namespace telvo {

/// Where the text that `picture` draws lies, as far as its clipping lets it show. Lines and pictures do not count:
/// a chart may draw its lines past its frame, where they are clipped anyway.
QRectF TextBounds(const QPicture& picture, const QPaintDevice& device);

/// What brings `content` within `page`: nothing when it lies there already, else a uniform shrinking about the page's
/// top left, and a shift where the content begins before that.
QTransform FitWithin(const QRectF& content, const QRectF& page);

/// Records each page of a printer's job, and prints it as it was painted, or smaller where its text would pass the
/// edge of the page.
class TFittedPages {
public:
    explicit TFittedPages(QPrinter& printer);
    ~TFittedPages();
    TFittedPages(const TFittedPages&) = delete;
    TFittedPages& operator=(const TFittedPages&) = delete;

    /// Starts the job, and `recorder` on the first page. False when the printer cannot begin.
    bool Begin(QPainter& recorder);
    /// Prints the page recorded and goes on to the next; `recorder` keeps its font, pen, transform and the rest.
    bool NextPage();
    /// Prints the last page and ends the job.
    bool End();

private:
    class TPage;

    void PrintPage();

    QPrinter& FPrinter;
    std::unique_ptr<QPainter> FOutput;
    std::unique_ptr<TPage> FPage;
    QPainter* FRecorder = nullptr;
};

} // namespace telvo
