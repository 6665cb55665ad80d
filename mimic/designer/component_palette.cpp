#include "mimic/designer/component_palette.h"

#include "mimic/designer/component_icons.h"

#include <QBoxLayout>
#include <QToolButton>

namespace telvo::mimic {

namespace {

constexpr QSize ButtonIconSize(32, 32);

struct PalettePage {
    const char* name;
    const char* classNames;
};

constexpr PalettePage Pages[] = {
    {"System", "TTelvo,TScript"},
    {"DataPoint", "TDataPointLabel,TDataPointValue,TDataPointAlert,TDataPointShape"},
    {"Graphic", "TImage,TShape,TBevel,TLabel"},
    {"Group", "TPanel,TGroupBox,TTimedPageControl"},
    {"Contain", "TContainerVessel,TContainerTank,TContainerPipe,TContainerBoiler,TContainerKettle"},
    {"Rotate", "TRotatingBlower,TRotatingPump,TRotatingCompressor,TRotatingTurbine"},
    {"Elec", "TElectricalContact,TElectricalBreaker,TElectricalFuse,TElectricalMotor,TElectricalStateInd"},
    {"Gauge", "TProgressBar2,TGaugeLevel,TAGauge3,TLGauge3,TStrip3"},
    {"Valve", "TValveActuator,TValveValve,TValveButterFly,TValveMeter"},
    {"AudVid", "TDCAviPlay3,TWavPlayer"},
    {"Dynamic", "TDynComp,TDynLabel,TDynAlert"},
};

} // namespace

TComponentPalette::TComponentPalette()
{
    setObjectName("DCCompPalette");
    for (const auto& [name, classNames] : Pages) {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        layout->setContentsMargins(4, 2, 4, 2);
        for (const QString& className : QString(classNames).split(',')) {
            if (const TClass* type = FindClass(className))
                layout->addWidget(CreateButton(*type));
        }
        layout->addStretch();
        addTab(page, name);
    }
}

QToolButton* TComponentPalette::CreateButton(const TClass& type)
{
    auto* button = new QToolButton;
    button->setObjectName(type.Name());
    button->setToolTip(type.Name().mid(1));
    button->setIconSize(ButtonIconSize);
    button->setAutoRaise(true);
    button->setCheckable(true);
    connect(button, &QToolButton::clicked, this, [this, &type](bool down) { Select(down ? &type : nullptr); });
    FButtons.emplace_back(&type, button);
    return button;
}

void TComponentPalette::Select(const TClass* type)
{
    FSelected = type;
    for (const auto& [buttonType, button] : FButtons)
        button->setChecked(buttonType == type);
}

void TComponentPalette::showEvent(QShowEvent* event)
{
    // Not before, because a program that only runs a screen never needs the icons.
    for (const auto& [type, button] : FButtons) {
        if (button->icon().isNull())
            button->setIcon(IconOfClass(*type));
    }
    QTabWidget::showEvent(event);
}

} // namespace telvo::mimic
