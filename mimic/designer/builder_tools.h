#pragma once

#include "mimic/screen/design_tools.h"

#include <QObject>
#include <QPointer>

namespace telvo::mimic {

class TComponent;
class TComponentPalette;
class TfrmPI;

/// Joins the palette, the inspector and the designers of the open screens.
class TBuilderTools : public QObject, public TDesignTools {
public:
    /// The component classes must be registered before.
    explicit TBuilderTools(TWorkbench& workbench);
    ~TBuilderTools() override;

    std::unique_ptr<TScreenDesigner> CreateDesigner(TfrmRTForm& screen) override;
    QWidget* CreatePalette() override;
    void ShowInspector(bool on) override;
    void Inspect(TfrmRTForm* screen) override;
    void RefreshInspector() override;

private:
    void CreateInspector();
    void Choose(TComponent* component);

    TWorkbench& FWorkbench;
    QPointer<TComponentPalette> FPalette;
    QPointer<TfrmPI> FInspector;
};

} // namespace telvo::mimic
