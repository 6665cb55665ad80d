#pragma once

#include "mimic/model/persistent.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>

// The parts that controls are drawn with. Whoever writes a field directly calls `Changed` afterwards.

namespace telvo::mimic {

class TFont : public TPersistent {
    TELVO_PUBLISHED

public:
    enum StyleBit { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    enum class TPitch { fpDefault, fpVariable, fpFixed };

    int Charset = 1;
    TColor Color = clWindowText;
    /// In pixels: of the letters when negative, of the whole line when positive.
    int Height = -11;
    QString Name = "Sans Serif";
    TPitch Pitch = TPitch::fpDefault;
    int Style = 0;

    /// In points, at 96 pixels to the inch.
    int Size() const;
    void SetSize(int points);
    /// Copies the fields, and tells nobody.
    void CopyFrom(const TFont& other);
    QFont ToQFont() const;
};

inline constexpr const char* BrushStyleNames[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                                  "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};

class TBrush : public TPersistent {
    TELVO_PUBLISHED

public:
    enum class TStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

    TColor Color = clWhite;
    TStyle Style = TStyle::bsSolid;

    QBrush ToQBrush() const;
};

class TPen : public TPersistent {
    TELVO_PUBLISHED

public:
    enum class TStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

    TColor Color = clBlack;
    TStyle Style = TStyle::psSolid;
    int Width = 1;

    QPen ToQPen() const;
};

/// A picture, kept as it is stored: the name of its format, then its bytes. One in an unknown format shows nothing.
class TPicture : public TPersistent {
    TELVO_PUBLISHED

public:
    const QImage& Image() const { return FImage; }
    /// A null image empties it.
    void SetImage(const QImage& image);

private:
    void SetData(const QByteArray& data);

    QByteArray FData;
    QImage FImage;
};

/// Limits of a control's size; 0 is none.
class TSizeConstraints : public TPersistent {
    TELVO_PUBLISHED

public:
    int MaxHeight = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MinWidth = 0;

    QSize Limit(QSize size) const;
};

} // namespace telvo::mimic
