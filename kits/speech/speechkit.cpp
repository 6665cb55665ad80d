#include "kits/speech/speechkit.h"

#include "kits/speech/spoken_text.h"
#include "platform/messages/pump.h"

#include <algorithm>
#include <flite/flite.h>

// flite installs no header for its voices. This one speaks at a telephone's 8 kHz.
extern "C" cst_voice* register_cmu_us_kal(const char* voiceFolder);

namespace telvo {
namespace {

using namespace std::chrono_literals;

constexpr int PlainVolume = 5;
constexpr int HighestVolume = 10;
/// A device that stalls is given up this long after the sound should have ended.
constexpr std::chrono::milliseconds DeviceGrace = 2s;

int currentVolume = PlainVolume;
TSpeechRoute::Player route;

Sound Synthesize(const QString& words)
{
    static cst_voice* const voice = (flite_init(), register_cmu_us_kal(nullptr));
    if (words.isEmpty())
        return {};
    const std::unique_ptr<cst_wave, decltype(&delete_wave)> wave(flite_text_to_wave(words.toLatin1().data(), voice),
                                                                 delete_wave);
    return wave ? Sound{wave->sample_rate, {wave->samples, wave->samples + wave->num_samples}} : Sound();
}

Sound AtVolume(Sound sound)
{
    return Amplified(std::move(sound), static_cast<double>(currentVolume) / PlainVolume);
}

void PlayOnDevice(const Sound& sound)
{
    const TSoundPlayback playback(sound);
    PumpUntil([&] { return !playback.IsPlaying(); }, sound.Length() + DeviceGrace, {.recheckEvery = 50ms});
}

void Play(Sound plain)
{
    const Sound sound = AtVolume(std::move(plain));
    if (const TSpeechRoute::Player play = route; !sound.samples.empty() && !(play && play(sound)))
        PlayOnDevice(sound);
}

} // namespace

TSpeechRoute::TSpeechRoute(Player play) : FPrevious(std::exchange(route, std::move(play))) {}

TSpeechRoute::~TSpeechRoute()
{
    route = std::move(FPrevious);
}

} // namespace telvo

using namespace telvo;

void PlayWavWord(const char* word)
{
    PlayWavString(word);
}

void PlayWavString(const char* text)
{
    Play(Synthesize(SpokenText(QString::fromUtf8(text))));
}

void PlayWavDigits(const char* digits)
{
    Play(Synthesize(SpokenDigits(QString::fromUtf8(digits)).replace(" ", ", ")));
}

void PlayWavFile(const char* path)
{
    Play(ReadWaveFile(QString::fromUtf8(path)).ValueOr({}));
}

void AdjWavVolume(int volume, bool test)
{
    currentVolume = std::clamp(volume, 0, HighestVolume);
    if (test)
        PlayOnDevice(AtVolume(Synthesize(SpokenText(QString("volume %1").arg(currentVolume)))));
}
