#include "bench/support/benchmark.h"
#include "netdelivery/upgrader/model/archive.h"
#include "tests/rig/archives/archives.h"
#include "tests/support/files.h"

#include <QFileInfo>

#include <random>
#include <unistd.h>
#include <zlib.h>

namespace telvo::bench {
namespace {

constexpr qsizetype ContentSize = 200'000'000;
constexpr int Runs = 3;

/// Packs to a little over half, as programs do.
QByteArray Content()
{
    std::minstd_rand random;
    QByteArray block(1'000'000, Qt::Uninitialized);
    std::ranges::generate(block, [&] { return static_cast<char>(random() % 16); });
    return block.repeated(ContentSize / block.size());
}

/// The least that any extractor must do: read the archive's file, check it, inflate it and write the file to disk, as
/// the upgrader must, without anything of its own.
void InflateToFile(const QString& archivePath, const QString& target)
{
    constexpr qsizetype Chunk = 64 * 1024;
    QFile input(archivePath);
    QFile output(target);
    Require(input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly | QIODevice::Truncate),
            "the files open");
    std::vector<Bytef> inflated(Chunk);
    z_stream stream{};
    Require(inflateInit(&stream) == Z_OK, "zlib starts");
    uLong crc = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        QByteArray read = input.read(Chunk);
        Require(!read.isEmpty(), "the archive is read");
        crc = crc32(crc, reinterpret_cast<const Bytef*>(read.constData()), static_cast<uInt>(read.size()));
        stream.next_in = reinterpret_cast<Bytef*>(read.data());
        stream.avail_in = static_cast<uInt>(read.size());
        do {
            stream.next_out = inflated.data();
            stream.avail_out = static_cast<uInt>(inflated.size());
            status = inflate(&stream, Z_NO_FLUSH);
            const auto produced = static_cast<qint64>(inflated.size() - stream.avail_out);
            Require(output.write(reinterpret_cast<const char*>(inflated.data()), produced) == produced,
                    "the file is written");
        } while (status == Z_OK && stream.avail_out == 0);
    }
    Require(status == Z_STREAM_END && stream.total_out == ContentSize && inflateEnd(&stream) == Z_OK && crc != 0,
            "zlib inflates all");
    Require(output.flush() && ::fsync(output.handle()) == 0, "the file reaches the disk");
}

void ForgetPeakMemory()
{
    QFile reset("/proc/self/clear_refs");
    Require(reset.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && reset.write("5") == 1, "the peak is reset");
}

double PeakMegabytes()
{
    return test::ReadLines("/proc/self/status").filter("VmHWM").value(0).simplified().section(' ', 1, 1).toDouble() /
           1024;
}

} // namespace

TELVO_BENCHMARK(Extract)
{
    rig::MakeArchive("large.zlb", {{"large", Content()}});
    ForgetPeakMemory();
    const double extract = BestSecondsFor(Runs, [] {
        upgrader::TUpgradeArchive archive;
        archive.Open(test::HomePath("large.zlb"));
        archive.ExtractAll(test::HomePath("out"));
    });
    const double peak = PeakMegabytes();
    Require(test::ReadFile("out/large") == Content(), "the file is extracted");

    const double baseline =
        BestSecondsFor(Runs, [] { InflateToFile(test::HomePath("large.zlb"), test::HomePath("z")); });
    Require(QFileInfo(test::HomePath("z")).size() == ContentSize, "zlib writes the file");
    Report("extract_200mb", extract, "s");
    Report("extract_vs_zlib", extract / baseline, "x");
    Report("extract_peak_memory", peak, "MB");
}

} // namespace telvo::bench
