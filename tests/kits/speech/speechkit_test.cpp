#include "kits/speech/speechkit.h"
#include "kits/speech/spoken_text.h"
#include "tests/support/files.h"
#include "tests/support/wave_file.h"

#include <gmock/gmock.h>

namespace telvo {
namespace {

TEST(Speechkit, PutsTextsIntoPlainWords)
{
    const std::pair<QString, QString> cases[] = {
        {"Telvo7000 ALARM EXISTS", "telvo seven thousand alarm exists"},
        {"IS INALARM", "is in alarm"},
        {"OCCURED -12.05 Degrees Fahren", "occurred minus twelve point zero five degrees fahrenheit"},
        {"1984", "one thousand nine hundred eighty four"},
        {"2,000,040 .5%", "two million forty point five percent"},
        {"Mühle-2.", "muhle two"},
        {"1000000000000", "one zero zero zero zero zero zero zero zero zero zero zero zero"},
        {" - ", ""}};
    for (const auto& [text, spoken] : cases)
        EXPECT_EQ(SpokenText(text), spoken);
    EXPECT_EQ(SpokenDigits("00-17"), "zero zero one seven");
}

TEST(Speechkit, PlaysWaveFilesAtTheVolumeAndPassesOverBadOnes)
{
    const QByteArray stereo = test::WaveFile(QByteArray("\x90\xB0").repeated(100), 11025, 8, 2);
    test::WriteFile("good.wav", stereo);
    test::WriteFile("cut.wav", stereo.left(30));
    test::WriteFile("still.wav", test::WaveFile("abcd", 0));
    std::vector<Sound> played;
    const TSpeechRoute route([&](const Sound& sound) { return played.push_back(sound), true; });

    AdjWavVolume(10, true);
    for (const char* name : {"cut.wav", "GOOD.WAV", "still.wav", "missing.wav"})
        PlayWavFile(qPrintable(test::HomePath(name)));
    ASSERT_EQ(played.size(), 1U);
    EXPECT_EQ(played[0].sampleRate, 11025);
    EXPECT_EQ(played[0].samples, std::vector<std::int16_t>(100, 2 * 0x2000));
}

TEST(Speechkit, ReturnsWithoutASoundDevice)
{
    int offered = 0;
    const TSpeechRoute route([&](const Sound& sound) { return offered += sound.Length().count() > 300, false; });
    PlayWavWord("HELLOTHISIS");
    PlayWavDigits("12");
    PlayWavString(nullptr);
    EXPECT_EQ(offered, 2);
}

} // namespace
} // namespace telvo
