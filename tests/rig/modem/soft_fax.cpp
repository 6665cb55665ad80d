#include "tests/rig/modem/soft_fax.h"

#include <spandsp.h>

namespace telvo::rig {
namespace {

constexpr std::chrono::milliseconds Beat{20};
constexpr int SamplesInBeat = 160;
/// The line's time races, except while the modem waits for the program, which thus has all the time of a real call.
constexpr int BeatsAtOnce = 10;
constexpr int FeedSize = 256;

} // namespace

TSoftFax::TSoftFax(Setup setup) : FSetup(std::move(setup))
{
    StartModem();
    StartMachine();
    FTimer.callOnTimeout([this] { Run(); });
    FTimer.start(Beat);
}

TSoftFax::~TSoftFax()
{
    fax_free(FMachine);
    t31_free(FModem);
}

void TSoftFax::StartModem()
{
    const auto say = [](at_state_t*, void* self, const uint8_t* bytes, size_t size) {
        static_cast<TSoftFax*>(self)->Say({reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)});
        return 0;
    };
    const auto control = [](t31_state_t*, void* self, int operation, const char* value) {
        auto& fax = *static_cast<TSoftFax*>(self);
        if (operation == AT_MODEM_CONTROL_CTS)
            fax.FClearToSend = value != nullptr;
        else if (operation == AT_MODEM_CONTROL_HANGUP)
            fax.FHungUp = fax.FDialled;
        return 0;
    };
    FModem = t31_init(nullptr, say, this, control, this, nullptr, nullptr);
    t31_set_transmit_on_idle(FModem, true);
    for (const QByteArray command : {"ATE0\r", "AT+FCLASS=1\r", "ATD1\r"})
        t31_at_rx(FModem, command.data(), static_cast<int>(command.size()));
    FDialled = true;
    t31_call_event(FModem, AT_CALL_EVENT_CONNECTED);
}

void TSoftFax::StartMachine()
{
    FMachine = fax_init(nullptr, false);
    fax_set_transmit_on_idle(FMachine, true);
    t30_state_t* protocol = fax_get_t30_state(FMachine);
    t30_set_tx_ident(protocol, "5550123");
    t30_set_rx_file(protocol, qPrintable(FSetup.file), -1);
    t30_set_supported_modems(protocol, T30_SUPPORT_V27TER | (FSetup.machineRate >= 9600 ? T30_SUPPORT_V29 : 0) |
                                           (FSetup.machineRate >= 14400 ? T30_SUPPORT_V17 : 0));
    const auto ended = [](t30_state_t* state, void* self, int result) {
        t30_stats_t figures;
        t30_get_transfer_statistics(state, &figures);
        static_cast<TSoftFax*>(self)->FSetup.log(QString("fax %1, %2 page, %3 bit/s, %4 bad rows")
                                                     .arg(t30_completion_code_to_str(result))
                                                     .arg(figures.pages_rx)
                                                     .arg(figures.bit_rate)
                                                     .arg(figures.bad_rows));
    };
    t30_set_phase_e_handler(protocol, ended, this);
}

void TSoftFax::TakeFromProgram(const QByteArray& bytes)
{
    FAwaitsProgram = false;
    if (bytes.startsWith("AT"))
        FSetup.log("> " + QString::fromLatin1(bytes).trimmed());
    if (bytes.startsWith("AT+FT"))
        FRate = bytes.startsWith("AT+FTM=") ? bytes.mid(7).trimmed().toInt() * 100 : 0;
    FInput += FRate > FSetup.lineRate ? QByteArray(bytes).replace('\0', 'U') : bytes;
    Feed();
}

void TSoftFax::Say(const QByteArray& bytes)
{
    if (!FDialled)
        return;
    FAwaitsProgram = true;
    FSetup.toProgram(bytes);
}

void TSoftFax::Feed()
{
    while (FClearToSend && !FInput.isEmpty()) {
        const QByteArray piece = FInput.left(FeedSize);
        FInput.remove(0, piece.size());
        t31_at_rx(FModem, piece.data(), static_cast<int>(piece.size()));
    }
}

void TSoftFax::Run()
{
    for (int beat = 0; beat == 0 || (beat < BeatsAtOnce && !FAwaitsProgram); ++beat) {
        Feed();
        std::int16_t sent[SamplesInBeat] = {};
        std::int16_t answered[SamplesInBeat] = {};
        t31_tx(FModem, sent, SamplesInBeat);
        fax_tx(FMachine, answered, SamplesInBeat);
        fax_rx(FMachine, sent, SamplesInBeat);
        t31_rx(FModem, answered, SamplesInBeat);
    }
}

} // namespace telvo::rig
