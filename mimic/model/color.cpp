#include "mimic/model/color.h"

#include <utility>
#include <vector>

namespace telvo::mimic {

namespace {

constexpr TColor clNone{0x1FFFFFFF};
constexpr TColor clDefault{0x20000000};

constexpr std::pair<const char*, TColor> PlainColors[] = {
    {"clBlack", clBlack},   {"clMaroon", clMaroon},   {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy},     {"clPurple", clPurple},   {"clTeal", clTeal},   {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed},         {"clLime", clLime},   {"clYellow", clYellow},
    {"clBlue", clBlue},     {"clFuchsia", clFuchsia}, {"clAqua", clAqua},   {"clWhite", clWhite},
    {"clNone", clNone},     {"clDefault", clDefault},
};

/// In the order of their numbers.
constexpr std::pair<const char*, TColor> DesktopColors[] = {
    {"clScrollBar", clSilver},
    {"clBackground", clTeal},
    {"clActiveCaption", clNavy},
    {"clInactiveCaption", clGray},
    {"clMenu", clSilver},
    {"clWindow", clWhite},
    {"clWindowFrame", clBlack},
    {"clMenuText", clBlack},
    {"clWindowText", clBlack},
    {"clCaptionText", clWhite},
    {"clActiveBorder", clSilver},
    {"clInactiveBorder", clSilver},
    {"clAppWorkSpace", clGray},
    {"clHighlight", clNavy},
    {"clHighlightText", clWhite},
    {"clBtnFace", clSilver},
    {"clBtnShadow", clGray},
    {"clGrayText", clGray},
    {"clBtnText", clBlack},
    {"clInactiveCaptionText", clSilver},
    {"clBtnHighlight", clWhite},
    {"cl3DDkShadow", clBlack},
    {"cl3DLight", TColor{0xDFDFDF}},
    {"clInfoText", clBlack},
    {"clInfoBk", TColor{0xE1FFFF}},
};

} // namespace

std::span<const NamedNumber> ColorNames()
{
    static const std::vector<NamedNumber> names = [] {
        std::vector<NamedNumber> all;
        for (const auto& [name, color] : PlainColors)
            all.push_back({name, static_cast<std::int32_t>(color)});
        std::int32_t number = INT32_MIN;
        for (const auto& desktop : DesktopColors)
            all.push_back({desktop.first, number++});
        return all;
    }();
    return names;
}

QColor ToQColor(TColor color)
{
    if (color == clNone)
        return Qt::transparent;
    const auto bits = static_cast<std::int32_t>(color);
    if (bits < 0) {
        const std::size_t index = bits & 0xFF;
        return ToQColor(index < std::size(DesktopColors) ? DesktopColors[index].second : clBlack);
    }
    return QColor(bits & 0xFF, bits >> 8 & 0xFF, bits >> 16 & 0xFF);
}

TColor FromQColor(const QColor& color)
{
    return TColor{color.red() | color.green() << 8 | color.blue() << 16};
}

} // namespace telvo::mimic
