#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace telvo::dialer {

inline constexpr int FaxWidth = 1728;

/// A page as long as its text, at the standard resolution that every fax machine takes. A set bit is black.
QImage RenderFaxPage(const QStringList& lines);
/// Stores such a page as a Group 3 TIFF file.
Result<> SaveFaxImage(const QImage& page, const QString& path);
/// The file's page as it goes over the line, with every row filled up to `minRowBits`.
Result<QByteArray> EncodeFaxPage(const QString& path, int minRowBits);

} // namespace telvo::dialer
