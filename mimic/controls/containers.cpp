#include "mimic/controls/containers.h"

#include "mimic/model/published.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTabBar>

namespace telvo::mimic {

namespace {

constexpr const char* BevelCutNames[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr int WidestBevel = 500;
constexpr int FrameWidth = 2;

QRect Shrunk(const QRect& area, int by)
{
    return area.adjusted(by, by, -by, -by);
}

} // namespace

bool TContainerControl::Accepts(const TClass& type) const
{
    return !type.InheritsFrom(TTabSheet::StaticClass());
}

void TContainerControl::Paint(QPainter& painter)
{
    painter.fillRect(Widget().rect(), ToQColor(Color()));
}

const TClass& TPanel::StaticClass()
{
    using P = Published<TPanel>;
    static const TClass type =
        P::Class("TPanel", &TControl::StaticClass(),
                 {
                     P::Field("Alignment", &TPanel::FAlignment).Names(AlignmentNames).Default(TAlignment::taCenter),
                     P::Field("BevelInner", &TPanel::FBevelInner).Names(BevelCutNames).Default(TBevelCut::bvNone),
                     P::Field("BevelOuter", &TPanel::FBevelOuter).Names(BevelCutNames).Default(TBevelCut::bvRaised),
                     P::Field("BevelWidth", &TPanel::FBevelWidth).Default(1),
                     P::Field("Caption", &TPanel::FCaption),
                 });
    return type;
}

TPanel::TPanel() : TContainerControl({185, 41})
{
    SetColor(clBtnFace);
}

int TPanel::BevelWidth() const
{
    return std::clamp(FBevelWidth, 1, WidestBevel);
}

QRect TPanel::ClientRect() const
{
    const int bevels = (FBevelOuter != TBevelCut::bvNone) + (FBevelInner != TBevelCut::bvNone);
    return Shrunk(TControl::ClientRect(), bevels * BevelWidth());
}

void TPanel::Paint(QPainter& painter)
{
    TContainerControl::Paint(painter);
    QRect area = Widget().rect();
    for (const TBevelCut cut : {FBevelOuter, FBevelInner}) {
        for (int line = 0; cut != TBevelCut::bvNone && line < BevelWidth(); ++line, area = Shrunk(area, 1)) {
            if (cut != TBevelCut::bvSpace)
                PaintEdge(painter, area, cut == TBevelCut::bvRaised);
        }
    }
    painter.drawText(area, ToQAlignment(FAlignment) | Qt::AlignVCenter, FCaption);
}

const TClass& TGroupBox::StaticClass()
{
    using P = Published<TGroupBox>;
    static const TClass type =
        P::Class("TGroupBox", &TControl::StaticClass(), {P::Field("Caption", &TGroupBox::FCaption)});
    return type;
}

QRect TGroupBox::ClientRect() const
{
    return Shrunk(TControl::ClientRect(), FrameWidth).adjusted(0, QFontMetrics(Font.ToQFont()).height(), 0, 0);
}

void TGroupBox::Paint(QPainter& painter)
{
    constexpr int CaptionIndent = 8;
    TContainerControl::Paint(painter);
    const QRect frame = Widget().rect().adjusted(0, painter.fontMetrics().height() / 2, 0, 0);
    PaintEdge(painter, frame, false);
    PaintEdge(painter, Shrunk(frame, 1), true);
    const QRect caption(QPoint(CaptionIndent, 0), painter.fontMetrics().size(Qt::TextSingleLine, FCaption));
    painter.fillRect(caption, ToQColor(Color()));
    painter.drawText(caption, Qt::TextSingleLine, FCaption);
}

const TClass& TTabSheet::StaticClass()
{
    using P = Published<TTabSheet>;
    static const TClass type = P::Class("TTabSheet", &TControl::StaticClass(),
                                        {
                                            P::Field("Caption", &TTabSheet::FCaption),
                                            P::Field("TabVisible", &TTabSheet::FTabVisible).Default(true),
                                        });
    return type;
}

bool TTabSheet::IsShown() const
{
    return static_cast<const TPageControl*>(Parent())->ActivePage() == this;
}

const TClass& TPageControl::StaticClass()
{
    using P = Published<TPageControl>;
    static const TClass type =
        P::Class("TPageControl", &TControl::StaticClass(),
                 {
                     P::Access("ActivePage", &TPageControl::FActivePage, &TPageControl::SetActivePage),
                 });
    return type;
}

TPageControl::TPageControl() : TControl({289, 193}), FTabs(new QTabBar(&Widget()))
{
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!FArranging && index >= 0)
            SetActivePage(PagesWithTabs().at(index));
    });
}

bool TPageControl::Accepts(const TClass& type) const
{
    return type.InheritsFrom(TTabSheet::StaticClass());
}

std::vector<TTabSheet*> TPageControl::Pages() const
{
    std::vector<TTabSheet*> pages;
    for (TControl* control : Controls())
        pages.push_back(static_cast<TTabSheet*>(control));
    return pages;
}

std::vector<TTabSheet*> TPageControl::PagesWithTabs() const
{
    std::vector<TTabSheet*> pages = Pages();
    std::erase_if(pages, [](const TTabSheet* page) { return !page->FTabVisible; });
    return pages;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->Parent() == this) {
        FActivePage = page;
        ControlsChanged();
    }
}

void TPageControl::SelectNextPage()
{
    if (const std::vector<TTabSheet*> pages = PagesWithTabs(); !pages.empty())
        SetActivePage(pages[(FTabs->currentIndex() + 1) % pages.size()]);
}

TTabSheet* TPageControl::PageOfTabAt(QPoint point) const
{
    const int index = FTabs->tabAt(point - FTabs->pos());
    return index < 0 ? nullptr : PagesWithTabs().at(index);
}

QRect TPageControl::ClientRect() const
{
    return Shrunk(TControl::ClientRect().adjusted(0, FTabs->height(), 0, 0), FrameWidth);
}

void TPageControl::Loaded()
{
    TControl::Loaded();
    ControlsChanged();
}

void TPageControl::ControlsChanged()
{
    if (FArranging || IsLoading())
        return;
    const QScopedValueRollback arranging(FArranging, true);
    const std::vector<TTabSheet*> pages = Pages();
    if (!FActivePage || FActivePage->Parent() != this)
        FActivePage = pages.empty() ? nullptr : pages.front();

    const std::vector<TTabSheet*> tabbed = PagesWithTabs();
    while (FTabs->count() > std::ssize(tabbed))
        FTabs->removeTab(0);
    for (int index = 0; index < std::ssize(tabbed); ++index) {
        if (index == FTabs->count())
            FTabs->addTab({});
        FTabs->setTabText(index, tabbed[index]->FCaption);
        if (tabbed[index] == FActivePage)
            FTabs->setCurrentIndex(index);
    }
    FTabs->setFont(Font.ToQFont());
    FTabs->setGeometry(0, 0, Width(), FTabs->sizeHint().height());
    for (TTabSheet* page : pages) {
        page->SetBounds(ClientRect());
        page->UpdateVisibility();
    }
    Widget().update();
}

void TPageControl::Paint(QPainter& painter)
{
    painter.fillRect(Widget().rect(), ToQColor(Color()));
    PaintEdge(painter, Shrunk(ClientRect(), -FrameWidth), true);
}

void RegisterControls()
{
    RegisterClasses<TLabel, TShape, TBevel, TImage, TProgressBar, TPanel, TGroupBox, TTabSheet, TPageControl>();
}

} // namespace telvo::mimic
