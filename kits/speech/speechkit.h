#pragma once

// Speechkit: speech and wave files, for the main thread.

#include "platform/audio/sound.h"

#include <functional>

// Texts are UTF-8. Each call pumps messages until its sound has been played, which without a sound device is at once.
extern "C" {

/// One word or digit.
void PlayWavWord(const char* word);
/// Words between blanks. A number is spoken as such, with its sign and decimals.
void PlayWavString(const char* text);
/// The digits of the text, one by one.
void PlayWavDigits(const char* digits);
/// A file that is missing, or holds no uncompressed sound, is passed over.
void PlayWavFile(const char* path);
/// From 0 to 10, where 5 leaves a sound as it is. With `test` the sound device speaks a sample.
void AdjWavVolume(int volume, bool test);
}

namespace telvo {

/// While it lives, sounds are offered to `play` first, and reach the sound device only when that gives false.
/// What `play` throws passes on to whoever asked for the sound.
class TSpeechRoute {
public:
    using Player = std::function<bool(const Sound&)>;

    explicit TSpeechRoute(Player play);
    ~TSpeechRoute();
    TSpeechRoute(const TSpeechRoute&) = delete;
    TSpeechRoute& operator=(const TSpeechRoute&) = delete;

private:
    Player FPrevious;
};

} // namespace telvo
