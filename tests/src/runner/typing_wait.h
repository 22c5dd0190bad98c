// How long a story stage leaves a player with nothing to type, measured in a headless run: a
// wait runs from the frame the last open word went (finished, or its enemy gone) to the frame
// the next one shows. A word counts while its panel is drawn and a player could type it
// (word_closed: not finished, switched off or on an actor that takes no hits). Title cards (the
// stage's, the trio's, a boss's cut-scene of cards, the 180-frame banner a boss names itself
// with, and the mounted boss's scripted passing, with the bars in), the stage's clear tally and anything outside a story stage's play (the continue screen,
// the ending) are no waits: they end the wait they cut into, and the next starts after them. A
// banner drawn from a boss's own counter leaves the shared banner frame still, and so counts as
// waiting: the measure errs toward long. The stretch from a stage's last word to its tally (its
// last enemy falling, the bars, the tally's lead-in) is the stage's close, kept apart.
//
//     game_runner::typing_wait_watch waits;
//     r.watch("wait", [&] { return s64(waits.update(r.frame())); });
//     game_runner::play_typing_shown_words(r, [] { return g_area == 5; }, 6000);
//     EXPECT_LE(waits.longest().frames, 8 * 60u) << waits.describe(waits.longest());
//
// or, for a whole stage from where the run stands to its tally:
//
//     game_runner::expect_no_long_wait_to_tally(r, 12000);
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boss45.h"
#include "boss45_trio_typing.h"
#include "cutscene_controller.h"
#include <gtest/gtest.h>

#include "game_runner.h"
#include "mounted_boss.h"
#include "event_script.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_banner.h"
#include "stage_title_card.h"
#include "task_search.h"
#include "tally_screen.h"
#include "word_typing.h"

namespace game_runner {

constexpr u32 last_story_stage = 6;

// What ended a wait.
enum class wait_end : u8 {
    running,   // not ended yet
    word,      // a word showed
    card,      // a title card
    tally,     // the stage's clear tally: the wait was the stage's close, after its last word
    scene,     // the stage's play ended (the continue screen, another stage, the ending)
};

// A stretch of frames with nothing to type, and where it lay.
struct typing_wait {
    u32 frames = 0;            // its length
    u32 first_frame = 0;       // the runner's frame it began in
    u32 stage = 0;
    u32 area = 0;              // where it began
    s32 section = 0;
    u32 end_area = 0;          // where its last frame was
    s32 end_section = 0;
    wait_end end = wait_end::running;
    f32 seconds() const { return f32(frames) / 60.0f; }
};

// A boss's cut-scene showing its cards or its banner (not while it waits for its flag).
inline bool cutscene_cards_show() {
    actor* task = find_live_task(hud_cutscene_run);
    const cutscene_work* w = task ? hud_cutscene_work(&task->task) : nullptr;
    return w && w->state >= cutscene_state_cards && w->state <= cutscene_state_banner;
}

// Why a frame is not the stage's play, what a player watches rather than waits through (running
// when it is play). `banner_moved`: the shared banner stepped this frame.
inline wait_end typing_wait_excluded(bool banner_moved) {
    if (g_scene != scene_stage_play || g_stage > last_story_stage) return wait_end::scene;
    if (find_live_task(tally_task_update)) return wait_end::tally;
    if ((g_stage_flags & title_card_scenery_hidden) || banner_moved || cutscene_cards_show() ||
        find_live_task(boss45_title_card_update) || find_live_task(mounted_boss_update_intro))
        return wait_end::card;
    return wait_end::running;
}

class typing_wait_watch {
public:
    typing_wait_watch() { current() = this; }
    ~typing_wait_watch() {
        if (current() == this) current() = nullptr;
    }
    typing_wait_watch(const typing_wait_watch&) = delete;
    typing_wait_watch& operator=(const typing_wait_watch&) = delete;

    // The watch the typist's filter reads (the one made last).
    static typing_wait_watch*& current() {
        static typing_wait_watch* watch = nullptr;
        return watch;
    }

    // Once a frame, after the frame ran (a Runner watch); returns the frames of the wait now
    // running, 0 when a word shows or the frame is not play.
    u32 update(u32 frame) {
        const bool banner_moved = g_banner_frame != banner_seen_ && g_banner_frame <= banner_frames;
        banner_seen_ = g_banner_frame;
        note_shown_words();
        const wait_end excluded = typing_wait_excluded(banner_moved);
        if (excluded != wait_end::running || !shown_.empty()) {
            end_wait(excluded != wait_end::running ? excluded : wait_end::word);
            return 0;
        }
        if (!running_) {
            running_ = true;
            current_ = typing_wait{};
            current_.first_frame = frame;
            current_.stage = g_stage;
            current_.area = g_area;
            current_.section = g_script_section;
        }
        ++current_.frames;
        current_.end_area = g_area;
        current_.end_section = g_script_section;
        return current_.frames;
    }

    // Whether the actor's word was on screen in the last frame and open to a key.
    bool word_shown(const actor* a) const {
        const word_target* t = target_of_actor(const_cast<actor*>(a));
        for (const word_target* s : shown_)
            if (s == t) return true;
        return false;
    }

    // Every wait that ran longer than `noted_frames`, in the order they ended (the running one last).
    std::vector<typing_wait> long_waits(u32 noted_frames) const {
        std::vector<typing_wait> out;
        for (const typing_wait& w : ended_)
            if (w.frames > noted_frames) out.push_back(w);
        if (running_ && current_.frames > noted_frames) out.push_back(current_);
        return out;
    }
    // The longest wait of the stage's play, the one still running included: the stage's close
    // (the wait its tally ended) is left out, the tally's lead-in after the stage's last word.
    typing_wait longest() const {
        typing_wait best;
        for (const typing_wait& w : long_waits(0))
            if (w.end != wait_end::tally && w.frames > best.frames) best = w;
        return best;
    }
    // The stage's close, if the tally has come.
    typing_wait close() const {
        for (const typing_wait& w : ended_)
            if (w.end == wait_end::tally) return w;
        return {};
    }

    static std::string describe(const typing_wait& w) {
        static const char* const ends[] = { "", " (a word ended it)", " (a title card ended it)", " (the tally ended it)",
                                            " (the stage's play ended)" };
        char text[220];
        std::snprintf(text, sizeof text, "%.1f s with nothing to type from frame %u, stage %u area %u section %d to area %u section %d%s",
                      double(w.seconds()), w.first_frame, w.stage, w.area, w.section, w.end_area, w.end_section,
                      ends[u32(w.end)]);
        return text;
    }

private:
    // The open words whose panels the frame drew (their draw counts moved).
    void note_shown_words() {
        shown_.clear();
        std::map<const word_target*, s32> counts;
        if (g_shot_allowed)
            for (actor* a : g_target_table) {
                if (!a || out_of_play(a) || word_closed(a)) continue;
                const word_target* t = target_of_actor(a);
                if (!t || t->prompt.text_length == 0) continue;
                counts[t] = t->draw_count;
                const auto seen = draw_counts_.find(t);
                if (seen != draw_counts_.end() && seen->second != t->draw_count) shown_.push_back(t);
            }
        draw_counts_ = std::move(counts);
    }

    void end_wait(wait_end why) {
        if (!running_) return;
        running_ = false;
        current_.end = why;
        if (current_.frames > kept_frames) ended_.push_back(current_);
    }

    static constexpr u32 kept_frames = 60;   // shorter waits are a word's grade fading, kept by no one
    bool running_ = false;
    s32 banner_seen_ = g_banner_frame;
    typing_wait current_;
    std::vector<typing_wait> ended_;
    std::map<const word_target*, s32> draw_counts_;
    std::vector<const word_target*> shown_;
};

// A word a player cannot type or does not see: the typist below leaves it alone.
inline bool word_not_shown(const actor* a) {
    const typing_wait_watch* watch = typing_wait_watch::current();
    return word_closed(a) || !watch || !watch->word_shown(a);
}

// Plays on as a quick player does until `done` holds or `frames` have passed: each word is typed
// as soon as its panel shows, a key every other frame (but the words of actors `leave` names,
// such as a route sign the run means to pass by); the trio's decoys are left alone (only its real
// word is typed, as a player who reads the caption does). The players' lives are kept up, so
// that a hit does not end the run the wait is measured over. Returns whether `done` held.
template <typename Done>
bool play_typing_shown_words(Runner& r, Done done, u32 frames, actor_filter leave = no_actor) {
    static actor_filter left;
    left = leave;
    const actor_filter skip = [](const actor* a) { return word_not_shown(a) || left(a); };
    const u32 cap = r.frame() + frames;
    while (!done()) {
        if (r.frame() >= cap) return false;
        for (player_record& p : g_players)
            if (p.state == player_state_playing && p.lives < 3) p.lives = 3;
        if (find_live_task(boss45_member_update)) boss45_typing::type_real_word_step(r);
        else type_next_word(r, skip, 2, 0);
    }
    return true;
}

// About eight seconds: the most a story stage may leave a player with nothing to type.
constexpr u32 typing_wait_most_frames = 8 * 60;

// Plays the story stage the run stands in as above until its tally comes (true), the stage's play
// ends otherwise, or `frames` pass.
inline bool play_to_tally(Runner& r, u32 frames, actor_filter leave = no_actor) {
    const u32 stage = g_stage;
    play_typing_shown_words(
        r, [stage] { return find_live_task(tally_task_update) || g_stage != stage || g_scene != scene_stage_play; }, frames,
        leave);
    return find_live_task(tally_task_update) != nullptr;
}

// Every wait over five seconds, for a failure's message.
inline std::string long_waits_text(const typing_wait_watch& w) {
    std::string out;
    for (const typing_wait& t : w.long_waits(5 * 60)) out += "  " + typing_wait_watch::describe(t) + "\n";
    return out;
}

// Plays the story stage the run stands in to its tally as above (`each` is called once a frame)
// and checks that it comes and that no wait of the stage's play runs past about eight seconds;
// a failure names the longest and every wait over five seconds, with where each lay.
inline void expect_no_long_wait_to_tally(Runner& r, u32 frames, actor_filter leave = no_actor,
                                         std::function<void()> each = {}) {
    // Owned by the runner's watch, which outlives this call.
    const auto waits = std::make_shared<typing_wait_watch>();
    r.watch("wait", [waits, each, &r] {
        if (each) each();
        return s64(waits->update(r.frame()));
    });
    ASSERT_TRUE(play_to_tally(r, frames, leave)) << "no tally; stage " << g_stage << " area " << g_area << "\n"
                                                 << long_waits_text(*waits);
    EXPECT_LE(waits->longest().frames, typing_wait_most_frames) << typing_wait_watch::describe(waits->longest()) << "\n"
                                                              << long_waits_text(*waits);
}

} // namespace game_runner
