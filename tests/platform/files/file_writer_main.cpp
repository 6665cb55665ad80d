// file_writer save|stream|append|copy|ini SOURCE TARGET: writes SOURCE's contents to TARGET that way.
// file_writer together SOURCE TARGET: writes them into TARGET.pw and as a key of the INI file TARGET, in one step.
// file_writer keys SECTION COUNT: says "ready", awaits a line, and writes that many settings one by one.

#include "platform/core/files.h"
#include "platform/core/ini_file.h"

#include <iostream>

using namespace telvo;

namespace {

Result<> WriteKeys(const QString& section, int count)
{
    std::cout << "ready" << std::endl;
    std::cin.get();
    Result<> result;
    for (int index = 0; result && index < count; ++index) {
        result = UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
            ini.WriteString(section, QString::number(count - index), QString("C:\\new\\%1, \"b\"\\").arg(index));
            ini.WriteInt("Shared", "Count", ini.ReadInt("Shared", "Count", 0) + 1);
        });
    }
    return result;
}

Result<> Write(const QString& way, const QString& source, const QString& target)
{
    const QByteArray contents = *ReadFile(source);
    if (way == "save")
        return SaveFile(target, contents);
    if (way == "append")
        return AppendToFile(target, contents);
    if (way == "copy")
        return CopyFileTo(source, target);
    if (way == "ini")
        return UpdateIni(target, [&](TIniDocument& ini) { ini.WriteString("S", "k", contents); });
    if (way == "together") {
        TSaveGroup password;
        password.Save(target + ".pw", contents);
        return UpdateIniFiles({{target, [&](TIniDocument& ini) { ini.WriteString("S", "k", contents); }}},
                              std::move(password));
    }
    TFileSaver saver(target);
    for (const char byte : contents)
        saver.Write({&byte, 1});
    return saver.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const QString way = argv[1];
    const Result<> result = way == "keys" ? WriteKeys(argv[2], std::atoi(argv[3])) : Write(way, argv[2], argv[3]);
    std::cerr << result.Message().toStdString();
    return result ? 0 : 1;
}
