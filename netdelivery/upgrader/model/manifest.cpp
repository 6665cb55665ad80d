#include "netdelivery/upgrader/model/manifest.h"

#include "netdelivery/upgrader/model/paths.h"
#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

namespace telvo::upgrader {
namespace {

void ModuleKeys(const auto& key, auto& module)
{
    key("FileName", module.fileName);
    key("Path", module.path);
    key("Version", module.version);
    key("Data", module.data);
    key("Size", module.size);
    key("Type", module.type);
}

} // namespace

bool TFileData::IsSafe() const
{
    return IsSafeFolder(path) && IsSafeFileName(fileName);
}

QString TFileData::PathIn(const QString& folder) const
{
    return JoinPath(JoinPath(folder, path), fileName);
}

Result<Modules> ReadManifest(const QString& path)
{
    const Result<TIniDocument> ini = LoadIni(path);
    if (!ini)
        return ini.Failure();
    Modules modules;
    for (const QString& section : ini->Sections()) {
        modules.push_back({.name = section, .fileName = "?", .path = ".", .version = " - unknown -"});
        ModuleKeys(TSectionReader(*ini, section), modules.back());
    }
    return modules;
}

Result<> WriteManifest(const QString& path, const Modules& modules)
{
    TIniDocument ini;
    for (const TFileData& module : modules)
        ModuleKeys(TSectionWriter(ini, module.name), module);
    return SaveFile(path, ini.ToBytes());
}

Result<Modules> ReadLocalManifest(const QString& baseFolder)
{
    const QString path = JoinPath(baseFolder, ManifestName);
    Result<Modules> modules = ReadManifest(path);
    const auto isGone = [&](const TFileData& module) { return !FileExists(module.PathIn(baseFolder)); };
    if (modules && std::erase_if(*modules, isGone) > 0) {
        if (const Result<> written = WriteManifest(path, *modules); !written)
            return written.Failure();
    }
    return modules;
}

} // namespace telvo::upgrader
