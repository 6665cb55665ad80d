#include "manager/services/email/callers.h"

#include "platform/core/ini_file.h"
#include "platform/core/text.h"

#include <QRandomGenerator>

namespace telvo::manager {
namespace {

constexpr int ChallengeDigits = 10;

struct KindDefaults {
    const char* displayText;
    /// Followed by "Login" and "Password".
    const char* key;
    const char* login;
    const char* password;
};

constexpr KindDefaults Kinds[] = {
    {"Telvo 7000", "Telvo7000", "telvo7000", "wetwell"},
    {"Halvern 5000", "Halvern5000", "halvern5000", "standpipe"},
    {"Corvane", "Corvane", "corvane", "headworks"},
};

/// The one function that must match the devices' firmware.
QByteArray TransformDigits(const QByteArray& digits)
{
    const auto digit = [&](qsizetype place) { return digits[place % digits.size()] - '0'; };
    QByteArray result;
    for (qsizetype place = 0; place < digits.size(); ++place)
        result += static_cast<char>('0' + (7 * digit(place) + 2 * digit(place + 3) + place) % 10);
    return result;
}

} // namespace

std::vector<CallerKind> ReadCallerKinds()
{
    const TIniDocument ini = ReadIni(SettingsPath());
    std::vector<CallerKind> kinds;
    for (const KindDefaults& defaults : Kinds) {
        const auto read = [&](const QString& suffix, const char* fallback) {
            return ToWindows1252(ini.ReadString("EmailCalls", defaults.key + suffix, fallback));
        };
        const CallerKind kind{defaults.displayText, read("Login", defaults.login), read("Password", defaults.password)};
        if (!kind.login.isEmpty() && !kind.password.isEmpty())
            kinds.push_back(kind);
    }
    return kinds;
}

QByteArray NewChallenge()
{
    QByteArray digits;
    while (digits.size() < ChallengeDigits)
        digits += QByteArray::number(QRandomGenerator::system()->bounded(10));
    return digits;
}

QByteArray AnswerTo(const QByteArray& challenge)
{
    return TransformDigits(TransformDigits(challenge));
}

} // namespace telvo::manager
