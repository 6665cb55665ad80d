#include "manager/base/windows/light.h"

namespace telvo::manager {

namespace {
constexpr QSize LightSize{54, 18};
}

TLight::TLight(const QString& name, const QString& caption) : QLabel(caption)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(LightSize);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    Light(lamp::Off);
}

void TLight::Light(const LightColours& colours, const QString& hint)
{
    FColours = colours;
    QPalette lit = palette();
    lit.setColor(QPalette::Window, colours.background);
    lit.setColor(QPalette::WindowText, colours.text);
    setPalette(lit);
    setToolTip(hint);
}

} // namespace telvo::manager
