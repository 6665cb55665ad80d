#pragma once

#include "mimic/symbols/symbol.h"

namespace telvo::mimic {

/// A square symbol of a machine, whose spokes turn while it is on.
class TRotating : public TStateSymbol {
protected:
    TRotating(Kind kind, const TClass& type) : TStateSymbol(kind, type) { Animate(); }

    void Paint(QPainter& painter) override;
    QRect FitSize(const QRect& wanted) const override { return Squared(wanted); }
    /// The brush has the state's colour.
    virtual void DrawBody(QPainter& painter) const = 0;
    /// A round casing in `box`, with its outlet at the top right.
    void DrawCasing(QPainter& painter, const QRect& box) const;
    /// A cone that is as high as the symbol at `wideEnd`.
    void DrawCone(QPainter& painter, int wideEnd, int narrowEnd) const;
};

class TRotatingBlower : public TRotating {
    TELVO_PUBLISHED

public:
    TRotatingBlower() : TRotating(Kind::RotatingBlower, StaticClass()) {}

protected:
    void DrawBody(QPainter& painter) const override;
};

class TRotatingPump : public TRotating {
    TELVO_PUBLISHED

public:
    TRotatingPump() : TRotating(Kind::RotatingPump, StaticClass()) {}

protected:
    void DrawBody(QPainter& painter) const override;
};

class TRotatingCompressor : public TRotating {
    TELVO_PUBLISHED

public:
    TRotatingCompressor() : TRotating(Kind::RotatingCompressor, StaticClass()) {}

protected:
    void DrawBody(QPainter& painter) const override;
};

class TRotatingTurbine : public TRotating {
    TELVO_PUBLISHED

public:
    TRotatingTurbine() : TRotating(Kind::RotatingTurbine, StaticClass()) {}

protected:
    void DrawBody(QPainter& painter) const override;
};

} // namespace telvo::mimic
