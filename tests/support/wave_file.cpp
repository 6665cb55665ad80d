#include "tests/support/wave_file.h"

#include <QDataStream>
#include <QIODevice>

namespace telvo::test {

QByteArray WaveFile(const QByteArray& frames, int sampleRate, int bits, int channels)
{
    const int frameSize = bits / 8 * channels;
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << qint32(36 + frames.size());
    out.writeRawData("WAVEfmt ", 8);
    out << qint32(16) << qint16(1) << qint16(channels) << qint32(sampleRate) << qint32(sampleRate * frameSize)
        << qint16(frameSize) << qint16(bits);
    out.writeRawData("data", 4);
    out << qint32(frames.size());
    return header + frames;
}

} // namespace telvo::test
