#include "viewers/histview/window_registry.h"

#include <algorithm>

namespace telvo::histview {

int TWindowRegistry::RegisterWindow(const QString& name, QWidget* window)
{
    FEntries.push_back({name.toUpper(), window});
    return static_cast<int>(FEntries.size()) - 1;
}

int TWindowRegistry::FindWindowByName(const QString& name) const
{
    const auto entry = std::ranges::find(FEntries, name.toUpper(), &TFrmRec::name);
    return entry == FEntries.end() ? -1 : static_cast<int>(entry - FEntries.begin());
}

QWidget* TWindowRegistry::WindowAt(qint64 index) const
{
    return index >= 0 && index < std::ssize(FEntries) ? FEntries[index].window.get() : nullptr;
}

void TWindowRegistry::FreeWindow(int index)
{
    // Later, because one of the window's own handlers may be running.
    if (QWidget* window = FEntries.at(index).window) {
        window->hide();
        window->deleteLater();
    }
    FEntries.erase(FEntries.begin() + index);
}

void TWindowRegistry::FreeWindows()
{
    while (FEntries.size() > 1)
        FreeWindow(static_cast<int>(FEntries.size()) - 1);
}

} // namespace telvo::histview
