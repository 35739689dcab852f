/*
 * Renders ABC scores to levelled Ogg sounds through abc2midi, fluidsynth, sox and oggenc.
 * FindScores lists the sources; BuildScores hashes each into a key, lets a pool of threads run
 * Render for the keys the cache lacks, and then copies the results out in the order of the list.
 * Render passes each stage to the next as a file in a work folder and returns an error text, empty
 * on success. For a loop it takes the length from the MIDI file through ReadMidiTiming, because
 * the rendered sound also holds the release of the last notes.
 */
#include "ScoreBuilder.h"

#include "BuildSupport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace content {

namespace {

struct Stats {
    // A peak that is never read keeps -1000 and so counts as silent in Render.
    double peakDb = -1000;
    double rmsDb = -1000;
    double flatFactor = 0;
    double length = 0;
};

double ParseDb(const std::string& text) {
    // Pure silence is printed as -inf; -1000 stands in for it as a finite number below every
    // threshold used here.
    if (text.find("inf") != std::string::npos) return -1000;
    return std::strtod(text.c_str(), nullptr);
}

bool ReadStats(const fs::path& wav, Stats& stats, std::string& error) {
    ProcessResult r = Run({"sox", wav.string(), "-n", "stats"});
    if (r.status != 0) {
        error = r.output.substr(0, r.output.find('\n'));
        return false;
    }
    std::istringstream lines(r.output);
    std::string line;
    auto value = [](const std::string& l) {
        // "Pk lev dB      -3.21     -3.40     -3.21": the first number is the overall figure.
        static const std::regex number(R"(\s(-?(inf|[0-9.]+))(\s|$))");
        std::smatch m;
        return std::regex_search(l, m, number) ? m[1].str() : std::string("-inf");
    };
    while (std::getline(lines, line)) {
        if (line.rfind("Pk lev dB", 0) == 0)
            stats.peakDb = ParseDb(value(line));
        else if (line.rfind("RMS lev dB", 0) == 0)
            stats.rmsDb = ParseDb(value(line));
        else if (line.rfind("Flat factor", 0) == 0)
            stats.flatFactor = std::strtod(value(line).c_str(), nullptr);
        else if (line.rfind("Length s", 0) == 0)
            stats.length = std::strtod(value(line).c_str(), nullptr);
    }
    return true;
}

// The meter of an ABC score as the length of a bar in quarter notes (M:4/4 gives 4, M:6/8 gives 3, M:C| gives 4).
double BarInQuarters(const std::string& abc) {
    static const std::regex meter(R"((^|\n)M:\s*([0-9]+)\s*/\s*([0-9]+))");
    std::smatch m;
    // The first M: line with digits counts, and a later change of meter is ignored. M:C, M:C| and
    // a score without a meter fall through to 4.
    if (std::regex_search(abc, m, meter)) return std::stod(m[2].str()) * 4.0 / std::stod(m[3].str());
    return 4;
}

bool IsLoop(const ScoreSource& score, const std::string& abc) {
    if (std::regex_search(abc, std::regex(R"((^|\n)%%loop\s*(\n|$))"))) return true;
    // The slash in front lets "music/theme" match as "level/music/theme" does; "mymusic/theme"
    // does not match.
    std::string path = "/" + score.name;
    return path.find("/music/") != std::string::npos;
}

// Runs one step and keeps the first line of its complaint.
bool Step(const std::vector<std::string>& argv, const std::string& display, std::string& error) {
    ProcessResult r = Run(argv);
    if (r.status == 0) return true;
    std::string line = r.output.substr(0, r.output.find('\n'));
    error = display + ": " + argv[0] + " failed: " + line;
    return false;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", s);
    return text;
}

// Makes the Ogg of one score in `work`; returns an error text or "".
std::string Render(const ScoreSource& score, const std::string& abc, const fs::path& work, const fs::path& ogg) {
    fs::create_directories(work);
    fs::path mid = work / "score.mid", raw = work / "raw.wav", cut = work / "cut.wav", level = work / "level.wav";
    std::string error;
    ProcessResult r = Run({"abc2midi", score.abc.string(), "-o", mid.string()});
    // The exit status is not relied on alone: a missing MIDI file or the word "Error" in the
    // output is a failure too.
    if (r.status != 0 || !fs::exists(mid) || r.output.find("Error") != std::string::npos) {
        std::string line;
        std::istringstream lines(r.output);
        while (std::getline(lines, line) && line.find("Error") == std::string::npos) {
        }
        return score.display + ": not a score abc2midi can read" + (line.empty() ? "" : ": " + line);
    }
    if (!Step(
            {"fluidsynth", "-n", "-i", "-q", "-r", "44100", "-g", "0.5", "-F", raw.string(), kSoundFont, mid.string()},
            score.display, error)) {
        return error;
    }
    Stats rawStats;
    if (!fs::exists(raw) || fs::file_size(raw) <= 44 || !ReadStats(raw, rawStats, error) || rawStats.peakDb < -60) {
        return score.display + ": the score renders silent";
    }
    // A peak near full scale passes by itself. It counts as clipping only with a flat factor above
    // 0, which means that samples run on at the peak level.
    if (rawStats.peakDb > -0.05 && rawStats.flatFactor > 0) return score.display + ": the score clips when rendered";

    // A loop must keep its exact length in bars, so its silence stays. Any other sound is trimmed
    // at both ends: sox cuts silence from the front, so the sound is reversed, cut again and
    // reversed back.
    if (IsLoop(score, abc)) {
        ScoreTiming timing;
        if (!ReadMidiTiming(ReadFile(mid), timing)) return score.display + ": cannot read the rendered MIDI file";
        double bar = BarInQuarters(abc) * timing.secondsPerQuarter;
        // Rounds to whole bars: at 4/4 and 0.5 s per quarter a bar is 2 s, so a last note ending
        // at 15.9 s gives 7.95, hence 8 bars and a loop of 16 s. A note held slightly past the bar
        // line does not add a bar. The minimum of 1 keeps a very short score from getting a loop
        // of no length.
        double bars = std::max(1.0, std::round(timing.lastNoteEnd / bar));
        double loop = bars * bar;
        // The body is made exactly one loop long: with a loop of 16 s, a render of 18 s is cut,
        // and one of 15 s gets 1 s of silence.
        fs::path body = work / "body.wav", tail = work / "tail.wav";
        if (!Step({"sox", raw.string(), body.string(), "trim", "0", Seconds(loop), "pad", "0",
                   Seconds(std::max(0.0, loop - rawStats.length))},
                  score.display, error)) {
            return error;
        }
        if (rawStats.length > loop + 0.001) {
            // The release after the last bar rings on over the start of the next pass.
            if (!Step({"sox", raw.string(), tail.string(), "trim", Seconds(loop)}, score.display, error)) return error;
            // The explicit volumes of 1 stop sox from halving both inputs as it does by default
            // when mixing. The mix lasts as long as its longer input, so it is cut to the loop
            // again.
            if (!Step({"sox", "-m", "-v", "1", body.string(), "-v", "1", tail.string(), cut.string(), "trim", "0",
                       Seconds(loop)},
                      score.display, error)) {
                return error;
            }
        } else {
            fs::copy_file(body, cut, fs::copy_options::overwrite_existing);
        }
    } else if (!Step({"sox", raw.string(), cut.string(), "silence", "1", "0.005", "-60d", "reverse", "silence", "1",
                      "0.005", "-60d", "reverse"},
                     score.display, error)) {
        return error;
    }
    // Measured anew, since mixing in the tail or trimming has changed the levels.
    Stats cutStats;
    if (!ReadStats(cut, cutStats, error) || cutStats.peakDb < -60) return score.display + ": the score renders silent";
    // The smaller step wins: 6 dB short of the RMS target but only 4 dB below the peak ceiling
    // gives a gain of 4 dB. A sound that is too loud gets a negative gain.
    double gain = std::min(kTargetRmsDb - cutStats.rmsDb, kCeilingDb - cutStats.peakDb);
    char gainText[32];
    std::snprintf(gainText, sizeof gainText, "%.3f", gain);
    if (!Step({"sox", cut.string(), level.string(), "gain", gainText}, score.display, error)) return error;
    Stats levelStats;
    if (!ReadStats(level, levelStats, error)) return score.display + ": " + error;
    if (levelStats.peakDb > kCeilingDb + 0.5) return score.display + ": the levelled sound clips";
    // BuildScores takes an existing Ogg as finished, so the encoder writes under another name and
    // only a complete file is renamed into the cache.
    fs::path part = ogg;
    part += ".part";
    if (!Step({"oggenc", "-Q", "-q", "5", "-o", part.string(), level.string()}, score.display, error)) return error;
    fs::rename(part, ogg);
    return {};
}

// Reads a MIDI variable-length number and moves `at` past it. Each byte gives 7 bits, and a set
// high bit means that another follows: 0x81 0x48 is 1 * 128 + 72 = 200.
uint32_t VarLen(const std::string& d, size_t& at) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at < d.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(d[at++]);
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
    }
    return value;
}
// Reads a big-endian number: 07 A1 20 is 500000. The caller must make sure that all the bytes lie
// inside `d`.
uint32_t Big(const std::string& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(d[at + i]);
    return v;
}

}  // namespace

bool ReadMidiTiming(const std::string& d, ScoreTiming& timing) {
    if (d.size() < 14 || d.compare(0, 4, "MThd") != 0) return false;
    uint32_t division = Big(d, 12, 2);
    // A set high bit means SMPTE time, where ticks do not count quarter notes. Zero would end in a
    // division by zero below.
    if (division & 0x8000 || division == 0) return false;
    uint32_t tracks = Big(d, 10, 2);
    // The first track is found by the header's own length field, not by assuming 14 bytes.
    size_t at = 8 + Big(d, 4, 4);
    // Microseconds per quarter note; MIDI's default, 120 quarters a minute, until a tempo event is
    // found.
    uint32_t tempo = 500000;
    bool tempoSeen = false;
    uint64_t lastOff = 0;
    for (uint32_t t = 0; t < tracks && at + 8 <= d.size(); ++t) {
        if (d.compare(at, 4, "MTrk") != 0) return false;
        size_t end = std::min(d.size(), at + 8 + Big(d, at + 4, 4));
        at += 8;
        // Delta times add up from 0 in each track, while lastOff keeps the latest note end over
        // all tracks.
        uint64_t tick = 0;
        uint8_t status = 0;
        while (at < end) {
            tick += VarLen(d, at);
            uint8_t b = static_cast<uint8_t>(d[at]);
            // Running status: a byte without the high bit is already data, so the status before it
            // still holds and `at` stays put.
            if (b & 0x80) {
                status = b;
                ++at;
            }
            if (status == 0xff) {
                uint8_t type = static_cast<uint8_t>(d[at++]);
                uint32_t len = VarLen(d, at);
                // The first tempo event met stands for the whole piece; later ones are skipped by
                // their length like other meta events.
                if (type == 0x51 && len == 3 && !tempoSeen) {
                    tempo = Big(d, at, 3);
                    tempoSeen = true;
                }
                at += len;
            } else if (status == 0xf0 || status == 0xf7) {
                at += VarLen(d, at);
            } else {
                uint8_t kind = status & 0xf0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                int size = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
                if (at + size > end) break;
                // A note-on with velocity 0 is a note-off by another name.
                bool off = kind == 0x80 || (kind == 0x90 && static_cast<uint8_t>(d[at + 1]) == 0);
                if (off) lastOff = std::max(lastOff, tick);
                at += size;
            }
        }
        // The next track starts where this one's length says, wherever the reading stopped.
        at = end;
    }
    timing.secondsPerQuarter = tempo / 1e6;
    // With 480 ticks per quarter and 0.5 s per quarter, a last note-off at tick 15360 is 32
    // quarters in, or 16 s.
    timing.lastNoteEnd = static_cast<double>(lastOff) / division * timing.secondsPerQuarter;
    return true;
}

std::vector<ScoreSource> FindScores(const fs::path& scoresDir, const std::string& displayPrefix) {
    std::vector<ScoreSource> out;
    if (!fs::is_directory(scoresDir)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(scoresDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".abc") continue;
        std::string rel = Relative(entry.path(), scoresDir);
        out.push_back({WithoutExtension(rel), entry.path(), displayPrefix + rel});
    }
    // A fixed order decides which of several identical scores is rendered and keeps messages and
    // sounds steady between runs.
    std::sort(out.begin(), out.end(), [](const ScoreSource& a, const ScoreSource& b) { return a.name < b.name; });
    return out;
}

ScoreResult BuildScores(const std::vector<ScoreSource>& scores, const fs::path& cacheDir, const fs::path& outDir,
                        int jobs, std::vector<std::string>& errors) {
    ScoreResult result;
    // Returns before any tool is asked for its version, so a folder without scores does not need
    // them installed.
    if (scores.empty()) return result;
    fs::create_directories(cacheDir / "scores");
    std::string tools = ToolVersion("abc2midi", "-ver") + ToolVersion("fluidsynth", "--version") +
                        ToolVersion("sox", "--version") + ToolVersion("oggenc", "--version");
    // The sound font enters the key by its size alone, 0 when it is missing.
    std::string font = std::to_string(fs::exists(kSoundFont) ? fs::file_size(kSoundFont) : 0);
    std::vector<std::string> keys(scores.size()), failures(scores.size()), abcs(scores.size());
    for (size_t i = 0; i < scores.size(); ++i) {
        abcs[i] = ReadFile(scores[i].abc);
        // The loop flag is a part of its own because it can come from the folder: the same text
        // under music/ and elsewhere gives two sounds. The steps inside Render are not in the key,
        // so changing them does not renew cached sounds unless a part is added here.
        keys[i] = Hasher()
                      .Add(abcs[i])
                      .Add(IsLoop(scores[i], abcs[i]) ? "loop" : "")
                      .Add(tools)
                      .Add(font)
                      .Add(kTargetRmsDb)
                      .Add(kCeilingDb)
                      .Hex();
    }
    std::vector<size_t> todo;
    std::set<std::string> seen;
    for (size_t i = 0; i < scores.size(); ++i) {
        // One job per key: identical scores would otherwise have two threads writing the same work
        // folder and Ogg.
        if (seen.insert(keys[i]).second) todo.push_back(i);
    }
    std::atomic<size_t> next{0};
    std::atomic<int> encoded{0};
    auto work = [&] {
        // Each thread claims the next index through the atomic counter. No two share a job, so
        // they write to separate elements of failures without a lock.
        for (size_t n; (n = next++) < todo.size();) {
            size_t i = todo[n];
            fs::path ogg = cacheDir / "scores" / (keys[i] + ".ogg");
            if (fs::exists(ogg)) continue;
            fs::path dir = cacheDir / "scores" / (keys[i] + ".work");
            failures[i] = Render(scores[i], abcs[i], dir, ogg);
            std::error_code ec;
            fs::remove_all(dir, ec);
            if (failures[i].empty()) ++encoded;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    result.encoded = encoded;
    std::map<std::string, std::string> failedKeys;
    for (size_t i : todo) {
        if (!failures[i].empty()) failedKeys[keys[i]] = failures[i];
    }
    for (size_t i = 0; i < scores.size(); ++i) {
        if (auto failed = failedKeys.find(keys[i]); failed != failedKeys.end()) {
            errors.push_back(failures[i].empty() ? scores[i].display + ": the same score as one that failed"
                                                 : failures[i]);
            continue;
        }
        std::string file = "audio/" + scores[i].name + ".ogg";
        WriteIfChanged(outDir / file, ReadFile(cacheDir / "scores" / (keys[i] + ".ogg")));
        result.sounds.push_back(Json{{"path", scores[i].name}, {"kind", "AudioClip"}, {"file", file}});
    }
    return result;
}

}  // namespace content
