#include "mimic/designer/component_icons.h"

#include "mimic/designer/design_geometry.h"
#include "mimic/editors/design_registry.h"
#include "platform/ui/icons.h"

#include <map>

namespace telvo::mimic {

namespace {

/// The size that symbols are laid out for.
constexpr QSize PictureSize(26, 26);

const std::map<QString, Icon> SharedIcons = {
    {"TTelvo", Icon::Unit},       {"TScript", Icon::Code},  {"TDataPointAlert", Icon::Alarm},
    {"TDynAlert", Icon::Warning}, {"TStrip3", Icon::Chart}, {"TWavplayer", Icon::Sound},
};

const std::map<QString, const char*> OwnIcons = {
    {"TDataPointLabel", "<path d='M2 6h15l5 6-5 6H2z' fill='#f2b632'/><path d='M5 10h9M5 14h6'/>"},
    {"TDataPointValue", "<path d='M1 5h22v14H1z' fill='#fff'/>"
                        "<path d='M5 8v8M9 8h4v4H9v4h4M16 8h4v8h-4M17 12h3' stroke='#2f7fd1'/>"},
    {"TDataPointShape", "<path d='M2 2h13v13H2z' fill='#d6453d'/><circle cx='15' cy='15' r='7' fill='#2e9e4f'/>"},
    {"TImage", "<path d='M2 4h20v16H2z' fill='#fff'/><path d='M2 20l6-9 5 6 3-3 6 6z' fill='#2e9e4f'/>"
               "<circle cx='17' cy='9' r='2' fill='#f2b632'/>"},
    {"TShape", "<path d='M2 2h13v13H2z' fill='#fff'/><circle cx='15' cy='15' r='7' fill='#2f7fd1'/>"},
    {"TBevel", "<path d='M3 21V3h18'/><path d='M21 3v18H3' stroke='#b8c2cc'/>"},
    {"TLabel", "<path d='M5 20l7-16 7 16M8 14h8' stroke-width='2.5'/>"},
    {"TPanel", "<path d='M2 6h20v12H2z' fill='#b8c2cc'/>"},
    {"TGroupBox", "<path d='M4 6H2v15h20V6h-6'/><path d='M7 6h6' stroke='#2f7fd1' stroke-width='3'/>"},
    {"TTimedPageControl", "<path d='M10 4h8v4h-8z' fill='#b8c2cc'/><path d='M2 3h8v5h12v13H2z' fill='#fff'/>"
                          "<circle cx='12' cy='14.5' r='4'/><path d='M12 12.5v2h2'/>"},
    {"TProgressBar2", "<path d='M1 8h22v8H1z' fill='#fff'/><path d='M1 8h13v8H1z' fill='#2f7fd1'/>"},
    {"TContainerTank", "<path d='M4 10h16v11H4z' fill='#f2b632' stroke='none'/><path d='M4 3v18h16V3'/>"},
    {"TContainerVessel",
     "<rect x='6' y='2' width='12' height='20' rx='5' fill='#fff'/><path d='M6 11h12v6H6z' fill='#f2b632'/>"},
    {"TContainerPipe", "<path d='M3 9h18v6H3z' fill='#f2b632'/><path d='M3 7v10M21 7v10'/>"},
    {"TGaugeLevel", "<path d='M7 2h10v20H7z' fill='#fff'/><path d='M7 11h10v11H7z' fill='#2f7fd1'/>"},
    {"TAGauge3", "<circle cx='12' cy='12' r='10' fill='#fff'/><path d='M4 12h2M12 4v2M18 12h2'/>"
                 "<path d='M12 13l5-6' stroke='#d6453d' stroke-width='2'/>"},
    {"TLGauge3", "<path d='M1 5h22v14H1z' fill='#fff'/><path d='M4 5v4M8 5v3M12 5v4M16 5v3M20 5v4'/>"
                 "<path d='M14 11l3 6h-6z' fill='#d6453d'/>"},
    {"TDCAviPlay3", "<path d='M2 4h20v16H2z' fill='#b8c2cc'/><path d='M9 8l7 4-7 4z' fill='#2e9e4f'/>"},
    {"TDynComp", "<circle cx='6' cy='6' r='4' fill='#2e9e4f'/><path d='M14 13h8v9h-8z' fill='#2f7fd1'/>"
                 "<path d='M6 10v8h7m-3-3l3 3-3 3'/>"},
    {"TDynLabel", "<path d='M10 20l6-15 6 15M12 15h8' stroke-width='2'/>"
                  "<path d='M1 11h8m-3-3l3 3-3 3' stroke='#2e9e4f' stroke-width='2'/>"},
};

QIcon PictureOf(const TClass& type)
{
    const std::unique_ptr<TComponent> component = type.Create();
    TControl* control = AsControl(component.get());
    if (!control)
        return IconOf(Icon::Settings);
    control->SetDesigning(true);
    if (type.FindProperty("Statustext"))
        control->Set("Statustext", false);
    const QSize size = control->Bounds().size().scaled(PictureSize, Qt::KeepAspectRatio);
    control->SetSize(size.width(), size.height());
    QPixmap picture(control->Bounds().size());
    picture.fill(Qt::transparent);
    control->Widget().render(&picture, {}, {}, QWidget::DrawChildren);
    return picture;
}

} // namespace

QIcon IconOfClass(const TClass& type)
{
    if (QIcon registered = ComponentIconOf(type); !registered.isNull())
        return registered;
    if (const auto shared = SharedIcons.find(type.Name()); shared != SharedIcons.end())
        return IconOf(shared->second);
    const auto own = OwnIcons.find(type.Name());
    return own == OwnIcons.end() ? PictureOf(type) : DrawIcon(own->second);
}

} // namespace telvo::mimic
