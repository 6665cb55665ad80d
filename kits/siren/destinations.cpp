#include "kits/siren/destinations.h"

#include "platform/core/number_text.h"

#include <QStringList>

#include <bit>
#include <limits>

namespace telvo::dialer {
namespace {

constexpr QChar Separator = u'|';
constexpr QChar Escape = u'\\';

template <typename TextOf>
QString Join(const TDestinations& destinations, TextOf textOf)
{
    if (destinations.size() == 1)
        return textOf(destinations.front());
    QStringList values;
    for (const Destination& destination : destinations)
        values +=
            textOf(destination).replace(Escape, QString(2, Escape)).replace(Separator, QString(Escape) + Separator);
    return values.join(Separator);
}

QStringList Split(const QString& text, int count)
{
    if (count == 1)
        return {text};
    QStringList values(1);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == Separator)
            values.emplace_back();
        else
            values.last() += text[at] == Escape && at + 1 < text.size() ? text[++at] : text[at];
    }
    return values;
}

template <typename T>
bool ReadNumber(const QString& text, T& value, int lowest = std::numeric_limits<int>::min(),
                int highest = std::numeric_limits<int>::max())
{
    const std::optional<int> number = ParseInteger(text);
    if (!number || *number < lowest || *number > highest)
        return false;
    value = static_cast<T>(*number);
    return true;
}

} // namespace

TDestinationsWC EncodeDestinations(const TDestinations& destinations)
{
    const auto texts = [&](QString Destination::*field) {
        return Join(destinations, [&](const Destination& each) { return each.*field; });
    };
    const auto numbers = [&](auto field) {
        return Join(destinations, [&](const Destination& each) { return QString::number(std::invoke(field, each)); });
    };
    // In the text zone 1 is the lowest bit, so "15" is all four.
    const auto zoneBits = [](const Destination& each) { return std::rotr(each.zones, 1); };
    return {.count = static_cast<int>(destinations.size()),
            .ids = numbers(&Destination::id),
            .numbers = texts(&Destination::number),
            .names = texts(&Destination::name),
            .callZones = numbers(zoneBits),
            .callModes = numbers(&Destination::callMode),
            .dialTypes = numbers(&Destination::dialType),
            .interCallDelays = numbers(&Destination::interCallDelay)};
}

std::optional<TDestinations> DecodeDestinations(const TDestinationsWC& encoded)
{
    bool complete = true;
    const auto column = [&](const QString& text) {
        QStringList values = Split(text, encoded.count);
        complete = complete && values.size() == encoded.count;
        return values;
    };
    const QStringList ids = column(encoded.ids);
    const QStringList numbers = column(encoded.numbers);
    const QStringList names = column(encoded.names);
    const QStringList zones = column(encoded.callZones);
    const QStringList modes = column(encoded.callModes);
    const QStringList types = column(encoded.dialTypes);
    const QStringList delays = column(encoded.interCallDelays);
    if (!complete)
        return std::nullopt;

    TDestinations destinations;
    for (int i = 0; i < encoded.count; ++i) {
        Destination& each = destinations.emplace_back(Destination{.number = numbers[i], .name = names[i]});
        if (!ReadNumber(ids[i], each.id) || !ReadNumber(zones[i], each.zones, 0, std::numeric_limits<ZoneSet>::max()) ||
            !ReadNumber(modes[i], each.callMode, cm_None, cm_Inform) ||
            !ReadNumber(types[i], each.dialType, dt_None, dt_Trap) || !ReadNumber(delays[i], each.interCallDelay))
            return std::nullopt;
        each.zones = std::rotl(each.zones, 1);
    }
    return destinations;
}

} // namespace telvo::dialer
