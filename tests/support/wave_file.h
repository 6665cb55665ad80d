#pragma once

#include <QByteArray>

namespace telvo::test {

/// The bytes of a wave file that holds `frames` as they are.
QByteArray WaveFile(const QByteArray& frames, int sampleRate, int bits = 16, int channels = 1);

} // namespace telvo::test
