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
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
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
    u64 draws = 0;                     // digest of the renderer's calls and vertices this frame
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
    bool start(u32 seed, const session_options& options) {
        if (g_active) {
            fail("one runner at a time");
            return false;
        }
        g_active = this;
        started_ = true;
        wqfix::HeapBlocks::outstanding = 0;
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        habSetFileAccess(&wqfix::MemoryFiles::access());
        mountsResetForTest();
        wqSetTraceProc(&Session::trace_sink);
        if (memorySystemStart(0x2000000, 6000) != 0) {
            fail("no system memory");
            return false;
        }
        memory_up_ = true;
        if (!load_pack(options.game_folder)) return false;

        save_folder_ = std::filesystem::temp_directory_path() /
                       ("wqrunner-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
        std::filesystem::create_directories(save_folder_);
        save_set_folder((save_folder_.string() + "/").c_str());

        if (options.calls) {
            render_set_calls(options.calls);
            own_calls_ = true;
        } else {
            recorder_ = std::make_unique<render_recorder::Install>();
            render_recorder::g.keep_primitives = false;   // folded into the frame's digest only
            g_standin_call_hook = &Session::call_sink;
        }

        seed_ = seed;
        kernelSetClockForTest(&Session::clock);
        wqMathInitialize();
        wqRandomize(seed);
        hab_open_archives();
        for (u32 i = 0; i < archive_count; ++i)
            if (!hab_archive_handle(i)) {
                fail(std::string("archive ") + hab_archive_name(i) + " did not open");
                return false;
            }
        stage_constants_init();
        minigame_word_deck_init();
        frame_pacing_start();
        key_init();
        key_set_source(&script_source);
        key_set_keyboard_player(0);
        input_reset_all();
        save_msg_set_state_for_test(0);
        g_app_active = 1;
        game_init();
        game_up_ = true;
        clone_clear_buffers();
        save_request_load();   // from the run's own save folder, empty at first
        pending_.clear();   // start-up's own trace lines belong to no frame
        return true;
    }

    // Ends the game as the shell does and gives everything back; the runner can start again.
    void stop() {
        if (!started_) return;
        started_ = false;
        if (memory_up_) {
            if (game_up_) game_term();   // saves into the run's folder
            game_up_ = false;
            sound_term();
            input_com_release();
            render_release_textures();
            task_free_all();
            task_release_all();
            res_queue_reset();
            model_bank_shutdown();
            tex_release_all();
            hab_close_archives();
            event_tables_reset();
            memorySystemStop();
            memory_up_ = false;
        }
        recorder_.reset();
        if (own_calls_) render_set_calls(nullptr);
        own_calls_ = false;
        g_standin_call_hook = nullptr;
        key_set_source(nullptr);
        habResetForTest();
        mountsResetForTest();
        habSetFileAccess(nullptr);
        kernelSetMemoryHooks(nullptr);
        kernelSetClockForTest(nullptr);
        wqfix::MemoryFiles::instance().clear();
        wqSetTraceProc(nullptr);
        std::error_code ignored;
        if (!save_folder_.empty()) std::filesystem::remove_all(save_folder_, ignored);
        save_folder_.clear();
        if (g_active == this) g_active = nullptr;
    }

    // ---- The key script.
    void key(u32 frame, u32 scan, bool down) {
        if (frame < frame_) {
            fail("a key at frame " + std::to_string(frame) + ", which has run already (now " + std::to_string(frame_) + ")");
            return;
        }
        script_[frame].push_back({ scan, down ? 0x80u : 0x00u, frame, 0 });
    }
    // Down at `frame`, up `hold` frames later.
    void press(u32 frame, u32 scan, u32 hold = 1) {
        key(frame, scan, true);
        key(frame + hold, scan, false);
    }
    // Types the text from `frame` on, one key every `every` frames (each held for one frame).
    // Returns the frame after the last key's release; reports a character no key gives.
    u32 type(const std::string& text, u32 frame, u32 every = 3) {
        if (every < 2) every = 2;   // a key is up again before the next goes down
        for (char c : text) {
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');   // romaji is shown in capitals
            const u32 scan = scan_of_char(c);
            if (!scan) {
                fail(std::string("no key types '") + c + "'");
                continue;
            }
            press(frame, scan);
            frame += every;
        }
        return frame;
    }
    void key_script(const std::vector<key_event>& events) {
        for (const key_event& e : events) key(e.frame, e.scan, e.down);
    }

    // ---- Watched counters, recorded in every frame's record from now on.
    void watch(const std::string& name, std::function<s64()> value) {
        watch_names_.push_back(name);
        watches_.push_back(std::move(value));
    }

    // ---- Running.
    // One frame as the shell runs it: the resource queue's share, the game update, the present
    // step, the sound layer. The loader thread's job is waited for before each resource step,
    // so that what loads in which frame does not hang on the thread's timing.
    void step() {
        run_frame();
        record_frame();
        ++frame_;
    }
    // The same frame without its record: its trace lines and the stand-ins' calls are dropped.
    // A benchmark times this.
    void step_unrecorded() {
        run_frame();
        pending_.clear();
        frame_calls_.clear();
        ++frame_;
    }
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) step();
    }
    // Runs until the condition holds after a frame, at most `cap` frames: true when it held.
    bool run_until(const std::function<bool()>& done, u32 cap) {
        for (u32 i = 0; i < cap; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }
    // Runs until a trace line containing `part` appears (in a frame run from now on).
    bool run_until_line(const std::string& part, u32 cap, std::string* line = nullptr) {
        return run_until(
            [&] {
                for (const std::string& l : records_.back().lines)
                    if (l.find(part) != std::string::npos) {
                        if (line) *line = l;
                        return true;
                    }
                return false;
            },
            cap);
    }

    // ---- The way in, as a player takes it.
    // From the start to the mode select, past the splash.
    bool boot_to_mode_select(u32 cap = 600) {
        return run_until([] { return g_scene == scene_mode_select; }, cap);
    }
    // Enter on the mode select's first entry (the story, player 0): true once the stage plays.
    bool enter_story_stage(u32 cap = 120) {
        run(2);
        press(frame_, scan_enter);
        return run_until([] { return g_scene == scene_stage_play && g_scene_state == stage_state_running; }, cap);
    }

    // The stage select at the head of a story run's stage 0: Enter on the question's Yes once it
    // takes the confirm, then Enter on the ring's front stage; true once the select has ended
    // and the stage goes on.
    bool pass_stage_select(u32 cap = 600) {
        if (!run_until([] { return question_waits(); }, cap)) return false;
        press(frame_, scan_enter);
        if (!run_until([] { return ring_waits(); }, cap)) return false;
        press(frame_, scan_enter);
        return run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_enemy_count == 0; }, cap);
    }
    static bool question_waits() {
        return !g_select.question_done && g_select.answer == 1 && g_select.timer == select_timer_hold;
    }
    static bool ring_waits() {
        return g_select.question_done && g_select.ring_active && g_select.choice == -1 && g_select.rotation == 0 &&
               g_select.delay == 0 && g_select.timer == select_timer_hold;
    }
    // The story from the mode select into stage 0's play, past the select.
    bool enter_story_play() { return enter_story_stage() && pass_stage_select(); }
    // The story from the mode select into story stage n through the select at its head: the
    // question answered, stages 1 to n opened, the ring turned to n and chosen; true once the
    // select has ended with stage n to play. With an area, the stage starts at that area and
    // the call returns once play is there.
    bool enter_story_at_stage(u32 n, s32 area = -1, u32 cap = 600) {
        if (n >= select_stage_count || !enter_story_stage() || !run_until([] { return question_waits(); }, cap))
            return false;
        press(frame_, scan_enter);
        if (!run_until([] { return ring_waits(); }, cap)) return false;
        for (u32 s = 1; s <= n; ++s) g_stage_states[s] = select_stage_open;
        for (u32 turns = 0; g_stage != n; ++turns) {
            if (turns == select_stage_count) return false;
            press(frame_, scan_right);
            run(1);
            if (!run_until([] { return ring_waits(); }, 120)) return false;
        }
        if (area >= 0) {
            g_next_stage = n;
            g_next_area = u16(area);
        }
        press(frame_, scan_enter);
        if (area >= 0) return run_until([n, area] { return g_stage == n && g_area == u32(area); }, 2 * cap);
        return run_until([] { return g_select.choice == -1 && !g_select.ring_active; }, cap) && g_stage == n;
    }

    // ---- What happened.
    u32 frame() const { return frame_; }
    const std::vector<frame_record>& records() const { return records_; }
    // The stand-ins' calls and the renderer's calls of the last frame run.
    const std::vector<std::pair<std::string, std::vector<f64>>>& last_calls() const { return last_calls_; }
    const std::vector<std::string>& last_draws() const { return last_draws_.lines(); }
    u32 count_last_calls(const std::string& name) const {
        u32 n = 0;
        for (const auto& c : last_calls_) n += c.first == name ? 1 : 0;
        return n;
    }
    // Every trace line so far that contains `part`.
    std::vector<std::string> lines_with(const std::string& part) const {
        std::vector<std::string> out;
        for (const frame_record& r : records_)
            for (const std::string& l : r.lines)
                if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    // The whole trace as text: a line per frame, then the frame's trace lines.
    std::string trace_text() const {
        std::string out;
        for (const frame_record& r : records_) {
            char head[160];
            std::snprintf(head, sizeof head, "%u scene %u/%u stage %u area %u section %d draws %016llx calls %016llx", r.frame,
                          r.scene, r.scene_state, r.stage, r.area, r.section, static_cast<unsigned long long>(r.draws),
                          static_cast<unsigned long long>(r.calls));
            out += head;
            for (size_t i = 0; i < r.counters.size() && i < watch_names_.size(); ++i)
                out += " " + watch_names_[i] + " " + std::to_string(r.counters[i]);
            out += "\n";
            for (const std::string& l : r.lines) out += "  | " + l + "\n";
        }
        return out;
    }

private:
    void fail(const std::string& what) const { fail_(what); }

    void run_frame() {
        delivered_ = false;
        for (u32 i = 0; i < res_queue_steps_per_frame; ++i) {
            hab_job_wait();
            if (!res_queue_step()) break;
        }
        game_update();
        frame_present();
        sound_update();
    }

    bool load_pack(const std::filesystem::path& folder) {
        for (u32 i = 0; i < archive_count; ++i) {
            const std::filesystem::path file = folder / hab_archive_name(i);
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                fail(file.string() + " is missing: build the data_pack target");
                return false;
            }
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            wqfix::MemoryFiles::instance().add(std::string("/data/") + hab_archive_name(i), std::move(bytes));
        }
        return true;
    }

    void record_frame() {
        frame_record r;
        r.frame = frame_;
        r.scene = g_scene;
        r.scene_state = g_scene_state;
        r.stage = g_stage;
        r.area = g_area;
        r.section = g_script_section;
        for (const auto& w : watches_) r.counters.push_back(w());
        r.draws = render_recorder::g.calls.digest(render_recorder::g.primitive_digest);
        u64 c = digest_start;
        for (const auto& call : frame_calls_) {
            c = digest(c, call.first.data(), call.first.size() + 1);
            c = digest(c, call.second.data(), call.second.size() * sizeof(f64));
        }
        r.calls = c;
        // A line still open at the frame's end is kept whole for the frame it ends in.
        while (true) {
            const size_t end = pending_.find('\n');
            if (end == std::string::npos) break;
            r.lines.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
        last_draws_.swap(render_recorder::g.calls);
        render_recorder::g.calls.clear();
        render_recorder::g.primitive_digest = digest_start;
        last_calls_.swap(frame_calls_);
        frame_calls_.clear();
        records_.push_back(std::move(r));
    }

    static u32 clock() { return g_active ? g_active->seed_ + g_active->frame_ / 60 : 0; }

    static void trace_sink(const char* text) {
        if (g_active && text) g_active->pending_ += text;
    }
    static void call_sink(const char* name, const f64* args, u32 count) {
        if (g_active) g_active->frame_calls_.push_back({ name, std::vector<f64>(args, args + count) });
    }
    // The keyboard: a frame's events are handed over once, at its first read.
    static s32 script_read(key_input_record* out, u32* count) {
        u32 n = 0;
        Session* r = g_active;
        if (r && !r->delivered_) {
            r->delivered_ = true;
            const auto found = r->script_.find(r->frame_);
            if (found != r->script_.end())
                for (; n < found->second.size() && n < *count; ++n) out[n] = found->second[n];
        }
        *count = n;
        return 0;
    }
    static s32 script_acquire() { return 0; }
    static inline const key_source script_source = { script_read, script_acquire };

    static inline u32 runs_ = 0;
    failure_fn fail_;
    bool started_ = false;
    bool own_calls_ = false;
    bool memory_up_ = false;
    bool game_up_ = false;
    bool delivered_ = false;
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
};

} // namespace game_runner
