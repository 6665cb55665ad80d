#include "tests/rig/modem/simulated_modem.h"

#include "platform/core/result.h"
#include "tests/support/files.h"

#include <QDir>

namespace telvo::rig {

TSimulatedModem::TSimulatedModem(int comNumber)
    : FLogPath(QDir::temp().filePath(QString("modem-%1.log").arg(comNumber))),
      FProcess("simulated_modem", {QString::number(comNumber), FLogPath}),
      FPath(FProcess.ReadLine())
{
}

void TSimulatedModem::AddNumber(const QString& number, const QString& farEnd)
{
    Ask({"book", number, farEnd});
}

void TSimulatedModem::ScriptDials(const QStringList& outcomes)
{
    Ask(QStringList("script") + outcomes);
}

void TSimulatedModem::RingIn(const QString& farEnd, int rings)
{
    Ask({"ring", farEnd, QString::number(rings)});
}

void TSimulatedModem::DropCarrier()
{
    Ask({"drop"});
}

void TSimulatedModem::SetLatency(std::chrono::milliseconds latency)
{
    Ask({"latency", QString::number(latency.count())});
}

void TSimulatedModem::SetMute(bool mute)
{
    Ask({"mute", mute ? "1" : "0"});
}

void TSimulatedModem::PressKeysDuring(int sound, const QString& keys)
{
    Ask({"keys", QString::number(sound), keys});
}

void TSimulatedModem::PressKeysOneByOne(int sound, const QString& keys)
{
    Ask({"keys one by one", QString::number(sound), keys});
}

void TSimulatedModem::HoldSound(int sound)
{
    Ask({"hold", QString::number(sound)});
}

void TSimulatedModem::RefuseStreaming()
{
    Ask({"no streaming"});
}

QByteArrayList TSimulatedModem::Sounds() const
{
    QByteArrayList sounds;
    for (const QString& sound : Logged("samples "))
        sounds += QByteArray::fromBase64(sound.toLatin1());
    return sounds;
}

void TSimulatedModem::LimitFaxRates(int machine, int line)
{
    Ask({"fax rates", QString::number(machine), QString::number(line)});
}

bool TSimulatedModem::IsOffHook()
{
    return Ask({"state"}) != "on hook";
}

bool TSimulatedModem::IsConnected()
{
    return Ask({"state"}).startsWith("online");
}

int TSimulatedModem::BaudRate()
{
    return Ask({"baud"}).toInt();
}

QStringList TSimulatedModem::Log() const
{
    return test::ReadLines(FLogPath);
}

QString TSimulatedModem::Ask(const QStringList& words)
{
    const QString answer = FProcess.Ask(words.join('\t'));
    if (answer == "refused")
        throw Exception("The simulated modem cannot " + words.join(' '));
    return answer;
}

QStringList TSimulatedModem::Logged(const QString& prefix) const
{
    QStringList found;
    for (const QString& line : Log()) {
        if (line.startsWith(prefix))
            found += line.mid(prefix.size());
    }
    return found;
}

} // namespace telvo::rig
