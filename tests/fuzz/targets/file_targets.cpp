#include "common/delivery/handshake.h"
#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/first_pass.h"
#include "ladder/assembler/intermediate.h"
#include "ladder/assembler/second_pass.h"
#include "ladder/editor/model/program.h"
#include "ladder/editor/model/program_file.h"
#include "netdelivery/client/transfer/job.h"
#include "netdelivery/upgrader/model/archive.h"
#include "netdelivery/upgrader/model/manifest.h"
#include "platform/core/files.h"
#include "tests/fuzz/targets/targets.h"

#include <QDir>

#include <zlib.h>

#include <array>

namespace telvo::fuzz {
namespace {

void Save(const QString& path, QByteArrayView bytes)
{
    FuzzCheck(bool(SaveFile(path, bytes)), "the scratch folder takes a file");
}

/// The assembler works in the current folder.
void EnterAssemblerFolder()
{
    static const bool entered = [] {
        QDir().mkpath(FuzzScratchPath("assembler"));
        return QDir::setCurrent(FuzzScratchPath("assembler"));
    }();
    FuzzCheck(entered, "the assembler's folder can be entered");
}

template <typename Step>
void Assemble(Step step)
{
    try {
        step();
    } catch (const assembler::AssemblyError&) {
    }
}

} // namespace

/// A program that loads is saved, and must load again to the same program.
void FuzzLadderFile(QByteArrayView input)
{
    const QString path = FuzzScratchPath("fuzz.ldr");
    Save(path, input);
    ladder::TLadderProgram program;
    if (!ladder::LoadProgram(program, path))
        return;
    FuzzCheck(bool(ladder::SaveProgram(program, path)), "a program that loaded can be saved");
    ladder::TLadderProgram again;
    FuzzCheck(bool(ladder::LoadProgram(again, path)), "a saved program loads");
    FuzzCheck(ladder::ProgramText(again) == ladder::ProgramText(program), "a program is saved as it was loaded");
}

void FuzzRungText(QByteArrayView input)
{
    EnterAssemblerFolder();
    Save("FUZZ.dat", input);
    Assemble([] {
        assembler::FirstPass("FUZZ");
        assembler::SecondPass("FUZZ");
    });
    assembler::RemoveIntermediate();
}

/// The first byte chooses which of the intermediate files of a sound program changes. With its top bit the rest of the
/// input replaces the file; else the next two bytes give a place in it, and the rest is written over it from there.
void FuzzIntermediateFiles(QByteArrayView input)
{
    static constexpr std::array Files = {"hugebuff.bin", "uafs.bin",     "ldrlist.bin",
                                         "newrung.bin",  "totldrin.bin", "regovhd.bin"};
    if (input.size() < 3)
        return;
    EnterAssemblerFolder();
    Save("SOUND.dat", "xicfzz,i,0,0,xicizz,b,3,12,oteizz,b,0,1\r\naddiii,t,0,4,t,0,4,t,0,4\r\n");
    Assemble([] { assembler::FirstPass("SOUND"); });
    const char* const name = Files[static_cast<std::uint8_t>(input[0]) % Files.size()];
    if ((input[0] & 0x80) != 0) {
        Save(name, input.sliced(1));
    } else {
        QByteArray bytes = ReadFile(name).ValueOr({});
        FuzzCheck(!bytes.isEmpty(), "the first pass wrote its files");
        const qsizetype place =
            (static_cast<std::uint8_t>(input[1]) | static_cast<std::uint8_t>(input[2]) << 8) % bytes.size();
        const QByteArrayView over = input.sliced(3).first(std::min(input.size() - 3, bytes.size() - place));
        bytes.replace(place, over.size(), over.toByteArray());
        Save(name, bytes);
    }
    Assemble([] { assembler::SecondPass("SOUND"); });
    assembler::RemoveIntermediate();
}

/// The first byte chooses whether each entry's CRC is checked, whether paths are kept, whether the files are extracted,
/// and whether the archive's own CRC is made good first, so that the rest gets past that check.
void FuzzUpgradeArchive(QByteArrayView input)
{
    constexpr qsizetype TrailerSize = 36;
    if (input.isEmpty())
        return;
    QByteArray bytes = input.sliced(1).toByteArray();
    if ((input[0] & 8) != 0 && bytes.size() >= TrailerSize) {
        const qsizetype body = bytes.size() - TrailerSize;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(body));
        for (int byte = 0; byte < 4; ++byte)
            bytes[body + byte] = static_cast<char>(crc >> (8 * byte));
    }
    const QString path = FuzzScratchPath("fuzz.zlb");
    Save(path, bytes);
    const QString folder = FuzzScratchPath("extracted");
    try {
        upgrader::TUpgradeArchive archive;
        archive.CheckCRC = (input[0] & 1) != 0;
        archive.ExtractWithPath = (input[0] & 2) != 0;
        if (archive.Open(path)) {
            for (int index = 0; index < archive.Count(); ++index)
                archive.Entry(index);
            if ((input[0] & 4) != 0)
                archive.ExtractAll(folder);
        }
    } catch (const Exception&) {
    }
    QDir(folder).removeRecursively();
}

void FuzzManifest(QByteArrayView input)
{
    const QString path = FuzzScratchPath(upgrader::ManifestName);
    Save(path, input);
    const Result<upgrader::Modules> modules = upgrader::ReadManifest(path);
    if (!modules)
        return;
    for (const upgrader::TFileData& module : *modules) {
        if (module.IsSafe())
            FuzzCheck(QDir::cleanPath(module.PathIn("/base")).startsWith("/base/"),
                      "a safe module stays in its folder");
    }
}

/// The first byte chooses an FTP job or an e-mail job.
void FuzzJobFile(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    static const bool settingsWritten = [] {
        QDir().mkpath(QFileInfo(HandshakePath()).path());
        return bool(SaveFile(HandshakePath(), "[Main]\nConnectType=2\n"));
    }();
    FuzzCheck(settingsWritten, "the settings can be written");
    const QString path = FuzzScratchPath((input[0] & 1) != 0 ? "job.TXT" : "job.INI");
    Save(path, input.sliced(1));
    UploadReport report;
    const Result<linkdial::Job> job = linkdial::CheckJobFile({path}, report);
    if (!job)
        FuzzCheck(!job.Message().isEmpty(), "a refused job is told why");
}

} // namespace telvo::fuzz
