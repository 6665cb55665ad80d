#pragma once

#include "mimic/controls/control.h"
#include "mimic/live/data_component.h"

namespace telvo::mimic {

enum class TBackGndMode { bmOpaque, bmTransparent };
inline constexpr const char* BackGndModeNames[] = {"bmOpaque", "bmTransparent"};

/// A drawing of a piece of plant, which shows one data point. Its hint is its class's name.
class TSymbol : public TControl, public TDataComponent {
    TELVO_PUBLISHED

public:
    TUAF UAF{*this};

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    bool StaysOnTop() const override { return FStayOnTop; }

protected:
    TSymbol(QSize size, Kind kind, const TClass& type);

    void MouseDown(Qt::MouseButton button) override;

    /// `Color`, or nothing for a transparent symbol.
    QBrush Background() const;
    void FillBackground(QPainter& painter) const;

    TBackGndMode FBackGndMode = TBackGndMode::bmOpaque;

private:
    bool FStayOnTop = false;
};

/// A symbol that is on or off.
class TStateSymbol : public TSymbol {
    TELVO_PUBLISHED

public:
    bool State() const { return FState; }
    void UpdateRTData(const TLiveValueRec& record) override;

protected:
    TStateSymbol(Kind kind, const TClass& type);

    /// The measure of the drawing, which grows in steps with the symbol.
    int LineUnit() const;
    TColor StateColor() const { return FState ? FOnColor : FOffColor; }
    /// For `FitSize` of a symbol that is always square.
    static QRect Squared(const QRect& wanted);

    /// From now on the spokes make a quarter turn a second, while the screen runs and the symbol is on.
    void Animate();
    /// Draws the spokes of a symbol that is on.
    void DrawRotatingLine(QPainter& painter) const;

private:
    TColor FOnColor = clGreen;
    TColor FOffColor = clRed;
    bool FState = false;
    int FTimerCount = 0;
};

/// Makes every symbol and the data point progress bar known by their names.
void RegisterSymbols();

} // namespace telvo::mimic
