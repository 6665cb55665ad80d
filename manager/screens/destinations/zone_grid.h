#pragma once

#include "manager/link/registers/dialing_records.h"

#include <QFrame>

#include <array>
#include <chrono>

class QLabel;

namespace telvo::manager {

/// The manager's colour for a call zone 0..3.
QColor ZoneColour(int zone);
void SetZoneColour(int zone, const QColor& colour);

/// A week of three periods a day, each in the colour of its zone, between two bars that can be dragged to an hour.
class TZoneGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int LastHour = 23;
    static constexpr int HourHeight = 12;

    TZoneGrid();

    void SetHours(int dayStart, int dayEnd);
    /// The value of each of `PeriodRegisters`.
    void SetPeriod(int period, std::uint16_t zones);
    void Recolour();

signals:
    /// A bar was let go at another hour: 0 is the day's start, 1 its end.
    void HourChanged(int bar, int hour);
    void PeriodChanged(int period, std::uint16_t zones);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int Days = 7;

    struct Bar {
        QFrame* line = nullptr;
        QLabel* label = nullptr;
        int hour = 0;
    };

    Bar MakeBar(const QString& name, const QString& labelName);
    void ClickCell(int period, int day, Qt::MouseButton button);
    void DragBar(int bar, const QMouseEvent& event);
    void PlaceBar(int bar, int top);
    void PlaceCells();

    QFrame* pnlGrid;
    std::array<std::array<QLabel*, Days>, PeriodRegisters.size()> FCells{};
    std::array<std::uint16_t, PeriodRegisters.size()> FPeriods{};
    std::array<Bar, 2> FBars;
    /// From the top of the bar that is being dragged to the mouse.
    int FGrip = 0;
};

} // namespace telvo::manager
