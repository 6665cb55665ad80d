#include "bench/support/benchmark.h"
#include "netdelivery/upgrader/model/archive.h"
#include "tests/rig/archives/archives.h"
#include "tests/support/files.h"

#include <random>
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

/// The least that any reader must do, from memory to nowhere.
void InflateAndCheck(QByteArray& archive)
{
    std::vector<Bytef> output(64 * 1024);
    z_stream stream{.next_in = reinterpret_cast<Bytef*>(archive.data()), .avail_in = static_cast<uInt>(archive.size())};
    Require(crc32(0, stream.next_in, stream.avail_in) != 0 && inflateInit(&stream) == Z_OK, "zlib starts");
    do {
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
    } while (inflate(&stream, Z_NO_FLUSH) == Z_OK);
    Require(stream.total_out == ContentSize && inflateEnd(&stream) == Z_OK, "zlib inflates all");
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

    QByteArray archive = test::ReadFile("large.zlb");
    Report("extract_200mb", extract, "s");
    Report("extract_vs_zlib", extract / BestSecondsFor(Runs, [&] { InflateAndCheck(archive); }), "x");
    Report("extract_peak_memory", peak, "MB");
}

} // namespace telvo::bench
