// Writes the data pack's SOUND folder: `make_sound_pack SOUND_FOLDER STAMP`. Every file that
// the game's effect lists, music table and voice table name (sound_files.h): effects
// synthesised here (sound_effects.h), music rendered from our scores (music_scores.h) by
// FluidSynth with the General MIDI sound font and encoded to WMA by ffmpeg, voices spoken by
// espeak-ng or synthesised. The renders run a few at a time in their own temporary folder.
// The stamp is written last, when every file is there.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midi_writer.h"
#include "music_scores.h"
#include "sound_effects.h"
#include "sound_pack.h"
#include "voice_lines.h"

// Effects are synthesised first on the main thread, then each music track and voice file becomes a
// job that returns an empty string on success or an error text. A small thread pool works through
// the jobs, which share one RenderCache that tells them whether an earlier render can stay. A job
// works on temporary files named after its track or voice number, and puts its result in the sound
// folder as its last step. The old stamp is read and then removed at the start, and a new one is
// written only when no job failed, so a stamp on disk stands for a complete run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace wqcontent;

constexpr const char* sound_font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr std::uint32_t music_rate = 44100;
constexpr float music_tail_seconds = 2.5f;   // the release and reverb past a loop's end

std::mutex print_lock;
void complain(const std::string& text) {
    std::lock_guard<std::mutex> hold(print_lock);
    std::fprintf(stderr, "make_sound_pack: %s\n", text.c_str());
}

// Runs a program with its output discarded (its errors shown); true when it exits with 0.
bool run(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, which outlive the child's start, so nothing is
    // copied. The null at the end is required by posix_spawnp, which also looks the program up in
    // PATH.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a tool that tries to read gets end of file instead
    // of waiting on the terminal. Descriptor 2 is left as inherited, which is how the tool's
    // errors stay visible.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    // Giving up there would report failure while the tool is still writing its output.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit code and counts as failed; the exit code is only
    // meaningful once WIFEXITED holds.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Jobs spread over a few threads; the error texts of those that failed.
std::vector<std::string> runJobs(const std::vector<std::function<std::string()>>& jobs, unsigned threads) {
    // The shared counter hands out job numbers: next++ on an atomic gives each index to exactly
    // one thread, and a thread stops when its number is past the end. A failing job does not stop
    // the others, so the result can hold several errors, in the order they finished.
    std::atomic<std::size_t> next{ 0 };
    std::vector<std::string> errors;
    std::mutex errors_lock;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                std::string error = jobs[i]();
                if (!error.empty()) {
                    std::lock_guard<std::mutex> hold(errors_lock);
                    errors.push_back(std::move(error));
                }
            }
        });
    }
    // The threads use this function's locals and the caller's jobs by reference, so they must be
    // joined before the errors are read or returned.
    for (std::thread& t : pool) t.join();
    return errors;
}

fs::path target(const fs::path& folder, const char* name) { return soundPath(folder, name); }

// The slow files (music through FluidSynth and ffmpeg, speech through espeak-ng) are made again
// only when what goes into them changed: the stamp keeps a key per file, a hash of its inputs,
// and a file whose key is unchanged and which is still in the folder is kept. Bump the version
// when the rendering itself (the tools' arguments, the loop's tail, the finishing) changes.
constexpr std::uint64_t render_version = 1;

// Xors in a byte, then multiplies, so the order of the bytes counts. Passing an earlier result as
// h chains several blocks into one key, as the callers do with their settings and then their text
// or MIDI bytes.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Holds two lists: the old keys, filled by the constructor and only read afterwards, and the new
// keys, which the jobs add to while running. Only the new list therefore needs the lock during the
// run. lines() takes no lock, so call it after the jobs have been joined.
class RenderCache {
public:
    // The keys of the last run, from its stamp.
    explicit RenderCache(const fs::path& stamp) {
        const std::vector<std::uint8_t> bytes = readWhole(stamp);
        const std::string text(bytes.begin(), bytes.end());
        std::size_t at = 0;
        while (at < text.size()) {
            // A last line without a newline makes find return npos; min turns that into the text's
            // size, so the line is still read and the loop then ends.
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            char name[64] = {};
            unsigned long long key = 0;
            // The width 63 leaves room for the terminating zero in name. Lines of another shape,
            // such as the stamp's closing summary, do not give two fields and are skipped.
            if (std::sscanf(line.c_str(), "key %63s %llx", name, &key) == 2) old_.emplace_back(name, key);
        }
    }
    // True when `name` was made from `key` last time and is still there; the key is kept either way.
    bool keep(const fs::path& folder, const char* name, std::uint64_t key) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // The key is recorded before the file is known to be made. That holds because the keys
            // reach the disk only when the whole run has succeeded.
            new_.emplace_back(name, key);
        }
        for (const auto& [n, k] : old_)
            if (n == name && k == key) return fs::exists(target(folder, name));
        return false;
    }
    std::string lines() const {
        std::string out;
        char line[128];
        for (const auto& [n, k] : new_) {
            std::snprintf(line, sizeof line, "key %s %llx\n", n.c_str(), static_cast<unsigned long long>(k));
            out += line;
        }
        return out;
    }

private:
    std::vector<std::pair<std::string, std::uint64_t>> old_, new_;
    std::mutex lock_;
};

// Effects have no cache key and are written anew on each run. The first failure ends the loop and
// its text is returned; count then holds the files written so far.
std::string writeEffects(const fs::path& folder, std::uint32_t& count) {
    for (std::uint32_t category = 0; category < sound_category_count; ++category) {
        for (std::uint32_t index = 0; index < sound_category_file_counts[category]; ++index) {
            char name[sound_name_size];
            if (!sound_effect_name(category, index, name, sizeof name)) return "an effect without a name";
            if (!writeWhole(target(folder, name), wavFile(effectSamples(category, index), 1, sound_effect_rate)))
                return std::string("cannot write ") + name;
            ++count;
        }
    }
    return {};
}

// A wordless murmur: a voice's buzz through two moving formants, in syllables.
std::vector<float> murmur(std::uint32_t seed, float pitch) {
    EffectNoise noise(seed);
    const float rate = static_cast<float>(sound_effect_rate);
    // The seed sets 3 to 7 syllables of 0.16, 0.20 or 0.24 seconds. Seed 7 gives 3 + 2 = 5
    // syllables of 0.20 seconds, one second in all.
    const int syllables = 3 + static_cast<int>(seed % 5);
    const float syllable = 0.16f + 0.04f * static_cast<float>(seed % 3);
    std::vector<float> out(static_cast<std::size_t>(syllable * static_cast<float>(syllables) * rate));
    float phase = 0.0f, b1 = 0.0f, b2 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    std::vector<float> f1(static_cast<std::size_t>(syllables)), f2(static_cast<std::size_t>(syllables));
    for (int s = 0; s < syllables; ++s) {
        f1[static_cast<std::size_t>(s)] = 350.0f + 400.0f * (noise.next() * 0.5f + 0.5f);
        f2[static_cast<std::size_t>(s)] = 900.0f + 1300.0f * (noise.next() * 0.5f + 0.5f);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Rounding can put the last samples just past the final syllable, so the index is held to
        // the last formant pair.
        const auto s = std::min<std::size_t>(static_cast<std::size_t>(t / syllable), f1.size() - 1);
        const float local = (t - syllable * static_cast<float>(s)) / syllable;
        // The pitch sinks by 15 percent from start to end. Adding it up as a phase, wrapped to
        // 0..1, lets it change without a jump in the wave; the phase then becomes a sawtooth from
        // -1 to 1.
        phase += pitch * (1.0f - 0.15f * t / (syllable * static_cast<float>(syllables))) / rate;
        phase -= std::floor(phase);
        const float source = 2.0f * phase - 1.0f;
        // Two resonators (band-pass by a two-pole filter) at the syllable's formants.
        auto resonate = [&](float f, float& y1, float& y2) {
            // r is the radius of the filter's poles: it must stay below 1 or the output grows
            // without end, and nearer to 1 the resonance is narrower. y1 and y2 are the filter's
            // memory, so each formant needs its own pair.
            const float r = 0.97f;
            const float y = source * (1.0f - r) + 2.0f * r * std::cos(6.2831853f * f / rate) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            return y;
        };
        const float v = resonate(f1[s], b1, b2) + 0.6f * resonate(f2[s], c1, c2);
        // The half sine is zero at both ends of a syllable, which hides the sudden change of
        // formants between syllables.
        out[i] = 2.5f * v * std::sin(3.14159265f * local);
    }
    return out;
}

// Peak at 0.8, soft ends.
void finishVoice(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // A silent voice has peak 0 and is left as it is, since scaling it would divide by zero.
    if (peak > 0.0f)
        for (float& v : samples) v *= 0.8f / peak;
    softEnds(samples, 128);
}

// The row decides what is said and the file number decides the name. Speech goes through the cache
// and espeak-ng; cries and murmurs are synthesised again on each run, with a seed made from both
// numbers.
std::string writeVoice(const fs::path& folder, const fs::path& temp, RenderCache& cache, std::uint32_t row,
                       std::uint32_t file, bool second_take) {
    char name[sound_name_size];
    if (!sound_voice_name(file, name, sizeof name)) return "a voice without a name";
    const VoiceLine line = voiceLineOfRow(row);
    const std::uint32_t seed = file * 7919u + row;
    std::vector<float> samples;
    if (line.kind == VoiceKind::speech) {
        // Whatever changes the spoken sound has to be in the key: the version, the take and the
        // text itself. Something left out would let an outdated file be kept.
        const std::uint64_t inputs[] = { render_version, second_take ? 1u : 0u };
        if (cache.keep(folder, name, hashBytes(line.reading.data(), line.reading.size(), hashBytes(inputs, sizeof inputs))))
            return {};
        const fs::path text = temp / ("voice_" + std::to_string(file) + ".txt");
        const fs::path spoken = temp / ("voice_" + std::to_string(file) + ".wav");
        if (!writeWhole(text, std::vector<std::uint8_t>(line.reading.begin(), line.reading.end())))
            return "cannot write a voice's text";
        // The second take (game mode 7's) in a higher voice.
        if (!run({ "espeak-ng", "-v", "ja", "-s", "150", "-p", second_take ? "70" : "40", "-f", text.string(), "-w",
                   spoken.string() }))
            return std::string("espeak-ng could not speak ") + name + " (tools/setup.sh installs it)";
        const PcmSamples pcm = readPcm16(readWhole(spoken));
        fs::remove(text);
        fs::remove(spoken);
        // The samples are later written under the effects' rate without resampling, so a file at
        // another rate would play at the wrong speed and pitch.
        if (pcm.channels != 1 || pcm.rate != sound_effect_rate || pcm.samples.empty())
            return std::string("espeak-ng wrote no mono voice at the effects' rate for ") + name;
        samples = pcm.samples;
    } else if (line.kind == VoiceKind::cry) {
        samples = synthesiseRole(EffectRole::scream, seed);
    } else {
        // The sum belongs to the first take only: it lies from 130 to 189 Hz by the seed, while
        // the second take is fixed at 210.
        samples = murmur(seed, second_take ? 210.0f : 130.0f + static_cast<float>(seed % 60));
    }
    finishVoice(samples);
    if (!writeWhole(target(folder, name), wavFile(samples, 1, sound_effect_rate))) return std::string("cannot write ") + name;
    return {};
}

// A piece that loops: what sounds past the loop's end (the release and the reverb of its last
// notes) is added to its start, as it would ring on into the next time through.
std::vector<float> loopWithTail(const std::vector<float>& rendered, std::size_t length) {
    // length counts single samples, not stereo frames, so for stereo it must be even or the tail's
    // left and right would swap. With 10 samples and a length of 8, samples 8 and 9 are added to 0
    // and 1. A tail longer than the loop is cut at the loop's size.
    std::vector<float> loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(std::min(length, rendered.size())));
    for (std::size_t i = length; i < rendered.size() && i - length < loop.size(); ++i) loop[i - length] += rendered[i];
    return loop;
}

std::string writeMusic(const fs::path& folder, const fs::path& temp, RenderCache& cache, std::uint32_t track) {
    char name[sound_name_size];
    if (!sound_music_name(track, name, sizeof name)) return "a track without a name";
    const MusicPiece& piece = music_pieces[track];
    MidiScore score = scoreOf(piece);
    const double seconds_per_tick = score.micros_per_beat / 1e6 / score.ticks_per_beat;
    // The loop's length has to be taken before the score is lengthened for the tail. At 500000
    // microseconds and 480 ticks a beat, 1920 ticks last 2 seconds, or 88200 frames, and the tail
    // then adds about 2400 ticks.
    const auto loop_frames = static_cast<std::size_t>(std::lround(score.length * seconds_per_tick * music_rate));
    score.length += static_cast<std::uint32_t>(music_tail_seconds / seconds_per_tick);   // room for the tail
    const std::string stem = "bgm_" + std::to_string(track);
    const fs::path midi = temp / (stem + ".mid");
    const fs::path rendered = temp / (stem + ".wav");
    const fs::path looped = temp / (stem + "_loop.wav");
    const fs::path encoded = temp / (stem + ".wma");
    const std::vector<std::uint8_t> midi_bytes = midiFile(score);
    const std::uint64_t inputs[] = { render_version, musicTrackLoops(track) ? 1u : 0u, loop_frames };
    // The MIDI bytes are built even when the file is kept, because they are the key: a changed
    // note or tempo shows up in them. The slow tools start only after this test.
    if (cache.keep(folder, name, hashBytes(midi_bytes.data(), midi_bytes.size(), hashBytes(inputs, sizeof inputs)))) return {};
    if (!writeWhole(midi, midi_bytes)) return "cannot write " + midi.string();
    if (!run({ "fluidsynth", "-q", "-n", "-i", "-g", "1.0", "-r", std::to_string(music_rate), "-F", rendered.string(),
               sound_font, midi.string() }))
        return std::string("fluidsynth could not render ") + name + " (tools/setup.sh installs it)";
    PcmSamples pcm = readPcm16(readWhole(rendered));
    // The size counts both channels, hence the doubling. A render shorter than the loop would come
    // round too early, so it is refused.
    if (pcm.channels != 2 || pcm.rate != music_rate || pcm.samples.size() < loop_frames * 2)
        return std::string("fluidsynth's render of ") + name + " is not the stereo piece asked for";
    std::vector<float> samples;
    if (musicTrackLoops(track)) {
        samples = loopWithTail(pcm.samples, loop_frames * 2);
    } else {
        // A piece that does not loop keeps its tail after the last note.
        samples = pcm.samples;
        softEnds(samples, 2048);
    }
    if (!writeWhole(looped, wavFile(samples, 2, music_rate))) return "cannot write " + looped.string();
    if (!run({ "ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", looped.string(), "-ac", "2", "-c:a", "wmav2",
               "-b:a", "96k", encoded.string() }))
        return std::string("ffmpeg could not encode ") + name + " (tools/setup.sh installs it)";
    const std::vector<std::uint8_t> wma = readWhole(encoded);
    for (const fs::path& p : { midi, rendered, looped, encoded }) fs::remove(p);
    if (wma.empty() || !writeWhole(target(folder, name), wma)) return std::string("cannot write ") + name;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sound_pack SOUND_FOLDER STAMP\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path stamp = argv[2];
    std::error_code error;
    // The cache must read the stamp before the next line removes it. From there on a failed run
    // leaves no stamp behind.
    RenderCache cache(stamp);
    fs::remove(stamp, error);
    if (!fs::exists(sound_font)) {
        complain(std::string("no General MIDI sound font at ") + sound_font + " (tools/setup.sh installs it)");
        return 1;
    }
    std::string temp_name = (fs::temp_directory_path(error) / "wq_sound_XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's in the string, so temp is
    // taken from it only afterwards.
    if (error || !mkdtemp(temp_name.data())) {
        complain("cannot make a temporary folder");
        return 1;
    }
    const fs::path temp = temp_name;

    std::uint32_t effects = 0;
    std::string failed = writeEffects(folder, effects);
    std::vector<std::function<std::string()>> jobs;
    for (std::uint32_t track = 0; track < sound_music_count; ++track)
        jobs.push_back([&, track] { return writeMusic(folder, temp, cache, track); });
    std::uint32_t voices = 0;
    for (std::uint32_t row = 0; row < sound_voice_rows; ++row) {
        const sound_voice_row files = sound_voice_row_of(row);
        if (files.index >= 0) {
            jobs.push_back([&, row, files] { return writeVoice(folder, temp, cache, row, static_cast<std::uint32_t>(files.index), false); });
            ++voices;
        }
        // A negative index means the row has no such file. When both indexes are equal one job is
        // enough; two would write the same file at the same time.
        if (files.index_mode7 >= 0 && files.index_mode7 != files.index) {
            jobs.push_back([&, row, files] { return writeVoice(folder, temp, cache, row, static_cast<std::uint32_t>(files.index_mode7), true); });
            ++voices;
        }
    }
    std::vector<std::string> errors;
    // hardware_concurrency may return 0, so at least one thread is used, and at most three: 0
    // gives 1, 2 gives 2, 16 gives 3.
    if (failed.empty()) errors = runJobs(jobs, std::max(1u, std::min(3u, std::thread::hardware_concurrency())));
    else errors.push_back(failed);
    // Comes before the error check so that the temporary folder is cleared after failed jobs too.
    fs::remove_all(temp, error);
    if (!errors.empty()) {
        for (std::size_t i = 0; i < errors.size() && i < 5; ++i) complain(errors[i]);
        if (errors.size() > 5) complain("and " + std::to_string(errors.size() - 5) + " more");
        return 1;
    }
    const std::string summary = std::to_string(effects) + " effects, " + std::to_string(sound_music_count) +
                                " pieces of music, " + std::to_string(voices) + " voices\n";
    // The keys come first and the summary last; the summary is for people to read and is passed
    // over when the next run reads the stamp.
    const std::string stamp_text = cache.lines() + summary;
    if (!writeWhole(stamp, std::vector<std::uint8_t>(stamp_text.begin(), stamp_text.end()))) {
        complain("cannot write the stamp " + stamp.string());
        return 1;
    }
    std::printf("SOUND: %s", summary.c_str());
    return 0;
}
