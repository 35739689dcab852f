#pragma once
// Scores: every ABC score under scores/ becomes an Ogg sound named by its path under scores/ without extension. The
// pipeline: abc2midi, fluidsynth with the General MIDI sound font to WAV, sox to trim the silence and level the
// loudness to one target with a ceiling below full scale, then oggenc. A score that renders silent or clips is
// rejected. Music meant to loop (a `%%loop` line in the score, or any score in a folder named "music") is cut to
// whole bars, with the tail after the last bar mixed back into its start, so that it loops without a gap.
#include "Yaml.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct ScoreSource {
    std::string name;  // "clickUI", "music/lobby"
    std::filesystem::path abc;
    std::string display;
};

struct ScoreResult {
    Json sounds = Json::array();  // index items
    int encoded = 0;              // scores that were not in the cache
};

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double kTargetRmsDb = -18;
constexpr double kCeilingDb = -1;

std::vector<ScoreSource> FindScores(const std::filesystem::path& scoresDir, const std::string& displayPrefix);
ScoreResult BuildScores(const std::vector<ScoreSource>& scores, const std::filesystem::path& cacheDir,
                        const std::filesystem::path& outDir, int jobs, std::vector<std::string>& errors);

// The end of the last note and the length of one bar, in seconds, of a MIDI file and its ABC meter.
struct ScoreTiming {
    double lastNoteEnd = 0;
    double secondsPerQuarter = 0.5;
};
bool ReadMidiTiming(const std::string& midiBytes, ScoreTiming& timing);

}  // namespace content
