#include "manager/screens/destinations/zone_grid.h"

#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"

#include <QMouseEvent>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr int GridHeight = 297;
constexpr int Border = 2;
constexpr int BarHeight = 4;
constexpr int DayWidth = 80;
constexpr int HeadingHeight = 22;
constexpr int HourLabelWidth = 52;
constexpr int ZoneCount = DestinationZones.size();
constexpr std::array DayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array PeriodNames{"Morning", "Day", "Night"};

int TopOf(int hour)
{
    return hour * TZoneGrid::HourHeight + Border;
}

QString HourText(int hour)
{
    return QString("%1 %2").arg(hour % 12 == 0 ? 12 : hour % 12).arg(hour < 12 ? "AM" : "PM");
}

} // namespace

QColor ZoneColour(int zone)
{
    const int stored = Settings().zoneColors.at(zone);
    return {stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF};
}

void SetZoneColour(int zone, const QColor& colour)
{
    Settings().zoneColors.at(zone) = colour.blue() << 16 | colour.green() << 8 | colour.red();
}

// Heights stand for hours here, so the parts are placed by arithmetic and not by a layout.
TZoneGrid::TZoneGrid() : pnlGrid(Named<QFrame>("pnlGrid", this))
{
    pnlGrid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlGrid->setGeometry(HourLabelWidth, HeadingHeight, Days * DayWidth + 2 * Border, GridHeight);
    setFixedSize(HourLabelWidth + pnlGrid->width(), HeadingHeight + GridHeight);
    for (int day = 0; day < Days; ++day) {
        auto* heading = new QLabel(DayNames[day], this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(HourLabelWidth + Border + day * DayWidth, 0, DayWidth, HeadingHeight);
        for (std::size_t period = 0; period < FCells.size(); ++period) {
            auto* cell = Named<QLabel>(QString("pnl") + DayNames[day] + PeriodNames[period], pnlGrid);
            cell->setAlignment(Qt::AlignCenter);
            cell->installEventFilter(this);
            FCells[period][day] = cell;
        }
    }
    FBars = {MakeBar("DayTerminator", "lblDayTime"), MakeBar("NightTerminator", "lblNightTime")};
}

TZoneGrid::Bar TZoneGrid::MakeBar(const QString& name, const QString& labelName)
{
    const Bar bar{Named<QFrame>(name, pnlGrid), Named<QLabel>(labelName, this)};
    FillWith(*bar.line, Qt::black);
    bar.line->setGeometry(Border, Border, Days * DayWidth, BarHeight);
    bar.line->setCursor(Qt::SizeVerCursor);
    bar.line->installEventFilter(this);
    bar.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar.label->resize(HourLabelWidth - BarHeight, HourHeight);
    return bar;
}

void TZoneGrid::SetHours(int dayStart, int dayEnd)
{
    FBars[0].hour = dayStart;
    FBars[1].hour = dayEnd;
    PlaceBar(0, TopOf(dayStart));
    PlaceBar(1, TopOf(dayEnd));
    PlaceCells();
    // Of two bars at the same hour, the one that can move away must lie on top.
    FBars[dayStart == LastHour ? 0 : 1].line->raise();
}

void TZoneGrid::SetPeriod(int period, std::uint16_t zones)
{
    FPeriods.at(period) = zones;
    Recolour();
}

void TZoneGrid::Recolour()
{
    for (std::size_t period = 0; period < FCells.size(); ++period) {
        for (unsigned day = 0; day < Days; ++day) {
            const int zone = ZoneOf(FPeriods[period], std::chrono::weekday(day));
            FCells[period][day]->setText(QString("Zone %1").arg(zone + 1));
            FillReadably(FCells[period][day], ZoneColour(zone));
        }
    }
}

bool TZoneGrid::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    for (int bar = 0; bar < std::ssize(FBars); ++bar) {
        if (watched == FBars[bar].line)
            DragBar(bar, *mouse);
    }
    for (int period = 0; period < std::ssize(FCells) && mouse->isBeginEvent(); ++period) {
        if (const auto cell = std::ranges::find(FCells[period], watched); cell != FCells[period].end())
            ClickCell(period, static_cast<int>(cell - FCells[period].begin()), mouse->button());
    }
    return true;
}

void TZoneGrid::ClickCell(int period, int day, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const std::chrono::weekday weekday(day);
    const int step = button == Qt::LeftButton ? 1 : ZoneCount - 1;
    SetPeriod(period, WithZone(FPeriods[period], weekday, (ZoneOf(FPeriods[period], weekday) + step) % ZoneCount));
    emit PeriodChanged(period, FPeriods[period]);
}

void TZoneGrid::DragBar(int bar, const QMouseEvent& event)
{
    QFrame* line = FBars[bar].line;
    const int y = event.position().toPoint().y();
    if (event.isBeginEvent() && event.button() == Qt::LeftButton) {
        line->raise();
        FGrip = y;
    } else if (event.type() == QEvent::MouseMove && event.buttons().testFlag(Qt::LeftButton)) {
        const int highest = bar == 0 ? TopOf(0) : FBars[0].line->y();
        const int lowest = bar == 0 ? FBars[1].line->y() : TopOf(LastHour);
        PlaceBar(bar, std::clamp(line->y() + y - FGrip, highest, lowest));
    } else if (event.isEndEvent() && event.button() == Qt::LeftButton) {
        const int before = FBars[bar].hour;
        SetHours(FBars[0].line->y() / HourHeight, FBars[1].line->y() / HourHeight);
        if (FBars[bar].hour != before)
            emit HourChanged(bar, FBars[bar].hour);
    }
}

void TZoneGrid::PlaceBar(int bar, int top)
{
    const int hour = top / HourHeight;
    FBars[bar].line->move(Border, top);
    FBars[bar].label->setText(HourText(hour));
    FBars[bar].label->move(0, hour * HourHeight + HeadingHeight - Border);
}

void TZoneGrid::PlaceCells()
{
    const std::array tops{Border, TopOf(FBars[0].hour) + BarHeight, TopOf(FBars[1].hour) + BarHeight};
    const std::array bottoms{TopOf(FBars[0].hour), TopOf(FBars[1].hour), GridHeight - Border};
    for (std::size_t period = 0; period < FCells.size(); ++period) {
        const int height = std::max(bottoms[period] - tops[period], 0);
        for (int day = 0; day < Days; ++day)
            FCells[period][day]->setGeometry(Border + day * DayWidth, tops[period], DayWidth - 1, height);
    }
}

} // namespace telvo::manager
