#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

// From the rung text to the bytes that the unit runs.
namespace telvo::ladder {

/// The most that the unit takes, of code and of source.
inline constexpr int MaxUploadBytes = 32768;

/// The files of one program in the data folder.
struct BuildFiles {
    QString folder;
    QString name;

    QString RungText() const;
    QString LoadImage() const;
};

Result<> WriteRungText(const BuildFiles& files, const QStringList& lines);

/// Runs both passes over the rung text, and serves events meanwhile. The error is a message for the operator.
Result<> AssembleProgram(const BuildFiles& files, const std::function<void(const QString&)>& log);

/// The bytes of a load image.
Result<QByteArray> ReadLoadImage(const QString& path);

/// Whether the source or the rung text beside a load image is newer than it. False unless both are there.
bool IsLoadImageStale(const QString& path);

} // namespace telvo::ladder
