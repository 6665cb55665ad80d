#pragma once

#include "mimic/controls/control.h"

// The plain controls that hold no others.

namespace telvo::mimic {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
inline constexpr const char* AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
Qt::Alignment ToQAlignment(TAlignment alignment);

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
inline constexpr const char* ShapeTypeNames[] = {"stRectangle",   "stSquare",  "stRoundRect",
                                                 "stRoundSquare", "stEllipse", "stCircle"};

/// One line of a three-dimensional edge, just inside `area`.
void PaintEdge(QPainter& painter, const QRect& area, bool raised);

class TLabel : public TControl {
    TELVO_PUBLISHED

public:
    TLabel() : TControl({65, 17}) {}

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    /// The text that is painted and measured.
    virtual QString GetLabelText() const { return FCaption; }
    /// Also tells assistive tools what the label shows.
    void Changed() override;

protected:
    void Paint(QPainter& painter) override;
    QRect FitSize(const QRect& wanted) const override;

    TAlignment FAlignment = TAlignment::taLeftJustify;

private:
    enum class TLayout { tlTop, tlCenter, tlBottom };

    int TextFlags() const;

    TLayout FLayout = TLayout::tlTop;
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};

class TShape : public TControl {
    TELVO_PUBLISHED

public:
    TShape();

    TBrush Brush;
    TPen Pen;
    TShapeType Shape = TShapeType::stRectangle;

protected:
    void Paint(QPainter& painter) override;
};

class TBevel : public TControl {
    TELVO_PUBLISHED

public:
    TBevel() : TControl({50, 50}) {}

protected:
    void Paint(QPainter& painter) override;

private:
    enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    enum class TBevelStyle { bsLowered, bsRaised };

    TBevelShape FShape = TBevelShape::bsBox;
    TBevelStyle FStyle = TBevelStyle::bsLowered;
};

class TImage : public TControl {
    TELVO_PUBLISHED

public:
    TImage();

    TPicture Picture;

protected:
    void Paint(QPainter& painter) override;
    QRect FitSize(const QRect& wanted) const override;

private:
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
};

class TProgressBar : public TControl {
    TELVO_PUBLISHED

public:
    TProgressBar() : TControl({150, 16}) {}

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    /// Held between `Min` and `Max`.
    void SetPosition(int position);

    void Loaded() override;

protected:
    void Paint(QPainter& painter) override;

private:
    enum class TOrientation { pbHorizontal, pbVertical };

    /// A pair in the wrong order is refused with a beep; while loading it is only judged at the end.
    void SetRange(int min, int max);

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TOrientation FOrientation = TOrientation::pbHorizontal;
    bool FSmooth = false;
};

} // namespace telvo::mimic
