#include "common/password/password_file.h"

#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/core/text.h"

#include <tuple>

namespace telvo {

namespace {
constexpr qsizetype LongestPassword = 255;
// Every stored password depends on it: it must never change.
constexpr char DefaultKey[] = "w3Tq#Lz8&Rk5+Hn";
} // namespace

Result<QByteArray> ScramblePassword(const QByteArray& text)
{
    // Falling back on the default here would store a password that the real key cannot read.
    const Result<TIniDocument> settings = LoadIni(ProgramFile("linkdial.ini"));
    if (!settings)
        return settings.Failure();
    QByteArray key = ToWindows1252(settings->ReadString("Main", "PasswordKey"));
    if (key.isEmpty())
        key = DefaultKey;

    QByteArray result = text;
    for (qsizetype at = 0; at < result.size(); ++at)
        result[at] ^= key.at(at % key.size());
    return result;
}

Result<QString> ReadPasswordFile(const QString& fileName)
{
    if (!FileExists(fileName))
        return QString();
    const Result<QByteArray> stored = ReadFile(fileName);
    if (!stored)
        return stored.Failure();
    const Result<QByteArray> clear = ScramblePassword(stored->left(LongestPassword));
    if (!clear)
        return clear.Failure();
    return FromWindows1252(*clear);
}

Result<QByteArray> PasswordFileContents(const QString& password)
{
    const QString kept = password.left(LongestPassword);
    const QByteArray clear = ToWindows1252(kept);
    if (FromWindows1252(clear) != kept)
        return Error{"The password holds a character that cannot be stored."};
    return ScramblePassword(clear);
}

Result<> WritePasswordFile(const QString& fileName, const QString& password)
{
    const Result<QByteArray> scrambled = PasswordFileContents(password);
    if (!scrambled)
        return scrambled.Failure();
    return SaveFile(fileName, *scrambled, FileMode::Secret);
}

Result<QString> ReadPasswordSetting(const QString& fileName, const QString& iniPath, const QString& section,
                                    const QString& key)
{
    const QString clear = ReadIni(iniPath).ReadString(section, key);
    if (clear.isEmpty())
        return ReadPasswordFile(fileName);
    // The password is known whether or not the move works, and the next read tries it again.
    if (WritePasswordFile(fileName, clear))
        std::ignore = UpdateIni(iniPath, [&](TIniDocument& ini) { ini.EraseKey(section, key); });
    return clear;
}

} // namespace telvo
