#include "ladder/editor/dialogs/about.h"

#include "common/status/windows/about_window.h"
#include "common/status/windows/value_group.h"
#include "ladder/editor/state/settings.h"
#include "platform/core/version_info.h"

#include <QLabel>

#include <utility>

namespace telvo::ladder {
namespace {

constexpr std::pair<const char*, const char*> Companions[] = {{"rungbuild1", "rungbuild1.EXE"},
                                                              {"rungbuild2", "rungbuild2.EXE"},
                                                              {"Telvolib", "TelvoLib.DLL"},
                                                              {"TelvoUtl", "TelvoUtl.DLL"}};

} // namespace

QWidget* CreateAboutWindow(const Settings& settings, QWidget* parent)
{
    auto* about =
        new TFrmAbout({.caption = "Telvo 7000 Ladder - About", .versionTitle = "Versions", .grey = false}, parent);
    about->setAttribute(Qt::WA_DeleteOnClose);
    const auto addVersion = [about](const QString& caption, const Result<VersionInfo>& info) {
        about->Versions().AddValue(caption, "lbl" + caption, info ? info->version.Text() : "Not found");
    };
    addVersion("Ladder", OwnVersion());
    for (const auto& [caption, file] : Companions)
        addVersion(caption, ReadVersionInfo(file));
    if (settings.ConserveWinResources)
        about->Memory().AddControl(new QLabel("Conserving WinResources"));
    return about;
}

} // namespace telvo::ladder
