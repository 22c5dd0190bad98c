// The game run headless, without a test framework: the real game update, natively, over the
// data pack the build writes, fed by a key script with frame numbers. Draws go to the render
// recorder (or to a table of the caller's), the stand-ins' calls and the game's wqTrace lines
// are kept per frame, and each frame leaves a record of the scene, its state, the stage and
// area and whatever counters the caller watches. Two runs with the same seed and the same
// script give the same records. The tests use it as game_runner::Runner (game_runner.h), which
// turns what goes wrong into test failures; benchmarks use it as it is.
//
// One session at a time: it owns the kernel's memory system, the archives and the game's
// globals for its lifetime. The game sets some things up once per process (its lights, the
// camera's first view, the glyph slots' cycle), so a second run in one program starts where
// the first left them.
//
// Frame numbers count the session's frames from 0 (the first frame after start); a key placed
// at frame F is read by that frame's input step.
//
// The members' bodies are in game_session.cpp, built once (wq_game_session) for every program
// that includes this header.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "../../../tools/fixtures/memory_files.h"
#include "../framework/render_recorder.h"
#include "app_shell.h"
#include "archive_loader.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "kernel_internal.h"
#include "keyboard_input.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "player_clone.h"
#include "render_calls.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_layer.h"
#include "stage_play.h"
#include "stage_select.h"
#include "stage_services.h"
#include "task_tree.h"
#include "texture_table.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace game_runner {

// DirectInput scan codes of the keys the menus use.
constexpr u32 scan_escape = 0x01, scan_enter = 0x1C, scan_space = 0x39, scan_pause = 0xC5;
constexpr u32 scan_right = 0xCD, scan_left = 0xCB;

// The scan code that types a character (lower case, digits, '-' and the like), as the game's
// own key tables read it; 0 for a character no unshifted key gives.
inline u32 scan_of_char(char c) {
    for (u32 scan = 1; scan < 256; ++scan) {
        const u8 code = key_code_from_scan(scan);
        if (code && key_to_ascii(code, 0) == u8(c)) return scan;
    }
    return 0;
}

struct key_event {
    u32 frame;
    u32 scan;
    bool down;
};

// What one frame left behind.
struct frame_record {
    u32 frame = 0;
    u32 scene = 0;
    u32 scene_state = 0;
    u32 stage = 0;
    u32 area = 0;
    s32 section = 0;
    std::vector<s64> counters;         // the watched counters, in the order they were added
    u64 draws = 0;                     // digest of the renderer's calls and vertices this frame (0 unless digested)
    u64 calls = 0;                     // digest of the stand-ins' calls this frame
    std::vector<std::string> lines;    // the game's trace lines of this frame
};

inline u64 digest(u64 h, const void* data, size_t size) { return render_recorder::digest_bytes(h, data, size); }
constexpr u64 digest_start = 0xCBF29CE484222325ull;

// How a session reports what went wrong (the test runner turns it into a test failure).
using failure_fn = void (*)(const std::string& what);
inline void print_failure(const std::string& what) { std::fprintf(stderr, "game session: %s\n", what.c_str()); }

// What a session runs with. With `calls` null the renderer draws to the render recorder and the
// stand-ins' calls are kept, for a test to read; with a table of its own (a benchmark's) the
// renderer draws to it and the stand-ins' calls go nowhere, so that nothing the harness keeps
// is measured with the game.
struct session_options {
    std::string game_folder;            // where the data pack's archives lie
    const render_calls* calls = nullptr;
};

class Session;
inline Session* g_active = nullptr;

class Session {
public:
    explicit Session(failure_fn fail = print_failure) : fail_(fail) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { stop(); }

    // Starts the game as the shell does: the pack's archives open, the generator seeded, the
    // game's start-up, and the splash as the current scene. False (reported) when the pack
    // cannot be read. The calendar clock, which the game seeds the generator with
    // again at each stage start, reads `seed` seconds at frame 0 and goes on a second every
    // 60 frames: the seed and the key script decide the whole run.
    bool start(u32 seed, const session_options& options);

    // Ends the game as the shell does and gives everything back; the runner can start again.
    void stop();

    // ---- The key script.
    void key(u32 frame, u32 scan, bool down);
    // Down at `frame`, up `hold` frames later.
    void press(u32 frame, u32 scan, u32 hold = 1);
    // Types the text from `frame` on, one key every `every` frames (each held for one frame).
    // Returns the frame after the last key's release; reports a character no key gives.
    u32 type(const std::string& text, u32 frame, u32 every = 3);
    void key_script(const std::vector<key_event>& events);

    // ---- Watched counters, recorded in every frame's record from now on.
    void watch(const std::string& name, std::function<s64()> value);
    // Every frame's record from now on holds a digest of what the renderer was asked to draw,
    // every call and vertex (the frame record's `draws`, a column of trace_text). Off unless a
    // test compares what two runs drew: digesting every vertex was a large share of a run.
    void digest_draws();

    // A run that meets a "has no script" or stage placeholder line fails; a test of that guard
    // itself, which takes a script out of the loaded tables on purpose, says so first.
    void allow_missing_script() { missing_script_allowed_ = true; }

    // ---- Running.
    // One frame as the shell runs it: the resource queue's share, the game update, the present
    // step, the sound layer. The loader thread's job is waited for before each resource step,
    // so that what loads in which frame does not hang on the thread's timing.
    void step();
    // The same frame without its record: its trace lines and the stand-ins' calls are dropped.
    // A benchmark times this.
    void step_unrecorded();
    void run(u32 frames);
    // Runs until the condition holds after a frame, at most `cap` frames: true when it held.
    bool run_until(const std::function<bool()>& done, u32 cap);
    // Runs until a trace line containing `part` appears (in a frame run from now on).
    bool run_until_line(const std::string& part, u32 cap, std::string* line = nullptr);

    // ---- The way in, as a player takes it.
    // From the start to the mode select, past the splash.
    bool boot_to_mode_select(u32 cap = 600);
    // Enter on the mode select's first entry (the story, player 0): true once the stage plays.
    bool enter_story_stage(u32 cap = 120);

    // The stage select at the head of a story run's stage 0: Enter on the question's Yes once it
    // takes the confirm, then Enter on the ring's front stage; true once the select has ended
    // and the stage goes on.
    bool pass_stage_select(u32 cap = 600);
    static bool question_waits();
    static bool ring_waits();
    // The story from the mode select into stage 0's play, past the select.
    bool enter_story_play() { return enter_story_stage() && pass_stage_select(); }
    // The story from the mode select into story stage n through the select at its head: the
    // question answered, stages 1 to n opened, the ring turned to n and chosen; true once the
    // select has ended with stage n to play. With an area, the stage starts at that area and
    // the call returns once play is there.
    bool enter_story_at_stage(u32 n, s32 area = -1, u32 cap = 600);

    // ---- What happened.
    u32 frame() const { return frame_; }
    const std::vector<frame_record>& records() const { return records_; }
    // The stand-ins' calls and the renderer's calls of the last frame run.
    const std::vector<std::pair<std::string, std::vector<f64>>>& last_calls() const { return last_calls_; }
    const std::vector<std::string>& last_draws() const { return last_draws_.lines(); }
    u32 count_last_calls(const std::string& name) const;
    // Every trace line so far that contains `part`.
    std::vector<std::string> lines_with(const std::string& part) const;
    // The whole trace as text: a line per frame, then the frame's trace lines.
    std::string trace_text() const;
    // The game's trace lines of the frames recorded from record `from` on, each ended by a new
    // line; `from` moves on past the last record. For a typist that reads the trace as it comes
    // (building the whole trace text every frame made a long run's time grow with its square).
    std::string lines_since(size_t& from) const;

private:
    void fail(const std::string& what) const { fail_(what); }

    void run_frame();

    bool load_pack(const std::filesystem::path& folder);

    void record_frame();

    static u32 clock() { return g_active ? g_active->seed_ + g_active->frame_ / 60 : 0; }

    static void trace_sink(const char* text);
    static void call_sink(const char* name, const f64* args, u32 count);
    // A trace line of the stage placeholder or of a place without a script is reported, once a run.
    void check_line(const std::string& line);
    // A drawn picture that no group of the pack holds, or whose group is not loaded past a
    // scene's first frame, is reported, once a run.
    void check_picture(s32 picture);
    // The keyboard: a frame's events are handed over once, at its first read.
    static s32 script_read(key_input_record* out, u32* count);
    static s32 script_acquire() { return 0; }
    static inline const key_source script_source = { script_read, script_acquire };

    static inline u32 runs_ = 0;
    failure_fn fail_;
    bool started_ = false;
    bool own_calls_ = false;
    bool memory_up_ = false;
    bool game_up_ = false;
    bool delivered_ = false;
    bool digest_draws_ = false;
    u32 frame_ = 0;
    u32 seed_ = 0;
    std::filesystem::path save_folder_;
    std::unique_ptr<render_recorder::Install> recorder_;
    std::map<u32, std::vector<key_input_record>> script_;
    std::vector<std::string> watch_names_;
    std::vector<std::function<s64()>> watches_;
    std::vector<frame_record> records_;
    std::string pending_;
    std::vector<std::pair<std::string, std::vector<f64>>> frame_calls_, last_calls_;
    render_recorder::CallLog last_draws_;
    std::set<s32> pictures_refused_;
    bool missing_script_allowed_ = false;
    bool missing_script_seen_ = false;
    u32 frame_scene_ = ~0u;  // the scene the last frame began in
    u32 scene_frames_ = 0;   // frames that scene has run before this one
};

} // namespace game_runner
