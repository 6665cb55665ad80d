#pragma once

#include "platform/core/result.h"

#include <QString>

#include <vector>

namespace telvo::upgrader {

inline constexpr auto ManifestName = "patchfetch.dat";

/// A manifest may hold other values too.
enum class ModuleType { Program, Supporting, Sample, Help, Other };

/// One module of a manifest.
struct TFileData {
    QString name;
    QString fileName;
    /// From the base folder.
    QString path;
    QString version;
    /// The version number, which alone decides what is newer.
    int data = 0;
    /// Of its archive, in bytes.
    int size = 0;
    ModuleType type = ModuleType::Program;
    /// Set by the comparison; not stored.
    bool needed = false;

    /// False for a module whose file would lie outside the folder it is installed in.
    bool IsSafe() const;
    /// Its file, given the base folder.
    QString PathIn(const QString& folder) const;
};

using Modules = std::vector<TFileData>;

/// A missing file holds no modules.
Result<Modules> ReadManifest(const QString& path);
Result<> WriteManifest(const QString& path, const Modules& modules);

/// Reads the manifest of `baseFolder`, and drops from it the modules whose file is gone.
Result<Modules> ReadLocalManifest(const QString& baseFolder);

} // namespace telvo::upgrader
