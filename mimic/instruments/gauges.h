#pragma once

#include "mimic/instruments/instrument.h"

namespace telvo::mimic {

/// An instrument that shows one value on a scale.
class TGauge : public TCustomActiveX {
    TELVO_PUBLISHED

public:
    TUAF UAF{*this};

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override;
    void Loaded() override;
    /// The digits that the face shows, where it shows them; else where the needle or pointer stands on the scale, as
    /// a percentage, which stops at the ends as it does. Nothing while there is no face.
    QString AccessibleValue() const override;
    /// The title that the face paints.
    QString AccessibleName() const override { return FFace ? FTitle.text : QString(); }

protected:
    using TCustomActiveX::TCustomActiveX;

    bool Offers(Command command) const override { return command == Command::Force || command == Command::UnForce; }
    void Execute(Command command) override;
    GaugeSettings Settings() const;

    ValueRange FRange;
    double FPosition = 0;
    double FDataValueX = 0;
    double FDataValueY = 0;
    /// Draws a value with the settings of the last rebuild; empty while there is no face.
    std::function<void(QPainter&, const QRect&, double)> FFace;

private:
    void PaintFace(QPainter& painter, const QRect& area) const override;

    bool FDisplayValue = false;
    bool FTicAuto = true;
    int FTicAutoCount = 5;
};

/// A needle on a dial.
class TAGauge3 : public TGauge {
    TELVO_PUBLISHED

public:
    TAGauge3();

    void RebuildControl() override;

protected:
    QRect FitSize(const QRect& wanted) const override;
    int PanelHeight() const override { return Height() / 16; }
    void PaintPlaceholder(QPainter& painter) const override;

private:
    DialLook FLook;
};

/// A pointer on a straight scale, four times as long as it is wide.
class TLGauge3 : public TGauge {
    TELVO_PUBLISHED

public:
    TLGauge3();

    void RebuildControl() override;

protected:
    QRect FitSize(const QRect& wanted) const override;
    int PanelHeight() const override { return Height() / (IsVertical() ? 16 : 4); }
    void PaintPlaceholder(QPainter& painter) const override;

private:
    bool IsVertical() const { return FLook.orientation == TDisplayOrientation::doVertical; }
    /// Also resets the size, the direction and the places of the texts, except while the screen is read.
    void SetDisplayOrientation(TDisplayOrientation orientation);

    LinearLook FLook;
};

} // namespace telvo::mimic
