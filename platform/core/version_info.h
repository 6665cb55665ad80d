#pragma once

#include "platform/core/result.h"

#include <QString>

#include <compare>
#include <cstdint>

namespace telvo {

struct Version {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;

    /// All four numbers: "1.0.0.17".
    QString Text() const;
    /// Without the build: "1.0.0".
    QString ReleaseText() const;

    auto operator<=>(const Version&) const = default;
};

/// What the build put into a program or library: `VERSION` and `DESCRIPTION` of its CMakeLists.txt.
struct VersionInfo {
    Version version;
    QString description;
};

/// Reads it without running or loading the file. A bare name, or a path into the program folder, is
/// sought as `FindProgram` does.
Result<VersionInfo> ReadVersionInfo(const QString& path);

/// That of the running program, even after an upgrade has replaced its file.
Result<VersionInfo> OwnVersion();

} // namespace telvo
