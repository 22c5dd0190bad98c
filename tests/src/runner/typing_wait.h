// How long a story stage leaves a player with nothing to type, measured in a headless run: a
// wait runs from the frame the last open word went (finished, or its enemy gone) to the frame
// the next one shows. A word counts while its panel is drawn and a player could type it
// (word_closed: not finished, switched off or on an actor that takes no hits). Title cards (the stage's, the trio's and
// the 180-frame banner a boss names itself with), the stage's clear tally and anything outside
// a story stage's play (the continue screen, the ending) are no waits: they close the wait they
// cut into, and the next starts after them. A banner drawn from a boss's own counter leaves
// the shared banner frame still, and so counts as waiting: the measure errs toward long.
//
//     game_runner::typing_wait_watch waits;
//     r.watch("wait", [&] { return s64(waits.update(r.frame())); });
//     game_runner::play_typing_shown_words(r, waits, [] { return g_area == 5; }, 6000);
//     EXPECT_LE(waits.longest().frames, 8 * 60u) << waits.describe(waits.longest());
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "boss45.h"
#include "boss45_trio_typing.h"
#include "game_runner.h"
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

// A stretch of frames with nothing to type, and where it lay.
struct typing_wait {
    u32 frames = 0;            // its length
    u32 first_frame = 0;       // the runner's frame it began in
    u32 stage = 0;
    u32 area = 0;              // where it began
    s32 section = 0;
    u32 end_area = 0;          // where its last frame was
    s32 end_section = 0;
    bool closed = false;       // ended by a word (not by a card, a tally or the run's end)
    f32 seconds() const { return f32(frames) / 60.0f; }
};

// The frames that are not the stage's play: what a player watches rather than waits through.
// `banner_moved`: the shared banner stepped this frame.
inline bool typing_wait_excluded(bool banner_moved) {
    if (g_scene != scene_stage_play || g_stage > last_story_stage) return true;
    if ((g_stage_flags & title_card_scenery_hidden) || banner_moved) return true;
    return find_live_task(tally_task_update) || find_live_task(boss45_title_card_update);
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
        if (typing_wait_excluded(banner_moved)) {
            end_wait(false);
            return 0;
        }
        if (!shown_.empty()) {
            end_wait(true);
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
        if (current_.frames > longest_.frames) longest_ = current_;
        return current_.frames;
    }

    // Whether the actor's word was on screen in the last frame and open to a key.
    bool word_shown(const actor* a) const {
        const word_target* t = target_of_actor(const_cast<actor*>(a));
        for (const word_target* s : shown_)
            if (s == t) return true;
        return false;
    }

    // The longest wait so far, the one still running included.
    const typing_wait& longest() const { return longest_; }
    // Every wait that ran longer than `noted_frames`, in the order they ended (the running one last).
    std::vector<typing_wait> long_waits(u32 noted_frames) const {
        std::vector<typing_wait> out;
        for (const typing_wait& w : ended_)
            if (w.frames > noted_frames) out.push_back(w);
        if (running_ && current_.frames > noted_frames) out.push_back(current_);
        return out;
    }

    static std::string describe(const typing_wait& w) {
        char text[200];
        std::snprintf(text, sizeof text, "%.1f s with nothing to type from frame %u, stage %u area %u section %d to area %u section %d%s",
                      double(w.seconds()), w.first_frame, w.stage, w.area, w.section, w.end_area, w.end_section,
                      w.closed ? " (a word ended it)" : "");
        return text;
    }

private:
    // The open words whose panels the frame drew (their draw counts moved).
    void note_shown_words() {
        shown_.clear();
        std::map<const word_target*, s32> counts;
        if (g_shot_allowed)
            for (actor* a : g_target_table) {
                if (!a || (a->flags & actor_killed) || word_closed(a)) continue;
                const word_target* t = target_of_actor(a);
                if (!t || t->prompt.text_length == 0) continue;
                counts[t] = t->draw_count;
                const auto seen = draw_counts_.find(t);
                if (seen != draw_counts_.end() && seen->second != t->draw_count) shown_.push_back(t);
            }
        draw_counts_ = std::move(counts);
    }

    void end_wait(bool by_word) {
        if (!running_) return;
        running_ = false;
        current_.closed = by_word;
        if (current_.first_frame == longest_.first_frame) longest_.closed = by_word;
        if (current_.frames > kept_frames) ended_.push_back(current_);
    }

    static constexpr u32 kept_frames = 60;   // shorter waits are a word's grade fading, kept by no one
    bool running_ = false;
    s32 banner_seen_ = g_banner_frame;
    typing_wait current_, longest_;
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
// as soon as its panel shows, a key every other frame; the trio's decoys are left alone (only its
// real word is typed, as a player who reads the caption does). The players' lives are kept up,
// so that a hit does not end the run the wait is measured over. Returns whether `done` held.
template <typename Done>
bool play_typing_shown_words(Runner& r, Done done, u32 frames) {
    const u32 cap = r.frame() + frames;
    while (!done()) {
        if (r.frame() >= cap) return false;
        for (player_record& p : g_players)
            if (p.state == player_state_playing && p.lives < 3) p.lives = 3;
        if (find_live_task(boss45_member_update)) boss45_typing::type_real_word_step(r);
        else type_next_word(r, word_not_shown, 2, 0);
    }
    return true;
}

} // namespace game_runner
