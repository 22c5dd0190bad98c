// The headless session's work, compiled once into a library that every headless run and the
// frame benchmarks link: the header keeps the class and its small accessors only, so the many
// test programs that include it do not each compile the session again.
#include "game_session.h"

#include "menu_mode_select.h"
#include "picture_groups.h"

namespace game_runner {

// A false return can leave a half-built session behind. stop() takes that down, using started_,
// memory_up_ and game_up_ to see how far the start came.
bool Session::start(u32 seed, const session_options& options) {
    if (g_active) {
        fail("one runner at a time");
        return false;
    }
    // Both are set before the first step that can fail, as stop() does nothing unless started_ is
    // true. A session refused above has not touched the running one.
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
    // From here on stop() has to release what lives in the kernel's memory. Before this point it
    // skips that whole block.
    memory_up_ = true;
    if (!load_pack(options.game_folder)) return false;

    // A forked child inherits the run count, so the process id is what keeps its folder apart from
    // its parent's and its siblings'.
    save_folder_ = std::filesystem::temp_directory_path() /
                   ("wqrunner-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
    std::filesystem::create_directories(save_folder_);
    save_set_folder((save_folder_.string() + "/").c_str());

    // With the caller's own render calls neither the recorder nor the call hook is installed.
    // frame_calls_ then stays empty, each record's calls digest stays at digest_start, and no
    // picture is checked.
    if (options.calls) {
        render_set_calls(options.calls);
        own_calls_ = true;
    } else {
        recorder_ = std::make_unique<render_recorder::Install>();
        render_recorder::g.keep_primitives = false;
        render_recorder::g.digest_primitives = digest_draws_;   // only when a test asks for the draws' digest
        g_standin_call_hook = &Session::call_sink;
    }

    seed_ = seed;
    pictures_refused_.clear();
    missing_script_seen_ = false;
    // Differs from the scene the first frame finds, so run_frame() counts that frame as the
    // scene's first.
    frame_scene_ = ~0u;
    scene_frames_ = 0;
    kernelSetClockForTest(&Session::clock);
    wqMathInitialize();
    wqRandomize(seed);
    hab_open_archives();
    // Opening gives no result here, so each handle is looked at. The archives come from the
    // in-memory files that load_pack() added under /data/.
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
    // As in a new process, no picture group is loaded yet: the start-up loads its permanent
    // groups again rather than take them for loaded after the last run released their textures.
    picture_groups_reset_for_test();
    // And the mode select's drum stands on its first entry: an earlier run's last entry (VS Boss,
    // say) would take the next run's first Enter.
    g_mode_select_last_code = 0;
    game_init();
    game_up_ = true;
    clone_clear_buffers();
    save_request_load();   // from the run's own save folder, empty at first
    pending_.clear();   // start-up's own trace lines belong to no frame
    return true;
}

// Takes down a full or a partial start, and a second call returns at once. The order matters: the
// game ends first, then what it loaded, then the archives and the memory system, and only after
// those the hooks beneath them.
void Session::stop() {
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
    // The archives' bytes are dropped only here, after hab_close_archives() has finished with
    // them.
    wqfix::MemoryFiles::instance().clear();
    wqSetTraceProc(nullptr);
    // The error code overload keeps a folder that cannot be removed from throwing out of the
    // cleanup. The path is empty when the start failed before naming one.
    std::error_code ignored;
    if (!save_folder_.empty()) std::filesystem::remove_all(save_folder_, ignored);
    save_folder_.clear();
    if (g_active == this) g_active = nullptr;
}

// frame_ is the number of the frame that runs next, so a key there is still in time: with frame_
// at 50, frame 50 is taken and 49 fails. Events of one frame are delivered in the order they were
// added.
void Session::key(u32 frame, u32 scan, bool down) {
    if (frame < frame_) {
        fail("a key at frame " + std::to_string(frame) + ", which has run already (now " + std::to_string(frame_) + ")");
        return;
    }
    script_[frame].push_back({ scan, down ? 0x80u : 0x00u, frame, 0 });
}

void Session::press(u32 frame, u32 scan, u32 hold) {
    key(frame, scan, true);
    key(frame + hold, scan, false);
}

// Returns the frame after the last key's slot, so calls can be chained: "ab" at frame 10 with
// every = 4 presses at 10 and 14 and returns 18. A character without a key fails the run but uses
// up no frames.
u32 Session::type(const std::string& text, u32 frame, u32 every) {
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

void Session::key_script(const std::vector<key_event>& events) {
    for (const key_event& e : events) key(e.frame, e.scan, e.down);
}

void Session::watch(const std::string& name, std::function<s64()> value) {
    watch_names_.push_back(name);
    watches_.push_back(std::move(value));
}

// frame_ moves on last, because both the key script and the record use the number of the frame
// being run.
void Session::step() {
    run_frame();
    record_frame();
    ++frame_;
}

void Session::step_unrecorded() {
    run_frame();
    // What the frame traced and called is dropped, or the next recorded frame would claim it. Its
    // lines also never reach check_line(), and records_ has a gap, so an index into it is no
    // longer a frame number.
    pending_.clear();
    frame_calls_.clear();
    ++frame_;
}

void Session::run(u32 frames) {
    for (u32 i = 0; i < frames; ++i) step();
}

// A frame runs before the first question, so a condition that already holds still costs one frame.
// False means that cap frames have gone by.
bool Session::run_until(const std::function<bool()>& done, u32 cap) {
    for (u32 i = 0; i < cap; ++i) {
        step();
        if (done()) return true;
    }
    return false;
}

bool Session::run_until_line(const std::string& part, u32 cap, std::string* line) {
    return run_until(
        [&] {
            // Only the lines of the frame just run are searched, so a line traced before the call
            // is not found. *line is left alone when nothing matches.
            for (const std::string& l : records_.back().lines)
                if (l.find(part) != std::string::npos) {
                    if (line) *line = l;
                    return true;
                }
            return false;
        },
        cap);
}

bool Session::boot_to_mode_select(u32 cap) {
    return run_until([] { return g_scene == scene_mode_select; }, cap);
}

// Call it on the mode select with the drum on its first entry, where start() puts it.
bool Session::enter_story_stage(u32 cap) {
    run(2);
    press(frame_, scan_enter);
    return run_until([] { return g_scene == scene_stage_play && g_scene_state == stage_state_running; }, cap);
}

// Enter answers the question, and a second Enter takes the stage the ring stands on. Each of the
// three waits has the full cap, so up to three times cap frames can run.
bool Session::pass_stage_select(u32 cap) {
    if (!run_until([] { return question_waits(); }, cap)) return false;
    press(frame_, scan_enter);
    if (!run_until([] { return ring_waits(); }, cap)) return false;
    press(frame_, scan_enter);
    return run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_enemy_count == 0; }, cap);
}

bool Session::question_waits() {
    return !g_select.question_done && g_select.answer == 1 && g_select.timer == select_timer_hold;
}

// The ring takes part only after the question is done. A rotation and delay of 0 mean it is not in
// the middle of a turn, so a key pressed now meets it at rest.
bool Session::ring_waits() {
    return g_select.question_done && g_select.ring_active && g_select.choice == -1 && g_select.rotation == 0 &&
           g_select.delay == 0 && g_select.timer == select_timer_hold;
}

bool Session::enter_story_at_stage(u32 n, s32 area, u32 cap) {
    // The range test comes first, so a stage number out of range returns before any frame has run.
    if (n >= select_stage_count || !enter_story_stage() || !run_until([] { return question_waits(); }, cap))
        return false;
    press(frame_, scan_enter);
    if (!run_until([] { return ring_waits(); }, cap)) return false;
    // Opened before the ring is turned: n = 2 opens stages 1 and 2, and n = 0 changes nothing.
    for (u32 s = 1; s <= n; ++s) g_stage_states[s] = select_stage_open;
    // One press of Right per turn until g_stage is n. After select_stage_count turns without
    // meeting it the search gives up rather than circle for ever.
    for (u32 turns = 0; g_stage != n; ++turns) {
        if (turns == select_stage_count) return false;
        press(frame_, scan_right);
        // This frame reads the key, so the wait below does not take the rest before the turn for
        // the rest after it.
        run(1);
        if (!run_until([] { return ring_waits(); }, 120)) return false;
    }
    // A negative area leaves the game's own choice of area. Otherwise the target is written before
    // Enter, and the wait below is for that stage and area, with twice the cap.
    if (area >= 0) {
        g_next_stage = n;
        g_next_area = u16(area);
    }
    press(frame_, scan_enter);
    if (area >= 0) return run_until([n, area] { return g_stage == n && g_area == u32(area); }, 2 * cap);
    return run_until([] { return g_select.choice == -1 && !g_select.ring_active; }, cap) && g_stage == n;
}

u32 Session::count_last_calls(const std::string& name) const {
    u32 n = 0;
    for (const auto& c : last_calls_) n += c.first == name ? 1 : 0;
    return n;
}

std::vector<std::string> Session::lines_with(const std::string& part) const {
    std::vector<std::string> out;
    for (const frame_record& r : records_)
        for (const std::string& l : r.lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

std::string Session::trace_text() const {
    std::string out;
    for (const frame_record& r : records_) {
        char head[160];
        std::snprintf(head, sizeof head, "%u scene %u/%u stage %u area %u section %d", r.frame, r.scene, r.scene_state,
                      r.stage, r.area, r.section);
        out += head;
        if (digest_draws_) {
            std::snprintf(head, sizeof head, " draws %016llx", static_cast<unsigned long long>(r.draws));
            out += head;
        }
        std::snprintf(head, sizeof head, " calls %016llx", static_cast<unsigned long long>(r.calls));
        out += head;
        // Names and counters pair up by index. A watch added in mid-run is missing from earlier
        // records, so the shorter of the two lists ends the loop.
        for (size_t i = 0; i < r.counters.size() && i < watch_names_.size(); ++i)
            out += " " + watch_names_[i] + " " + std::to_string(r.counters[i]);
        out += "\n";
        for (const std::string& l : r.lines) out += "  | " + l + "\n";
    }
    return out;
}

// Moves from up to the end of the records, so the next call with the same variable gives only
// newer lines: with three records, 0 becomes 3.
std::string Session::lines_since(size_t& from) const {
    std::string out;
    for (; from < records_.size(); ++from)
        for (const std::string& l : records_[from].lines) out += l + "\n";
    return out;
}

void Session::run_frame() {
    // Lets script_read() hand out this frame's keys, once.
    delivered_ = false;
    for (u32 i = 0; i < res_queue_steps_per_frame; ++i) {
        // Waiting for the loader before each queue step keeps its speed out of the trace: a load
        // finishes in the same frame on each run.
        hab_job_wait();
        if (!res_queue_step()) break;
    }
    // A scene's first frame may draw before the groups it asks for are in: the check below
    // waits for its second.
    scene_frames_ = g_scene == frame_scene_ ? scene_frames_ + 1 : 0;
    // Taken before the update, so a scene set during frame 10 has count 0 in frame 11 and 1 in
    // frame 12, where check_picture() begins to ask for loaded groups.
    frame_scene_ = g_scene;
    game_update();
    frame_present();
    sound_update();
}

bool Session::load_pack(const std::filesystem::path& folder) {
    for (u32 i = 0; i < archive_count; ++i) {
        const std::filesystem::path file = folder / hab_archive_name(i);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            fail(file.string() + " is missing: build the data_pack target");
            return false;
        }
        // Read whole (a stream iterator's byte at a time was a share of a short run's time).
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // A failed tellg() gives -1. The buffer is then empty and the test below reports the file.
        std::vector<std::uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
            fail(file.string() + " could not be read");
            return false;
        }
        wqfix::MemoryFiles::instance().add(std::string("/data/") + hab_archive_name(i), std::move(bytes));
    }
    return true;
}

void Session::record_frame() {
    frame_record r;
    r.frame = frame_;
    r.scene = g_scene;
    r.scene_state = g_scene_state;
    r.stage = g_stage;
    r.area = g_area;
    r.section = g_script_section;
    for (const auto& w : watches_) r.counters.push_back(w());
    // The draws must be digested before the recorder's list is cleared further down.
    if (digest_draws_) r.draws = render_recorder::g.calls.digest(render_recorder::g.primitive_digest);
    u64 c = digest_start;
    for (const auto& call : frame_calls_) {
        // The extra byte is the name's closing zero, which marks where it ends: "ab" then "c"
        // without arguments differs from "a" then "bc".
        c = digest(c, call.first.data(), call.first.size() + 1);
        // The arguments go in as raw bytes, so a difference in the last bit of one number changes
        // the digest.
        c = digest(c, call.second.data(), call.second.size() * sizeof(f64));
    }
    r.calls = c;
    // A line still open at the frame's end is kept whole for the frame it ends in.
    while (true) {
        // The trace arrives in pieces of any length: "a\nb" gives the line "a" now, and "b" waits
        // for its line end.
        const size_t end = pending_.find('\n');
        if (end == std::string::npos) break;
        r.lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
        check_line(r.lines.back());
    }
    // The frame's calls become the last frame's by swapping, without a copy. The older list that
    // comes back is cleared for the next frame.
    last_draws_.swap(render_recorder::g.calls);
    render_recorder::g.calls.clear();
    render_recorder::g.primitive_digest = digest_start;
    last_calls_.swap(frame_calls_);
    frame_calls_.clear();
    records_.push_back(std::move(r));
}

// Works before or after start(): start() copies the flag into the recorder it installs, and a
// recorder already there is switched on here.
void Session::digest_draws() {
    digest_draws_ = true;
    if (recorder_) render_recorder::g.digest_primitives = true;
}

void Session::trace_sink(const char* text) {
    if (g_active && text) g_active->pending_ += text;
}

void Session::call_sink(const char* name, const f64* args, u32 count) {
    if (!g_active) return;
    g_active->frame_calls_.push_back({ name, std::vector<f64>(args, args + count) });
    // For these two calls the first argument is the picture id. The count is tested first so that
    // args[0] exists.
    if (count > 0 && (std::strcmp(name, "sprite_draw_params") == 0 || std::strcmp(name, "sprite_draw_uv") == 0))
        g_active->check_picture(s32(args[0]));
}

void Session::check_line(const std::string& line) {
    // Every entry a player reaches leads to a script: a run that lands where none is, on the
    // stage placeholder or on a chapter, stage or section without one, fails, once a run.
    if (missing_script_allowed_ || missing_script_seen_) return;
    if (line.find("has no script") == std::string::npos && line.find("stage placeholder") == std::string::npos) return;
    missing_script_seen_ = true;
    fail("the run met a place without a script (scene " + std::to_string(g_scene) + "/" + std::to_string(g_scene_state) +
         ", game mode " + std::to_string(g_game_mode) + "): " + line);
}

// Only refused pictures are remembered. One that passed is looked up again at each draw, and can
// still be refused later if its group is no longer loaded. An id without a group is refused even
// in a scene's first frame.
void Session::check_picture(s32 picture) {
    // The game draws such a picture as nothing and says nothing: only here can a run see it.
    if (pictures_refused_.count(picture)) return;
    u32 group = 0;
    std::string why;
    if (!picture_lookup_id(picture, &group, nullptr)) why = "no picture group of the pack holds it";
    else if (picture_group_state(group) != picture_group_loaded && scene_frames_ > 0)
        why = "its group " + std::to_string(group) + " is not loaded";
    if (why.empty()) return;
    pictures_refused_.insert(picture);
    fail("picture " + std::to_string(picture) + " is drawn (scene " + std::to_string(g_scene) + "/" +
         std::to_string(g_scene_state) + ", stage " + std::to_string(g_stage) + " area " + std::to_string(g_area) +
         "), but " + why);
}

// On entry *count is the room in out, on return the number of events written. Further reads in the
// same frame get none, so a key is not seen twice.
s32 Session::script_read(key_input_record* out, u32* count) {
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

} // namespace game_runner
