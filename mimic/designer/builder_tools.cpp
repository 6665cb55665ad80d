#include "mimic/designer/builder_tools.h"

#include "mimic/designer/component_palette.h"
#include "mimic/designer/design_rules.h"
#include "mimic/designer/form_designer.h"
#include "mimic/inspector/inspector_window.h"
#include "mimic/inspector/standard_editors.h"
#include "mimic/model/host.h"
#include "platform/messages/message_window.h"

namespace telvo::mimic {

namespace {

/// Null for a screen that was opened for running only.
TFD* DesignerOf(TComponent* screen)
{
    return screen ? static_cast<TFD*>(static_cast<TfrmRTForm*>(screen)->Designer()) : nullptr;
}

} // namespace

TBuilderTools::TBuilderTools(TWorkbench& workbench) : FWorkbench(workbench), FPalette(new TComponentPalette)
{
    RegisterStandardEditors();
    RegisterPageVerbs();
}

TBuilderTools::~TBuilderTools()
{
    delete FInspector;
    delete FPalette;
}

QWidget* TBuilderTools::CreatePalette()
{
    return FPalette;
}

std::unique_ptr<TScreenDesigner> TBuilderTools::CreateDesigner(TfrmRTForm& screen)
{
    auto designer = std::make_unique<TFD>(screen, FWorkbench, *FPalette);
    connect(designer.get(), &TFD::Changed, this, [] {
        // One refresh serves however many changes a command makes.
        FlushMessages(Host().MainWindow(), {MSG_REFRESH_INSPECTOR, MSG_REFRESH_INSPECTOR});
        PostTo(Host().MainWindow(), {.number = MSG_REFRESH_INSPECTOR});
    });
    return designer;
}

void TBuilderTools::CreateInspector()
{
    FInspector = new TfrmPI(&FWorkbench.BuilderForm());
    connect(FInspector, &TfrmPI::ComponentChosen, this, &TBuilderTools::Choose);
    connect(FInspector, &TfrmPI::Closed, this, [this] { FWorkbench.ShowPropertyEditor(false); });
    connect(FInspector, &TfrmPI::PropertyChanged, this, [](TComponent* screen) {
        if (TFD* designer = DesignerOf(screen))
            designer->NoteChange();
    });
}

void TBuilderTools::Choose(TComponent* component)
{
    TComponent* screen = component->Owner() ? component->Owner() : component;
    if (TFD* designer = DesignerOf(screen))
        designer->Select({component});
    else
        FInspector->Inspect(screen, {component});
}

void TBuilderTools::ShowInspector(bool on)
{
    if (on && !FInspector)
        CreateInspector();
    if (FInspector)
        FInspector->setVisible(on);
    RefreshInspector();
}

void TBuilderTools::Inspect(TfrmRTForm* screen)
{
    if (!FInspector)
        return;
    const TFD* designer = DesignerOf(screen);
    const std::vector<TComponent*> selected = designer ? designer->Selected() : std::vector<TComponent*>();
    FInspector->Inspect(screen, {selected.begin(), selected.end()});
}

void TBuilderTools::RefreshInspector()
{
    if (FInspector && FInspector->isVisible())
        Inspect(FWorkbench.CurrentScreen());
}

} // namespace telvo::mimic
