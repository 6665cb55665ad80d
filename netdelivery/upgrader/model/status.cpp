#include "netdelivery/upgrader/model/status.h"

#include <algorithm>
#include <map>

namespace telvo::upgrader {
namespace {

const std::map<ModuleType, const char*> NotSelectedTexts = {
    {ModuleType::Supporting, "Support Files not selected for upgrade."},
    {ModuleType::Sample, "Sample Files not selected for upgrade."},
    {ModuleType::Help, "Help Files not selected for upgrade."},
    {ModuleType::Other, "Other Files not selected for upgrade."},
};

const TFileData* FindSame(const Modules& modules, const TFileData& wanted)
{
    const auto found = std::ranges::find_if(modules, [&](const TFileData& module) {
        return module.name == wanted.name && module.fileName == wanted.fileName && module.path == wanted.path;
    });
    return found == modules.end() ? nullptr : &*found;
}

TGridData StatusOf(const TFileData* local, const TFileData& offered, const TypeMask& selected)
{
    if (!offered.IsSafe())
        return {.module = offered, .status = "Refused: outside the program folder.", .refused = true};
    if (!selected.contains(offered.type)) {
        const TFileData& shown = local ? *local : offered;
        if (NotSelectedTexts.contains(shown.type))
            return {.module = shown, .status = NotSelectedTexts.at(shown.type)};
        return {.module = shown, .status = "Need Upgrade due to error.", .needed = true};
    }
    if (!local)
        return {.module = offered, .status = "File is Missing", .needed = true};
    if (local->data < offered.data)
        return {.module = offered, .status = "A Newer Version is Available.", .needed = true};
    return {.module = offered, .status = "File is up to date."};
}

} // namespace

std::vector<TGridData> CompareManifests(Modules& offered, const Modules& local, const TypeMask& selected)
{
    std::vector<TGridData> rows;
    for (TFileData& module : offered) {
        if (FindSame(offered, module) != &module)
            continue;
        rows.push_back(StatusOf(FindSame(local, module), module, selected));
        module.needed = rows.back().needed;
    }
    for (const TFileData& module : local) {
        if (offered.empty())
            rows.push_back(StatusOf(&module, module, selected));
        else if (!FindSame(offered, module))
            rows.push_back({.module = module, .status = "No longer used. Can delete.", .obsolete = true});
    }
    return rows;
}

Modules NeededModules(const std::vector<TGridData>& rows)
{
    Modules modules;
    for (const TGridData& row : rows) {
        if (row.needed)
            modules.push_back(row.module);
    }
    return modules;
}

qint64 TotalSize(const Modules& modules)
{
    qint64 total = 0;
    for (const TFileData& module : modules)
        total += module.size;
    return total;
}

} // namespace telvo::upgrader
