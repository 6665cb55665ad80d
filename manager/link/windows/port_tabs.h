#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/base/windows/controls.h"

#include <QTabBar>

namespace telvo::manager {

/// A tab for each port, in the order of their indexes.
inline QTabBar* PortTabs()
{
    auto* tabs = Named<QTabBar>("tabSelectPort");
    tabs->setUsesScrollButtons(false);
    for (int number = 1; number <= PortCount; ++number)
        tabs->addTab(QString("Comm %1").arg(number));
    return tabs;
}

} // namespace telvo::manager
