#include "tests/rig/unit/model/addresses.h"

#include <QRegularExpression>

#include <stdexcept>

namespace telvo::rig {

std::uint32_t PointCode(const QByteArray& text)
{
    static const QString sources = "-IOTNBVCGAD";
    static const QRegularExpression form("^([" + sources + R"(]),(\d{1,4}),(\d{1,2})$)");
    const QRegularExpressionMatch parts = form.match(QString(text));
    if (!parts.hasMatch())
        throw std::invalid_argument("not a data point: " + text.toStdString());
    const auto source = static_cast<std::uint32_t>(sources.indexOf(parts.captured(1)));
    return source << 28 | parts.captured(2).toUInt() << 12 | parts.captured(3).toUInt() << 4;
}

} // namespace telvo::rig
