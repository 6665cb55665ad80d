#include "dialer/fax/fax_image.h"

#include "platform/core/file_names.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <spandsp.h>
#include <tiffio.h>

namespace telvo::dialer {
namespace {

constexpr double DotsPerInch = 204;
constexpr double RowsPerInch = 98;
/// A letter-size sheet.
constexpr int MaxRows = 1075;
constexpr int Margin = 120;
constexpr int LetterSize = 40;
constexpr int Wrapped = Qt::TextWordWrap | Qt::TextExpandTabs;

} // namespace

QImage RenderFaxPage(const QStringList& lines)
{
    constexpr double Squeeze = RowsPerInch / DotsPerInch;
    QFont font("DejaVu Sans");
    font.setPixelSize(LetterSize);
    const QString text = lines.join('\n');
    QRect area(Margin, Margin, FaxWidth - 2 * Margin, 0);
    area.setHeight(QFontMetrics(font).boundingRect(area, Wrapped, text).height());

    QImage page(FaxWidth, std::min(qRound((area.bottom() + Margin) * Squeeze), MaxRows), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(1, Squeeze);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(area, Wrapped | Qt::TextDontClip, text);
    painter.end();
    return page.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}, Qt::ThresholdDither);
}

Result<> SaveFaxImage(const QImage& page, const QString& path)
{
    const Error failure{"Cannot write " + path};
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> file(TIFFOpen(QFile::encodeName(ResolvePath(path)), "w"),
                                                           TIFFClose);
    if (!file)
        return failure;
    const std::pair<ttag_t, int> fields[] = {{TIFFTAG_IMAGEWIDTH, page.width()},
                                             {TIFFTAG_IMAGELENGTH, page.height()},
                                             {TIFFTAG_ROWSPERSTRIP, page.height()},
                                             {TIFFTAG_BITSPERSAMPLE, 1},
                                             {TIFFTAG_SAMPLESPERPIXEL, 1},
                                             {TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3},
                                             {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE},
                                             {TIFFTAG_FILLORDER, FILLORDER_LSB2MSB},
                                             {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
                                             {TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH}};
    for (const auto& [tag, value] : fields)
        TIFFSetField(file.get(), tag, value);
    TIFFSetField(file.get(), TIFFTAG_XRESOLUTION, DotsPerInch);
    TIFFSetField(file.get(), TIFFTAG_YRESOLUTION, RowsPerInch);

    QImage rows = page;
    for (int row = 0; row < rows.height(); ++row) {
        if (TIFFWriteScanline(file.get(), rows.scanLine(row), row) < 0)
            return failure;
    }
    return TIFFFlush(file.get()) ? Result<>() : failure;
}

Result<QByteArray> EncodeFaxPage(const QString& path, int minRowBits)
{
    const Error failure{"Cannot read " + path};
    const std::unique_ptr<t4_tx_state_t, decltype(&t4_tx_free)> encoder(
        t4_tx_init(nullptr, QFile::encodeName(ResolvePath(path)), -1, -1), t4_tx_free);
    if (!encoder)
        return failure;
    t4_tx_set_tx_encoding(encoder.get(), T4_COMPRESSION_ITU_T4_1D);
    t4_tx_set_min_bits_per_row(encoder.get(), minRowBits);
    if (t4_tx_start_page(encoder.get()) != 0)
        return failure;
    QByteArray coded;
    std::uint8_t chunk[4096];
    while (const int count = t4_tx_get_chunk(encoder.get(), chunk, sizeof chunk))
        coded.append(reinterpret_cast<const char*>(chunk), count);
    return coded;
}

} // namespace telvo::dialer
