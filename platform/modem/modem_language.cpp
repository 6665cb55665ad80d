#include "platform/modem/modem_language.h"

#include "platform/core/text.h"

#include <QRegularExpression>

#include <array>

namespace telvo {

QString ModemEventName(ModemEvent event)
{
    static constexpr std::array Names = {"OK",
                                         "Connect",
                                         "Busy",
                                         "Voice",
                                         "No Carrier",
                                         "No Dial Tone",
                                         "Error",
                                         "Got Line Speed",
                                         "Got Error Correction",
                                         "Got Data Compression",
                                         "Command Timeout",
                                         "Dial Timeout",
                                         "Answer Timeout",
                                         "Dial Count",
                                         "Answer Count",
                                         "Ring",
                                         "Is Connected",
                                         "Connect Failed",
                                         "Command Processed"};
    static_assert(Names.size() == static_cast<std::size_t>(ModemEvent::CommandProcessed) + 1);
    return Names.at(static_cast<std::size_t>(event));
}

QByteArrayList EncodeModemCommand(const QString& command)
{
    constexpr char ControlBits = 0x1F;
    const QByteArray text = ToWindows1252(command);
    QByteArrayList pieces(1);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == '~')
            pieces.emplace_back();
        else if (text[at] == '^' && at + 1 < text.size() && text[at + 1] >= '@')
            pieces.last() += static_cast<char>(text[++at] & ControlBits);
        else
            pieces.last() += text[at];
    }
    return pieces;
}

QString DialableNumber(const QString& number)
{
    const QRegularExpression unwanted(R"(\^[A-Z]|[^0-9*#A-DPRTW,@!$&()+./ -])",
                                      QRegularExpression::CaseInsensitiveOption);
    return QString(number).remove(unwanted).trimmed();
}

std::optional<ModemEvent> RecogniseReply(const ModemEntry& entry, const QString& line)
{
    static constexpr std::pair<QString ModemEntry::*, ModemEvent> Replies[] = {
        {&ModemEntry::okMsg, ModemEvent::Ok},
        {&ModemEntry::connectMsg, ModemEvent::Connect},
        {&ModemEntry::busyMsg, ModemEvent::Busy},
        {&ModemEntry::voiceMsg, ModemEvent::Voice},
        {&ModemEntry::noCarrierMsg, ModemEvent::NoCarrier},
        {&ModemEntry::noDialtoneMsg, ModemEvent::NoDialTone},
        {&ModemEntry::errorMsg, ModemEvent::Error},
        {&ModemEntry::ringMsg, ModemEvent::Ring}};

    // Modems disagree on "DIALTONE" and "DIAL TONE". "RINGING" is the far end's bell, not ours.
    const QString said = QString(line).remove(' ');
    for (const auto& [text, event] : Replies) {
        const QString expected = QString(entry.*text).remove(' ');
        if (!expected.isEmpty() && said.startsWith(expected, Qt::CaseInsensitive) &&
            (event != ModemEvent::Ring || !said.startsWith("RINGING", Qt::CaseInsensitive)))
            return event;
    }
    return std::nullopt;
}

std::vector<ModemReport> ConnectionFeatures(const ModemEntry& entry, const QString& line)
{
    const auto find = [said = line.toUpper()](const char* pattern) { return QRegularExpression(pattern).match(said); };
    std::vector<ModemReport> features;
    const bool tellsSpeed = RecogniseReply(entry, line) == ModemEvent::Connect || find("^CARRIER").hasMatch();
    if (const auto speed = find(R"(\b\d{3,6}\b)"); tellsSpeed && speed.hasMatch())
        features.push_back({ModemEvent::GotLineSpeed, speed.captured().toInt()});
    if (find(R"(LAP-?M|MNP|ARQ|\bREL\b|\bALT\b|V\.?42)").hasMatch())
        features.push_back({ModemEvent::GotErrorCorrection});
    if (find(R"(V\.?42 ?B|V\.?44|MNP ?5|CLASS ?5)").hasMatch())
        features.push_back({ModemEvent::GotDataCompression});
    return features;
}

} // namespace telvo
