#include "mimic/media/media_components.h"
#include "platform/core/bytes.h"
#include "tests/mimic/symbols/symbol_fixture.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;
using test::WaitFor;
using Media = SymbolScreen;

QByteArray Words(std::initializer_list<int> words)
{
    QByteArray bytes;
    for (const int word : words)
        AppendLittleEndian<std::uint32_t>(bytes, word);
    return bytes;
}

QByteArray Chunk(const QByteArray& name, const QByteArray& data)
{
    return name + Words({int(data.size())}) + data;
}

/// An uncompressed clip of 160 by 160 pixels: a red, a green and a blue frame, five to the second.
QString WriteClip()
{
    constexpr int Side = 160;
    constexpr int FrameBytes = Side * Side * 3;
    QByteArray frames;
    for (const char* pixel : {"0000ff", "00ff00", "ff0000"})
        frames += Chunk("00db", QByteArray::fromHex(pixel).repeated(Side * Side));
    const QByteArray stream =
        Chunk("strh", "vidsDIB " + Words({0, 0, 0, 1, 5, 0, 3, FrameBytes, 0, 0, 0, Side << 16 | Side})) +
        Chunk("strf", Words({40, Side, Side, 24 << 16 | 1, 0, FrameBytes, 0, 0, 0, 0}));
    const QByteArray header = Chunk("avih", Words({200'000, 0, 0, 0, 3, 0, 1, FrameBytes, Side, Side, 0, 0, 0, 0})) +
                              Chunk("LIST", "strl" + stream);
    test::WriteFile("Clip.avi",
                    Chunk("RIFF", "AVI " + Chunk("LIST", "hdrl" + header) + Chunk("LIST", "movi" + frames)));
    return test::HomePath("Clip.avi");
}

char Initial(const QColor& color)
{
    return color.red() > 200 && color.blue() < 50    ? 'R'
           : color.green() > 200 && color.red() < 50 ? 'G'
           : color.blue() > 200 && color.red() < 50  ? 'B'
                                                     : '?';
}

TEST_F(Media, TwoRepetitionsOfThreeFramesShowSixInOrder)
{
    std::string shown;
    std::optional<Result<>> outcome;
    const TClipPlayer player({.path = WriteClip(),
                              .repetitions = 2,
                              .onFrame = [&](const QImage& frame) { shown += Initial(frame.pixelColor(80, 80)); },
                              .onEnd = [&](const Result<>& result) { outcome = result; }});
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); })) << shown;
    EXPECT_EQ(outcome->Message(), "");
    EXPECT_EQ(shown, "RGBRGB");
}

TEST_F(Media, AClipRunsWithItsBitAndNeverFromAFile)
{
    TControl& clip =
        Add("TDCAviPlay3", {{"Width", 400}, {"Height", 400}, {"FileName", WriteClip()}, {"Repetitions", 0}});
    EXPECT_EQ(clip.Bounds().size(), QSize(160, 180));
    Feed(clip, 1);
    EXPECT_TRUE(WaitFor([&] { return Initial(PictureOf(clip).pixelColor(80, 80)) == 'G'; }));
    EXPECT_EQ(Reloaded(clip).Get("Run"), Value(false));

    clip.Set("Repetitions", 1);
    Feed(clip, 1);
    EXPECT_EQ(clip.Get("Run"), Value(true));
    EXPECT_TRUE(WaitFor([&] { return clip.Get("Run") == Value(false); }));

    // A header and nothing behind it, for ever.
    test::WriteFile("Clip.avi", test::ReadFile("Clip.avi").left(90));
    clip.Set("Repetitions", 0);
    Feed(clip, 1);
    EXPECT_TRUE(WaitFor([&] { return clip.Get("Run") == Value(false); }));
}

TEST_F(Media, ASoundRepeatsAtItsRateAndAFailureIsLogged)
{
    struct TSink : TWavePlayer {
        explicit TSink(QStringList& heard) : heard(heard) {}
        Result<> Open(const QString& path) override
        {
            file = path;
            return path == "Missing.wav" ? Error{"no such file"} : Result<>();
        }
        bool Play() override
        {
            heard += file;
            return true;
        }
        void Stop() override {}

        QStringList& heard;
        QString file;
    };
    TestClock clock;
    QStringList heard;
    QStringList logged;
    QObject::connect(&Log, &TStatusLog::LineForWindow, &screen, [&](const QString& line) { logged += line; });
    TWavplayer sound([&] { return std::make_unique<TSink>(heard); });
    sound.Set("FileName", QString("ALARM.Wav"));
    sound.Set("FileName", QString("alarm.txt"));
    sound.Set("Repetitions", 3);
    EXPECT_EQ(Beeps, 1);
    sound.SetLoading(true);
    sound.SetPlay(true);
    sound.SetLoading(false);
    EXPECT_EQ(heard, QStringList());

    Feed(sound, 1);
    for (const int plays : {2, 3}) {
        clock.Advance(5s);
        ASSERT_TRUE(WaitFor([&] { return heard.size() == plays; }));
    }
    EXPECT_FALSE(sound.Play());
    Feed(sound, 1);
    EXPECT_EQ(heard, QStringList(4, "ALARM.Wav"));

    sound.Set("FileName", QString("Missing.wav"));
    Feed(sound, 1);
    EXPECT_FALSE(sound.Play());
    EXPECT_THAT(logged.join('\n').toStdString(), testing::HasSubstr("sndPlaySound error"));
}

} // namespace
} // namespace telvo::mimic
