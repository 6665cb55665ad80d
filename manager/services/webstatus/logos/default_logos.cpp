#include "manager/services/webstatus/logos/default_logos.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace telvo::manager {
namespace {

constexpr int JpegQuality = 92;

/// A drop of water, and a word.
QImage DrawLogo(const QString& word, const QColor& colour)
{
    QImage image(200, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop({28, 6});
    drop.cubicTo({62, 48}, {40, 58}, {28, 58});
    drop.cubicTo({16, 58}, {-6, 48}, {28, 6});
    painter.fillPath(drop, colour);

    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(image.rect().adjusted(56, 8, 0, 0), Qt::AlignVCenter, word);
    return image;
}

Result<> Install(const QString& path, const QString& word, const QColor& colour)
{
    if (!SameText(FileNameOf(path), word + ".jpg") || FileExists(path))
        return {};
    QBuffer jpeg;
    if (!DrawLogo(word, colour).save(&jpeg, "JPEG", JpegQuality))
        return Error{"Cannot make the logo " + path};
    const Result<> folder = MakeFolder(FolderOf(path));
    return folder ? SaveFile(path, jpeg.data()) : folder;
}

} // namespace

void InstallDefaultLogos()
{
    LogFailure(Install(Settings().webStatus.logo1, "Torvel", QColor(0x1B, 0x5E, 0x9E)));
    LogFailure(Install(Settings().webStatus.logo2, "Halvern", QColor(0xD9, 0x6B, 0x00)));
}

} // namespace telvo::manager
