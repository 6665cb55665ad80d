#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

/// Entry points that take arbitrary bytes to the product's readers of outside input. The fuzzers call them, and so
/// does a plain test that replays the saved inputs. Each one returns normally for every input; a fault is a crash, a
/// hang, a sanitizer's report or a failed `FuzzCheck`.
namespace telvo::fuzz {

struct FuzzTarget {
    const char* name;
    void (*run)(QByteArrayView input);
};

const std::vector<FuzzTarget>& FuzzTargets();
/// Null for an unknown name.
const FuzzTarget* FindFuzzTarget(const QString& name);

/// Aborts with `what` unless `condition` holds, so that a reader's broken promise counts as a fault.
void FuzzCheck(bool condition, const char* what);

/// Readers that go through files find them here, in a folder of their own that lasts as long as the process.
QString FuzzScratchPath(const QString& name);

void FuzzModbusReply(QByteArrayView input);
void FuzzLogStream(QByteArrayView input);
void FuzzEmailCall(QByteArrayView input);
void FuzzScreenFile(QByteArrayView input);
void FuzzLadderFile(QByteArrayView input);
void FuzzRungText(QByteArrayView input);
void FuzzIntermediateFiles(QByteArrayView input);
void FuzzScript(QByteArrayView input);
void FuzzUpgradeArchive(QByteArrayView input);
void FuzzManifest(QByteArrayView input);
void FuzzJobFile(QByteArrayView input);

} // namespace telvo::fuzz
