#include "mimic/controls/graphics.h"

#include "mimic/model/published.h"
#include "platform/core/bytes.h"
#include "platform/core/number_text.h"

#include <QBuffer>

namespace telvo::mimic {

namespace {

constexpr double PixelsPerPoint = 96.0 / 72;
constexpr double LettersPerLine = 0.85;
/// Beyond these a file is damaged, and drawing would take for ever.
constexpr int TallestFont = 2000;
constexpr int WidestPen = 1000;
constexpr int LargestSide = 16000;

constexpr const char* FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr const char* PitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr NamedNumber CharsetNames[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}};
constexpr Qt::BrushStyle BrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                          Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
constexpr const char* PenStyleNames[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                         "psDashDotDot", "psClear", "psInsideFrame"};
constexpr Qt::PenStyle PenStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                      Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};

} // namespace

const TClass& TFont::StaticClass()
{
    using P = Published<TFont>;
    static const TClass type =
        P::Class("TFont", nullptr,
                 {
                     P::Field("Charset", &TFont::Charset).NamedNumbers(CharsetNames),
                     P::Field("Color", &TFont::Color),
                     P::Field("Height", &TFont::Height),
                     P::Field("Name", &TFont::Name),
                     P::Field("Pitch", &TFont::Pitch).Names(PitchNames).Default(TPitch::fpDefault),
                     P::Access("Size", &TFont::Size, &TFont::SetSize).NotStored(),
                     P::Field("Style", &TFont::Style).SetOf(FontStyleNames),
                 });
    return type;
}

int TFont::Size() const
{
    return RoundHalfEven(-(Height / PixelsPerPoint));
}

void TFont::SetSize(int points)
{
    Height = RoundHalfEven(-(points * PixelsPerPoint));
    Changed();
}

void TFont::CopyFrom(const TFont& other)
{
    Charset = other.Charset;
    Color = other.Color;
    Height = other.Height;
    Name = other.Name;
    Pitch = other.Pitch;
    Style = other.Style;
}

QFont TFont::ToQFont() const
{
    QFont font(Name);
    font.setStyleHint(Pitch == TPitch::fpFixed ? QFont::Monospace : QFont::SansSerif);
    if (Height != 0)
        font.setPixelSize(std::clamp(RoundHalfEven(Height * (Height < 0 ? -1 : LettersPerLine)), 1, TallestFont));
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

const TClass& TBrush::StaticClass()
{
    using P = Published<TBrush>;
    static const TClass type =
        P::Class("TBrush", nullptr,
                 {
                     P::Field("Color", &TBrush::Color),
                     P::Field("Style", &TBrush::Style).Names(BrushStyleNames).Default(TStyle::bsSolid),
                 });
    return type;
}

QBrush TBrush::ToQBrush() const
{
    return QBrush(ToQColor(Color), BrushStyles[int(Style)]);
}

const TClass& TPen::StaticClass()
{
    using P = Published<TPen>;
    static const TClass type =
        P::Class("TPen", nullptr,
                 {
                     P::Field("Color", &TPen::Color).Default(clBlack),
                     P::Field("Style", &TPen::Style).Names(PenStyleNames).Default(TStyle::psSolid),
                     P::Field("Width", &TPen::Width).Default(1),
                 });
    return type;
}

QPen TPen::ToQPen() const
{
    return QPen(ToQColor(Color), std::clamp(Width, 1, WidestPen), PenStyles[int(Style)], Qt::SquareCap, Qt::MiterJoin);
}

const TClass& TPicture::StaticClass()
{
    using P = Published<TPicture>;
    static const TClass type = P::Class("TPicture", nullptr, {P::Access("Data", &TPicture::FData, &TPicture::SetData)});
    return type;
}

void TPicture::SetImage(const QImage& image)
{
    QBuffer bitmap;
    if (image.isNull() || !image.save(&bitmap, "BMP")) {
        SetData({});
        return;
    }
    QByteArray data = "\x07TBitmap";
    AppendLittleEndian<std::uint32_t>(data, bitmap.data().size());
    SetData(data + bitmap.data());
}

void TPicture::SetData(const QByteArray& data)
{
    FData = data;
    const QByteArray graphic = data.isEmpty() ? data : data.mid(1 + std::uint8_t(data[0]));
    // Some formats put their size in front. An icon has no signature to be known by.
    if (!FImage.loadFromData(graphic.mid(sizeof(std::uint32_t))) && !FImage.loadFromData(graphic, "ICO"))
        FImage = {};
    Changed();
}

const TClass& TSizeConstraints::StaticClass()
{
    using P = Published<TSizeConstraints>;
    static const TClass type = P::Class("TSizeConstraints", nullptr,
                                        {
                                            P::Field("MaxHeight", &TSizeConstraints::MaxHeight).Default(0),
                                            P::Field("MaxWidth", &TSizeConstraints::MaxWidth).Default(0),
                                            P::Field("MinHeight", &TSizeConstraints::MinHeight).Default(0),
                                            P::Field("MinWidth", &TSizeConstraints::MinWidth).Default(0),
                                        });
    return type;
}

QSize TSizeConstraints::Limit(QSize size) const
{
    const auto limit = [](int side, int least, int most) {
        return std::clamp(std::max(most > 0 ? std::min(side, most) : side, least), 0, LargestSide);
    };
    return {limit(size.width(), MinWidth, MaxWidth), limit(size.height(), MinHeight, MaxHeight)};
}

} // namespace telvo::mimic
