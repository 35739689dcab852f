// Audio: the mixer's decibel scale, and sources that keep time by the frame clock, with a device or without one.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

const std::string kTone = std::string(TILVARO_TEST_DATA) + "/tone.ogg";  // 0.5 s, mono, 22050 Hz
// Fifteen of these frames make 0.5 s, exactly the length of the tone.
constexpr double kFrame = 1 / 30.0;

// The scale is 10^(dB / 20): -20 dB gives 0.1 and +20 dB would give 10. From -80 dB down the gain
// is cut to 0 rather than following the formula.
TEST(AudioMixerTest, DecibelsMapToGainAndMinus80IsSilent) {
    struct Case {
        float db;
        float gain;
    };
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-40, 0.01f}, Case{6.0206f, 2}, Case{-80, 0},
                   Case{-120, 0}}) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
        // Every level at or below the floor has gain 0, so the way back cannot tell -120 from -80
        // and gives the floor.
        float back = c.gain == 0 ? AudioMixer::kSilentDb : c.db;
        EXPECT_NEAR(AudioMixer::GainToDecibels(c.gain), back, 1e-3f) << c.gain;
    }
    // Checked exactly, because the formula would give 0.0001 at -80 dB, which the tolerance above
    // hardly tells from 0. Just over the floor, at -79.9 dB, the gain is small but must not
    // vanish.
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80), 0.0f);
    EXPECT_GT(AudioMixer::DecibelsToGain(-79.9f), 0.0f);
}

TEST(AudioMixerTest, GroupGainMultipliesDownTheTreeAndParametersSetGroups) {
    // Not used by name: creating a runtime resets the main mixer, so levels set by an earlier test
    // do not count here.
    Runtime runtime;
    AudioMixer& mixer = AudioMixer::Main();
    AudioMixerGroup* sound = mixer.FindGroup("Sound");
    AudioMixerGroup* music = mixer.FindGroup("Music");
    ASSERT_TRUE(sound && music);
    EXPECT_EQ(sound->Parent(), mixer.FindGroup("Master"));

    EXPECT_TRUE(mixer.SetFloat("masterVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("soundVolume", -6.0206f));
    // Sound has 0.5 of its own under a master of 0.5, which makes 0.25. Music is still at full
    // level and shows the master's half alone.
    EXPECT_NEAR(sound->Gain(), 0.25f, 1e-4f);
    EXPECT_NEAR(music->Gain(), 0.5f, 1e-4f);
    EXPECT_TRUE(mixer.SetFloat("musicVolume", AudioMixer::kSilentDb));
    EXPECT_EQ(music->Gain(), 0.0f);

    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("soundVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    // An unknown name gives false, and GetFloat then leaves `db` as it was, still holding the
    // sound volume read above.
    EXPECT_FALSE(mixer.SetFloat("ambientVolume", 0));
    EXPECT_FALSE(mixer.GetFloat("ambientVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);

    // The game may add its own groups and names.
    AudioMixerGroup* ambient = mixer.AddGroup("Ambient", mixer.FindGroup("Master"));
    // Adding the group is not enough to set it by name; from here on the same call that failed
    // above succeeds. Its gain is 0.5 from the master times 0.1, so 0.05.
    mixer.ExposeParameter("ambientVolume", ambient);
    EXPECT_TRUE(mixer.SetFloat("ambientVolume", -20));
    EXPECT_NEAR(ambient->Gain(), 0.05f, 1e-4f);
}

TEST(AudioMixerTest, MainMixerStartsAfreshWithEachRuntime) {
    {
        Runtime runtime;
        // Both changes are made in a runtime that ends with this block; the next one must show
        // neither the level nor the group.
        AudioMixer::Main().SetFloat("musicVolume", -80);
        AudioMixer::Main().AddGroup("Extra");
    }
    Runtime runtime;
    float db = 1;
    ASSERT_TRUE(AudioMixer::Main().GetFloat("musicVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_EQ(AudioMixer::Main().FindGroup("Extra"), nullptr);
}

// One path does not exist and the other is a source file, not sound. Each gives null and logs one
// error. The error list is shared by the program, so it is cleared before and after.
TEST(AudioClipTest, MissingOrForeignFileFailsWithItsPath) {
    Log::ClearErrors();
    EXPECT_EQ(AudioClip::Load("no/such/file.ogg"), nullptr);
    EXPECT_EQ(AudioClip::Load(std::string(TILVARO_TEST_DATA) + "/../AudioTest.cpp"), nullptr);
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_NE(Log::Errors()[0].find("no/such/file.ogg"), std::string::npos);
    Log::ClearErrors();
}

// The same behaviour with SDL's silent dummy device and with no device at all.
class AudioSourceTest : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: SDL reads the driver name when audio opens, and the sink must be in place
    // by then to catch the line about a missing device. The clip is loaded after that, so that it
    // can get its device chunk.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        opened = AudioDevice::Open();
        clip = AudioClip::Load(kTone);
        ASSERT_NE(clip, nullptr);
        // Empties the list of started clips, so that a test counts only its own.
        AudioDevice::TakeStarted();
        source = runtime.CreateEntity("speaker")->AddComponent<AudioSource>();
        source->clip = clip.get();
    }
    // Undone from the user down to the device: the sink goes first because it writes into this
    // fixture, then the source, which holds a bare pointer to the clip, then the clip with its
    // chunk, and the device last.
    void TearDown() override {
        Log::SetSink(nullptr);
        runtime.DestroyImmediate(&source->GetEntity());
        clip.reset();
        AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }
    bool DeviceExpected() const { return std::string(GetParam()) == "dummy"; }

    std::vector<std::string> lines;
    bool opened = false;
    Runtime runtime;
    std::unique_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, OpensOrSaysOnceThatItIsSilent) {
    EXPECT_EQ(opened, DeviceExpected());
    EXPECT_EQ(AudioDevice::HasDevice(), DeviceExpected());
    EXPECT_EQ(clip->DeviceChunk() != nullptr, DeviceExpected());
    size_t silentLines = 0;
    // Adds 1 for each line that holds the text, so a notice logged twice would fail as well.
    for (const auto& line : lines) silentLines += line.find("No audio device") != std::string::npos;
    EXPECT_EQ(silentLines, DeviceExpected() ? 0u : 1u);
    EXPECT_NEAR(clip->Length(), 0.5, 1e-6);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Name(), "tone");
}

TEST_P(AudioSourceTest, PlayingFollowsTheClipLength) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // One frame short of the end, so the clip still counts as playing.
    Frames(14);  // 0.467 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 14 * kFrame, 1e-4);
    Frames(1);  // 0.5 s: done
    EXPECT_FALSE(source->IsPlaying());
    // Play after the end starts the clip again, while Stop also takes the time back to 0. Each of
    // the two Play calls leaves one entry in the started list.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(AudioDevice::TakeStarted(), (std::vector<std::string>{"tone", "tone"}));
}

TEST_P(AudioSourceTest, LoopWrapsAndPauseHoldsTime) {
    source->loop = true;
    source->Play();
    Frames(20);  // 0.667 s
    EXPECT_TRUE(source->IsPlaying());
    // 0.667 s is one whole pass and 0.167 s of the next. The ten paused frames add nothing, and
    // three more after UnPause bring it to 0.267 s.
    EXPECT_NEAR(source->Time(), 20 * kFrame - 0.5, 1e-4);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Frames(10);
    EXPECT_NEAR(source->Time(), 20 * kFrame - 0.5, 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Frames(3);
    EXPECT_NEAR(source->Time(), 23 * kFrame - 0.5, 1e-4);
}

TEST_P(AudioSourceTest, OneShotsPlayBesideTheClipAndDisablingStopsAll) {
    // The source is already awake when this is set, so it takes a switch off and on to make it
    // play.
    source->playOnAwake = true;
    source->loop = true;
    source->GetEntity().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetEntity().SetActive(true);  // plays on waking
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(clip.get(), 0.5f);
    // A null clip is ignored: the list below holds the looping clip and one one-shot, not three
    // entries.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(AudioDevice::TakeStarted(), (std::vector<std::string>{"tone", "tone"}));
    Frames(2);
    source->GetEntity().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

// Silenced twice over, by its group and by its own mute. The time still advances by 5 frames,
// 0.167 s, so code that waits for a sound to end does not depend on its being heard.
TEST_P(AudioSourceTest, ClipStartedWhileSilencedStillKeepsTime) {
    AudioMixer::Main().SetFloat("soundVolume", AudioMixer::kSilentDb);
    source->mute = true;
    source->Play();
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 5 * kFrame, 1e-4);
}

// The driver strings cannot serve as test names because of the hyphens, so the first letter
// chooses a plain one.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values("dummy", "no-such-driver"),
                         [](const auto& info) { return std::string(info.param[0] == 'd' ? "Dummy" : "NoDevice"); });

}  // namespace
