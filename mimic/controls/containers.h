#pragma once

#include "mimic/controls/graphic_controls.h"

#include <QPointer>

class QTabBar;

// The controls that hold others.

namespace telvo::mimic {

/// Holds any control but a page, on a background of its colour.
class TContainerControl : public TControl {
public:
    bool Accepts(const TClass& type) const override;

protected:
    using TControl::TControl;

    void Paint(QPainter& painter) override;
};

class TPanel : public TContainerControl {
    TELVO_PUBLISHED

public:
    TPanel();

protected:
    void Paint(QPainter& painter) override;
    QRect ClientRect() const override;

private:
    enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

    int BevelWidth() const;

    TAlignment FAlignment = TAlignment::taCenter;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    int FBevelWidth = 1;
};

class TGroupBox : public TContainerControl {
    TELVO_PUBLISHED

public:
    TGroupBox() : TContainerControl({185, 105}) {}

protected:
    void Paint(QPainter& painter) override;
    QRect ClientRect() const override;
};

/// One page of a `TPageControl`, which places it.
class TTabSheet : public TContainerControl {
    TELVO_PUBLISHED

public:
    TTabSheet() : TContainerControl({0, 0}) {}

protected:
    bool IsShown() const override;

private:
    friend class TPageControl;

    bool FTabVisible = true;
};

/// Its controls are its pages: add and remove a `TTabSheet` as any other.
class TPageControl : public TControl {
    TELVO_PUBLISHED

public:
    TPageControl();

    std::vector<TTabSheet*> Pages() const;
    TTabSheet* ActivePage() const { return FActivePage; }
    /// Ignores a sheet that is not one of its pages.
    void SetActivePage(TTabSheet* page);
    /// After the last page with a tab, the first.
    void SelectNextPage();
    /// The page whose tab lies at a point of the control; null when there is none.
    TTabSheet* PageOfTabAt(QPoint point) const;

    bool Accepts(const TClass& type) const override;
    void Loaded() override;

protected:
    void Paint(QPainter& painter) override;
    QRect ClientRect() const override;
    void Resized() override { ControlsChanged(); }
    void ControlsChanged() override;

private:
    std::vector<TTabSheet*> PagesWithTabs() const;

    QTabBar* FTabs;
    QPointer<TTabSheet> FActivePage;
    bool FArranging = false;
};

/// Makes the plain controls known by their names.
void RegisterControls();

} // namespace telvo::mimic
