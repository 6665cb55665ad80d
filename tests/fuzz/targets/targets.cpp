#include "tests/fuzz/targets/targets.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace telvo::fuzz {

const std::vector<FuzzTarget>& FuzzTargets()
{
    static const std::vector<FuzzTarget> targets = {
        {"modbus_reply", FuzzModbusReply},
        {"log_stream", FuzzLogStream},
        {"email_call", FuzzEmailCall},
        {"screen_file", FuzzScreenFile},
        {"ladder_file", FuzzLadderFile},
        {"rung_text", FuzzRungText},
        {"intermediate_files", FuzzIntermediateFiles},
        {"script", FuzzScript},
        {"upgrade_archive", FuzzUpgradeArchive},
        {"manifest", FuzzManifest},
        {"job_file", FuzzJobFile},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(const QString& name)
{
    for (const FuzzTarget& target : FuzzTargets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

void FuzzCheck(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "Broken promise: %s\n", what);
        std::abort();
    }
}

QString FuzzScratchPath(const QString& name)
{
    // Made under the TMPDIR of the first caller, which the sandbox provides.
    static const QTemporaryDir folder(QDir::tempPath() + "/fuzz-XXXXXX");
    return folder.filePath(name);
}

} // namespace telvo::fuzz
