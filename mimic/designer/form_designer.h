#pragma once

#include "mimic/inspector/property_rows.h"
#include "mimic/screen/screen_form.h"

namespace telvo::mimic {

class TComponentPalette;
class TDesignOverlay;

/// The designer of one screen: its selection, and the commands that change the screen. The overlay gives them.
class TFD : public QObject, public TScreenDesigner {
    Q_OBJECT

public:
    TFD(TfrmRTForm& screen, TWorkbench& workbench, TComponentPalette& palette);
    ~TFD() override;

    TfrmRTForm& Screen() const { return FScreen; }
    TWorkbench& Workbench() const { return FWorkbench; }
    /// What the palette wants inserted at the next click; null for nothing.
    const TClass* PendingClass() const;

    /// In the order in which they were selected. The screen itself never is.
    std::vector<TComponent*> Selected() const;
    /// Without those that lie inside another selected one.
    std::vector<TComponent*> SelectedOutermost() const;
    bool IsSelected(const TComponent& component) const;
    /// Turns to the pages that the components lie on.
    void Select(const std::vector<TComponent*>& components);
    void ToggleSelected(TComponent& component);
    /// Gives up the palette's class, or else selects what the selection lies in.
    void StepBack();

    /// Inserts the pending class into the container under the corner of `frame`; at its own size if that is empty.
    void InsertPending(const QRect& frame);
    /// Moves the selection by `offset`, and changes its size by `growth`.
    void Nudge(QPoint offset, QSize growth);
    /// Puts the selected controls into the container at `point`, without moving them on the screen.
    void DropSelectionAt(QPoint point);
    void DeleteSelection();
    /// Raises the modified flag, and has the change shown.
    void NoteChange();

    void SetActive(bool active) override;
    void ScreenLoaded() override { Select({}); }
    bool HasSelection() const override { return !Selected().empty(); }
    void ClearSelection() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;

signals:
    /// The selection, or something about the screen, is no longer as the inspector shows it.
    void Changed();

private:
    bool MayDeleteSelection();
    TControl* PasteTarget(const std::vector<StoredObject>& objects) const;

    TfrmRTForm& FScreen;
    TWorkbench& FWorkbench;
    QPointer<TComponentPalette> FPalette;
    std::unique_ptr<TDesignOverlay> FOverlay;
    Selection FSelection;
};

} // namespace telvo::mimic
