// The simulated modem's service classes 1 and 8.

#include "tests/rig/modem/modem_device.h"

namespace telvo::rig {
namespace {

constexpr char Dle = 0x10;
constexpr char Etx = 0x03;
/// Ten bits on the line for each of 8000 samples.
constexpr int LowestStreamBaudRate = 80000;
/// Samples between two keys pressed one by one: a tenth of a second, as a quick hand keys.
constexpr qsizetype KeySpacing = 800;

} // namespace

bool TModemDevice::ControlVoiceAndFax(const QStringList& words)
{
    const QString verb = words.value(0);
    if (verb == "keys") {
        FKeys[words.value(1).toInt()] = words.value(2).toLatin1();
    } else if (verb == "keys one by one") {
        FKeysOneByOne[words.value(1).toInt()] = words.value(2).toLatin1();
    } else if (verb == "hold") {
        FHeldSound = words.value(1).toInt();
        if (FState == State::Holding)
            EndSound();
    } else if (verb == "no streaming") {
        FCanStream = false;
    } else if (verb == "fax rates") {
        FFaxSetup.machineRate = words.value(1).toInt();
        FFaxSetup.lineRate = words.value(2).toInt();
    } else {
        return false;
    }
    return true;
}

TModemDevice::Reply TModemDevice::RunVoice(const QString& command)
{
    if (command == "VSM=1,8000" && FCanStream) {
        FProfile.hasSampleFormat = true;
    } else if (command == "VSP=0" || command == "VSP=1") {
        FProfile.speakerphone = command == "VSP=1";
        if (FProfile.speakerphone && FState == State::Voice)
            Log("speakerphone");
    } else if (command == "VLS=6" && FRingTimer.isActive()) {
        FRingTimer.stop();
        Log("off hook");
        FState = State::Voice;
    } else if (command == "VTX") {
        return BeginSound();
    } else if (command != "VRN=0") {
        return "ERROR";
    }
    return "OK";
}

TModemDevice::Reply TModemDevice::BeginSound()
{
    if (FState != State::Voice || !FProfile.hasSampleFormat || FProfile.speakerphone ||
        FTerminal.Settings().baudRate < LowestStreamBaudRate)
        return "ERROR";
    FState = State::Playing;
    FSound.clear();
    Say("CONNECT");
    FTerminal.Write(KeyReports(FKeys.take(++FSoundCount)));
    FKeysToCome = FKeysOneByOne.take(FSoundCount);
    PressNextKey();
    return {};
}

QByteArray TModemDevice::KeyReports(const QByteArray& keys)
{
    QByteArray reports;
    // A key is repeated for as long as it is held.
    for (const char key : keys)
        reports += QByteArray("\x10/") + Dle + key + Dle + key + Dle + '~';
    return reports;
}

void TModemDevice::PressNextKey()
{
    if (FKeysToCome.isEmpty())
        return;
    FTerminal.Write(KeyReports(FKeysToCome.first(1)));
    FKeysToCome.remove(0, 1);
    FNextKeyAt = FSound.size() + KeySpacing;
}

void TModemDevice::TakeSoundByte(char byte)
{
    const bool shielded = std::exchange(FShielded, byte == Dle && !FShielded);
    if (FState == State::Playing && shielded == (byte == Dle)) {
        FSound += byte;
        if (FSound.size() >= FNextKeyAt)
            PressNextKey();
    }
    if (!shielded || byte != Etx)
        return;
    // The keys that the sound was too short for follow it, still one by one.
    while (!FKeysToCome.isEmpty())
        PressNextKey();
    if (FState == State::Holding) {
        Log("sound broken off");
        return EndSound();
    }
    Log("samples " + FSound.toBase64());
    FState = State::Holding;
    if (FSoundCount != FHeldSound)
        EndSound();
}

void TModemDevice::EndSound()
{
    FState = State::Voice;
    Say("OK");
}

void TModemDevice::BeginFax()
{
    FState = State::Fax;
    FFaxSetup.file = FLog.fileName() + ".tif";
    FFaxSetup.toProgram = [this](const QByteArray& bytes) { FTerminal.Write(bytes); };
    FFaxSetup.log = [this](const QString& line) { Log(line); };
    FFax = std::make_unique<TSoftFax>(FFaxSetup);
}

void TModemDevice::TakeFaxData(const QByteArray& bytes)
{
    FFax->TakeFromProgram(bytes);
    if (FFax->HasHungUp())
        GoOnHook();
}

} // namespace telvo::rig
