// One fuzzer: libFuzzer's driver over the entry point that TELVO_FUZZ_TARGET names.

#include "tests/fuzz/targets/targets.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

const telvo::fuzz::FuzzTarget* target = nullptr;
QString home;

/// The readers find a program folder, a home and a display of their own, none of them the developer's.
void MakeWorld()
{
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/telvo-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    home = QString::fromLocal8Bit(folder);
    for (const char* variable :
         {"TELVO_HOME", "HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray path = folder + "/" + QByteArray(variable).toLower();
        QDir().mkpath(QString::fromLocal8Bit(path));
        qputenv(variable, path);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "C.UTF-8");
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        qunsetenv(variable);
    std::atexit([] { QDir(home).removeRecursively(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    target = telvo::fuzz::FindFuzzTarget(TELVO_FUZZ_TARGET);
    if (target == nullptr) {
        std::fprintf(stderr, "No fuzz target is called %s\n", TELVO_FUZZ_TARGET);
        std::exit(1);
    }
    MakeWorld();
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    target->run(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
