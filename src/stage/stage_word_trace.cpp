#include "stage_word_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "framework_services.h"
#include "panel_model_content.h"
#include "panel_layout.h"
#include "player_records.h"
#include "prop_record.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

constexpr u32 settle_frames = 20;   // frames a panel must hold still before it is traced
constexpr f32 still_pixels = 0.25f;

struct word_watch {
    word_target* target = nullptr;   // compared, and read only once found among the live targets
    u32 word_serial = 0;             // words seen
    bool panel_traced = false;
    bool graded = false;
    bool closed = false;             // its carrier shows it but takes no keys yet
    bool emptied = false;            // taken back unfinished (a strike landed): the next word is new
    f32 last_rect[4] = {};
    u32 still_frames = 0;
    u16 keys = 0;
    u16 correct_keys = 0;
    const u16* reading = nullptr;    // the word its line named (its spelling may change as it is typed)
};
word_watch watch;
// The carrier whose word is the one that hits, where a fight shows others beside it that do
// not (the trio's decoys): the watch names it alone.
const actor* preferred = nullptr;

bool in_list(const task_header* first, const word_target* t) {
    for (const task_header* c = first; c; c = c->next)
        if (c == &t->task) return true;
    return false;
}

// The watched target is still a live task: carried by an actor of the table, or finished and
// hanging under the root.
bool still_live(const word_target* t) {
    if (!t) return false;
    for (actor* a : g_target_table)
        if (a && target_of_actor(a) == t) return true;
    const task_header* root = task_get_root();
    return in_list(root->first_pre, t) || in_list(root->first_child, t);
}

// The romaji a target shows now, as a terminated string.
struct romaji_text {
    char text[typing_text_capacity + 1] = {};
};
romaji_text romaji_of(const word_target& t) {
    romaji_text r;
    std::memcpy(r.text, t.prompt.text, std::min<u32>(t.prompt.text_length, typing_text_capacity));
    return r;
}

bool shows_a_word(const word_target* t) { return t && t->prompt.text_length != 0 && !(t->flags & target_flag_finished); }

// Every prop carries the top flag bit, which a live actor never has.
bool carried_by_prop(const actor* a) { return a && (a->flags & prop_flag_prop); }

// The preferred carrier's word while it is in the table (no other word then: the others do not
// hit, even one that player 0's keys have locked), else player 0's locked target, else the first
// table entry whose word shows, an enemy's before a prop's (a crate placed at the start of a
// fight would otherwise hold the watch all along).
word_target* pick() {
    // A preferred carrier that has left the table (ended without taking the preference back) no
    // longer holds the watch.
    for (actor* a : g_target_table)
        if (preferred && a == preferred) return shows_a_word(target_of_actor(a)) ? target_of_actor(a) : nullptr;
    const s32 lock = g_target_player_lock[0];
    if (lock >= 0 && lock < s32(target_table_size) && g_target_table[lock]) {
        word_target* t = target_of_actor(g_target_table[lock]);
        if (shows_a_word(t)) return t;
    }
    for (const bool props : { false, true })
        for (actor* a : g_target_table) {
            word_target* t = a && carried_by_prop(a) == props ? target_of_actor(a) : nullptr;
            if (shows_a_word(t)) return t;
        }
    return nullptr;
}

bool shown_closed(word_target* t) {
    const actor* a = target_actor(t);
    return a && (a->word_class & word_class_not_typeable);
}

void start_watching(word_target* t) {
    watch.target = t;
    ++watch.word_serial;
    watch.panel_traced = watch.graded = watch.emptied = false;
    watch.closed = shown_closed(t);
    watch.still_frames = 0;
    watch.reading = t->prompt.reading;
    // A prop's word (a crate's) is named as such, so that a reader of the trace can tell it from
    // an enemy's.
    wqTrace("stage word %u%s: %s\n", watch.word_serial, carried_by_prop(target_actor(t)) ? " (prop)" : "",
            romaji_of(*t).text);
}

// The panel's frame and its romaji row on the screen, as the layout and the frame drawer place
// them: {left, top, right, bottom}, {first letter's centre x, advance, row's centre y, letter
// height} and the panel's point, in pixels of the 640 x 480 screen.
bool panel_on_screen(const word_target& t, f32 rect[4], f32 letters[4], f32 point[2]) {
    // Where the layout drew it: kept on screen and clear of the HUD.
    hud_placement p;
    if (!panel_drawn_placement(&t, &p)) return false;
    const f32 F = g_focal_scale;
    if (p.z >= 0 || F == 0) return false;
    const f32 w = f32(t.panel_width);
    f32 s = p.scale;
    const f32 wide = 30 + s * (w - 2) * F / -p.z;
    if (wide > 640) s = s * 640 / wide;
    const f32 half = ((w - 2) / 2 + panel_frame_side) * s;
    auto sx = [&](f32 x) { return 320 - F * x / p.z; };
    auto sy = [&](f32 y) { return 240 + F * y / p.z; };
    rect[0] = sx(p.x - half);
    rect[1] = sy(p.y + panel_frame_top * s);
    rect[2] = sx(p.x + half);
    rect[3] = sy(p.y - panel_frame_bottom * s);
    const f32 m = f32(t.prompt.text_length);
    letters[0] = sx(p.x - 0.375f * s * (m - 1));
    letters[1] = sx(p.x + 0.75f * s) - sx(p.x);
    letters[2] = sy(p.y - 1.3f * s);
    letters[3] = sy(0) - sy(7 * panel_letter_cell * s);
    point[0] = sx(p.x);
    point[1] = sy(p.y);
    return true;
}

const grade_result_task* graded_child(const word_target& t) {
    for (task_header* c = t.task.first_child; c; c = c->next) {
        const grade_result_task* g = reinterpret_cast<const grade_result_task*>(c);
        if (c->serial != 0 && g->target == &t && g->speed != 0) return g;
    }
    return nullptr;
}

void trace_panel(const word_target& t) {
    f32 rect[4], letters[4], point[2];
    if (watch.panel_traced || watch.graded || (t.flags & target_flag_finished) || !panel_on_screen(t, rect, letters, point)) return;
    f32 moved = 0;
    for (u32 i = 0; i < 4; ++i) moved = std::fmax(moved, std::fabs(rect[i] - watch.last_rect[i]));
    std::memcpy(watch.last_rect, rect, sizeof rect);
    watch.still_frames = moved < still_pixels ? watch.still_frames + 1 : 0;
    if (watch.still_frames < settle_frames) return;
    watch.panel_traced = true;
    // The romaji as the panel shows it now: the shown spelling follows the player's habits (a
    // final N for NN once typed so), so it may differ from the word's first line.
    wqTrace("stage word %u panel: %d %d %d %d letters: %.1f %.1f %.1f %.1f point: %.1f %.1f text: %s\n", watch.word_serial,
            int(rect[0]), int(rect[1]), int(rect[2]), int(rect[3]), letters[0], letters[1], letters[2], letters[3], point[0],
            point[1], romaji_of(t).text);
}

void trace_keys(word_target* t) {
    const player_record& r = g_players[0];
    if (r.keys == watch.keys && r.correct_keys == watch.correct_keys) return;
    const u32 misses = u32(r.keys - r.correct_keys);
    if (r.correct_keys != watch.correct_keys && t) {
        typing_prompt_build(&t->prompt, &g_typing_contexts[0]);
        wqTrace("stage key typed: %u of %u, %u keys\n", t->prompt.typed_length, t->prompt.text_length, r.keys);
    }
    if (u32(watch.keys - watch.correct_keys) != misses) wqTrace("stage key miss: %u misses, %u keys\n", misses, r.keys);
    watch.keys = r.keys;
    watch.correct_keys = r.correct_keys;
}

void word_trace_update(task_header*) {
    if (!still_live(watch.target)) watch.target = nullptr;
    // A lock on another word moves the watch there, unless the watched word is being finished;
    // a graded target that shows a word again has a new one, and so has one whose word was taken
    // back unfinished (a boss deals its next word to the same target).
    if (watch.target && watch.target->prompt.text_length == 0 && !(watch.target->flags & target_flag_finished))
        watch.emptied = true;
    word_target* next = pick();
    if ((watch.graded || watch.emptied) && shows_a_word(watch.target) && (!preferred || next == watch.target)) start_watching(watch.target);
    else if (next && next != watch.target && (!watch.target || !(watch.target->flags & target_flag_finished) || watch.graded))
        start_watching(next);
    // A carrier that puts another word on its target (a boss changing its word) shows a new
    // word: named again, or a typist keeps at the old one. The reading tells the word; its
    // romaji may change spelling as the first keys are typed.
    if (word_target* w = watch.target; w && !watch.graded && shows_a_word(w) && w->prompt.reading != watch.reading)
        start_watching(w);
    word_target* t = watch.target;
    trace_keys(t);
    if (!t) return;
    // A word shown closed that opens is named again: keys pressed at it while closed were misses.
    const bool closed = shown_closed(t);
    if (watch.closed && !closed && shows_a_word(t) && !watch.graded)
        wqTrace("stage word %u opens: %s\n", watch.word_serial, romaji_of(*t).text);
    watch.closed = closed;
    trace_panel(*t);
    if (!watch.graded && (t->flags & target_flag_finished)) {
        if (const grade_result_task* g = graded_child(*t)) {
            watch.graded = true;
            wqTrace("stage word %u graded: grade %d speed %d score %u\n", watch.word_serial, g->grade, g->speed,
                    g_players[0].score);
        }
    }
}

} // namespace

void stage_word_trace_prefer(const actor* carrier) { preferred = carrier; }

void stage_word_trace_start() {
    watch = word_watch{};
    preferred = nullptr;
    watch.keys = g_players[0].keys;
    watch.correct_keys = g_players[0].correct_keys;
    if (task_header* task = task_create(word_trace_update, sizeof(task_header))) task_clear_work(task);
}
