#include "tests/ladder/assembler/assembling.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace telvo::test {

std::string RunPass(int pass)
{
    const QString program = QString("rungbuild%1").arg(pass);
    QFile::remove(HomePath(program + ".STT"));
    const RunResult run = RunProgram(program, {"pump"});
    const QByteArray block = ReadFile(program + ".STT");
    const QByteArray line = block.left(block.indexOf("\r\n"));

    EXPECT_EQ(block, (line + "\r\n").leftJustified(256, '\0'));
    EXPECT_EQ(run.exitCode, line == "Ok" ? 0 : 1);
    EXPECT_EQ(run.output + run.errors, "");
    return line.toStdString();
}

std::string RunFirstPass(std::string_view text)
{
    WriteFile("pump.dat", QByteArray(text.data(), std::ssize(text)));
    return RunPass(1);
}

std::string Assemble(std::string_view text)
{
    QFile::remove(HomePath("pump.Lod"));
    std::string status = RunFirstPass(text);
    if (status == "Ok")
        status = RunPass(2);
    EXPECT_EQ(Exists("pump.Lod"), status == "Ok");
    return status;
}

std::string ImageOf(std::string_view text)
{
    if (const std::string status = Assemble(text); status != "Ok")
        throw std::runtime_error(status);
    return ReadFile("pump.Lod").toStdString();
}

rig::TProcessor Load(std::string_view text)
{
    return rig::TProcessor(rig::DecodeLoadImage(ImageOf(text)));
}

} // namespace telvo::test
