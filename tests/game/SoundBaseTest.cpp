// The sound player: table sounds, the restart guard, music that starts again after a stop, and the mixer levels.
#include "game/puzzle/level/SoundBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Drives the sound player with eight clips loaded from one tone file and told apart by name alone.
// A test calls the player, lets game time pass with Run, then reads which clips started from the
// audio device and which complaints were made from the log. Taking the started names also empties
// the list, so each check covers only what began since the one before it.
class SoundBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearErrors();
        sound = runtime.CreateEntity("SoundBase")->AddComponent<SoundBase>();
        // The order matters: Entry and Clip refer to these by position. The last two, waves and
        // stray, are put in no table.
        for (const char* name : {"click", "fall_down", "letters_move", "lobby", "puzzle", "birds", "waves", "stray"}) {
            clips.push_back(AudioClip::Load(std::string(TILVARO_TEST_DATA) + "/tone.ogg"));
            clips.back()->SetName(name);
        }
        sound->soundTypes = {Entry("click", 0), Entry("fall_down", 1), Entry("letters_move", 2)};
        sound->backgroundMainSceneMusic = Entry("lobby", 3);
        sound->backgroundMatch2Music = Entry("puzzle", 4);
        sound->ambientMusic = {Entry("birds", 5)};
        AudioDevice::TakeStarted();
    }
    SoundType Entry(const char* name, size_t clip) {
        SoundType entry;
        entry.Name = name;
        // The entry only borrows the clip; the clips vector owns it.
        entry.clip = clips[clip].get();
        return entry;
    }
    AudioClip* Clip(size_t i) { return clips[i].get(); }
    void Run(double seconds) {
        // The small slack absorbs rounding: ten steps of 0.01 can add up to just under 0.1, which
        // would otherwise run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) runtime.Frame(0.01);
    }

    Runtime runtime;
    SoundBase* sound = nullptr;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(SoundBaseTest, OneShotsPlayTableSoundsAndReportStrangers) {
    // An empty name is skipped silently, unlike an unknown clip, which is logged.
    sound->PlayOneShot("");
    EXPECT_TRUE(Log::Errors().empty());
    sound->PlayOneShot("click");
    sound->PlayOneShot(Clip(1), 0);
    sound->PlayOneShot(Clip(7), 0);  // not in the table: logged, played at full volume
    // A null clip neither starts nor logs anything, so the lists below hold three starts and one
    // error.
    sound->PlayOneShot(nullptr, 0);
    EXPECT_EQ(AudioDevice::TakeStarted(), (Names{"click", "fall_down", "stray"}));
    EXPECT_EQ(Log::Errors(), Names{"Sound: Wrong audioClip stray"});

    EXPECT_EQ(sound->FindFirstName(Clip(2)), "letters_move");
    EXPECT_EQ(sound->FindFirstName(Clip(7)), "");
    EXPECT_EQ(Log::Errors().back(), "None Sound");
}

TEST_F(SoundBaseTest, TheGuardLetsAClipStartOncePerTwoTenthsOfGameTime) {
    // Calls at 0, 0.03 and 0.06 s: the first one starts the clip and the guard swallows the other
    // two.
    for (int i = 0; i < 3; ++i) {
        sound->PlayLimitSound("fall_down");
        Run(0.03);
    }
    sound->PlayLimitSound(Clip(2));  // 0.09 s after the first: another clip is not held back
    EXPECT_EQ(AudioDevice::TakeStarted(), (Names{"fall_down", "letters_move"}));
    Run(0.12);  // 0.21 s after the first, 0.12 s after the second
    // At 0.21 s this clip is past its 0.2 s guard, while letters_move, at 0.12 s, is still held.
    sound->PlayLimitSound("fall_down");
    sound->PlayLimitSound("letters_move");
    EXPECT_EQ(AudioDevice::TakeStarted(), Names{"fall_down"});
    Run(0.1);
    sound->PlayLimitSound("letters_move");
    EXPECT_EQ(AudioDevice::TakeStarted(), Names{"letters_move"});

    // At time scale 100 the guard is over after 0.002 s of real time.
    Time::SetTimeScale(100);
    Run(0.2);
    sound->PlayLimitSound("click");
    // 0.003 s at scale 100 is 0.3 s of game time, more than the 0.2 s the guard lasts.
    runtime.Frame(0.003);
    EXPECT_FALSE(sound->IsGuarded(Clip(0)));
}

TEST_F(SoundBaseTest, MusicGoesOnWhenAskedAgainAndStartsAgainAfterAStop) {
    sound->PlayMainSceneMusic();
    EXPECT_EQ(AudioDevice::TakeStarted(), (Names{"lobby", "birds"}));
    Run(0.1);
    // Both tracks are still playing, so asking again must not restart them.
    sound->PlayMainSceneMusic();
    EXPECT_TRUE(AudioDevice::TakeStarted().empty());

    sound->StopMainSceneMusic();
    EXPECT_FALSE(sound->audioSourceMusic->IsPlaying());
    EXPECT_EQ(sound->audioSourceAmbient->clip, Clip(5));  // the clip stays set
    // Since the stopped sources keep their clips, a matching clip does not prove that the music is
    // playing; a player that compared clips alone would stay silent here.
    sound->PlayMainSceneMusic();
    EXPECT_EQ(AudioDevice::TakeStarted(), (Names{"lobby", "birds"}));

    sound->PlayMatch2Music();
    sound->PlayMatch2Music();
    EXPECT_EQ(AudioDevice::TakeStarted(), Names{"puzzle"});
    // Puzzle music has no ambience, and the ambient clip is cleared, not just stopped.
    EXPECT_EQ(sound->audioSourceAmbient->clip, nullptr);
    sound->StopMatch2Music();
    sound->PlayMatch2Music();
    EXPECT_EQ(AudioDevice::TakeStarted(), Names{"puzzle"});
    sound->PlayMainSceneMusic();
    EXPECT_EQ(AudioDevice::TakeStarted(), (Names{"lobby", "birds"}));
}

TEST_F(SoundBaseTest, TheSwitchesSetTheThreeMixerLevels) {
    // Three different levels, so that a value sent to the wrong mixer parameter shows up.
    sound->soundVolume = -2;
    sound->musicVolume = -6;
    sound->ambientVolume = -14;
    struct Record {
        bool SoundState, MusicState;
        float sound, music, ambient;
    };
    // Off means -80. The ambience follows the sound switch, not the music switch: with sound off
    // it drops to -80 while music stays at -6, and with music off it keeps -14.
    for (Record r : {Record{true, true, -2, -6, -14}, Record{false, true, -80, -6, -80},
                     Record{true, false, -2, -80, -14}, Record{false, false, -80, -80, -80}}) {
        sound->UpdateSettings(r);
        float db[3];
        AudioMixer::Main().GetFloat("soundVolume", db[0]);
        AudioMixer::Main().GetFloat("musicVolume", db[1]);
        AudioMixer::Main().GetFloat(SoundBase::kAmbientParameter, db[2]);
        EXPECT_EQ(db[0], r.sound) << r.SoundState << r.MusicState;
        EXPECT_EQ(db[1], r.music) << r.SoundState << r.MusicState;
        EXPECT_EQ(db[2], r.ambient) << r.SoundState << r.MusicState;
    }
    // The music's mute stage sits under its switch: muted, the music is silent whatever the switch says.
    sound->ApplySwitches(true, true);
    sound->MuteMusic(true);
    // Read at the group the music source plays into, because both switches are on and only the
    // mute can bring it to 0.
    EXPECT_EQ(sound->audioSourceMusic->OutputGroup()->Gain(), 0.0f);
    sound->MuteMusic(false);
    EXPECT_GT(sound->audioSourceMusic->OutputGroup()->Gain(), 0.0f);
}

// The player made in SetUp came first and holds Instance; the later one gives way by removing its
// whole entity.
TEST_F(SoundBaseTest, TheFirstPlayerStaysAndALaterOneGoes) {
    Entity* second = runtime.CreateEntity("SoundBase");
    second->AddComponent<SoundBase>();
    Ref<Entity> secondRef(second);  // the memory goes at the frame's end; a Ref reads it safely after
    runtime.Frame(0.01);
    EXPECT_EQ(SoundBase::Instance.Get(), sound);
    EXPECT_FALSE(secondRef);
}

}  // namespace
