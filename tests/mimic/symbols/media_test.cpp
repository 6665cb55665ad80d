#include "mimic/media/media_components.h"
#include "tests/mimic/fixtures/clip_file.h"
#include "tests/mimic/symbols/symbol_fixture.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;
using test::WaitFor;
using Media = SymbolScreen;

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
