// The ten-typist mode's controller (object type 0x72) up to its match: the roster's cards, the
// chosen typist's name and profile, and the hand-over to the typist engine's roster slot.
#include <algorithm>

#include "actor_record.h"
#include "clone_typist.h"
#include "player_clone.h"
#include "sound_cues.h"
#include "sprites.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "typist_roster.h"
#include "user_data.h"
#include "versus_carousel.h"
#include "versus_pictures.h"
#include "versus_screen.h"

namespace {

constexpr u32 screen_groups[] = { vs_typist_picture_group, 429, 430, 434 };
constexpr u32 slot_count = typist_slot_count;

// Opponents by slot: model, model group, extra model.
struct slot_opponent {
    u32 model, group;
    s32 extra;
};
// Indexed by roster slot, so the order must follow the roster's rows. Slots 4 and 5 share model 58
// and differ only in the extra id; slot 9 repeats slot 0's entry.
constexpr slot_opponent slot_opponents[slot_count] = {
    { 32, 171, 7101 }, { 60, 199, 7106 }, { 52, 191, 7448 }, { 59, 198, 7445 }, { 58, 197, 7484 },
    { 58, 197, 7145 }, { 63, 202, 7450 }, { 63, 202, 43 },   { 59, 198, 44 },   { 32, 171, 7101 },
};

// This and last_computer outlive the controller: the slot where the next visit opens, and the
// computer's player index from the last match, passed on when the next controller is created.
s32 remembered = 0;
s32 last_computer = 1;

// Only the setting 1 means kana keys. The 1 or 0 equals typist_input_kana or typist_input_romaji
// and goes to typist_roster_build as it is.
u32 kana_keys() { return g_user_data[user_data_input_method] == 1 ? 1 : 0; }

// A slot plays when its roster row gives it a speed.
u32 slot_open(s32 slot) { return slot >= 0 && slot < s32(slot_count) && g_typist_params[slot][typist_speed_low] != 0; }

u32 card_picture(s32 slot) {
    // An entry outside the ten slots gives 0, which vs_carousel_draw takes as no picture.
    if (slot < 0 || slot >= s32(slot_count)) return 0;
    return vs_typist_cards[slot];
}

u32 typist_carousel_draw(versus_work& w) {
    // Must come before the locked pictures: it moves the slide and the alpha for this frame, and
    // the positions read below have to be the ones the cards were just drawn at.
    const u32 rest = vs_carousel_draw(w, card_picture);
    // The locked picture over each card whose typist cannot play.
    for (s32 k = vs_card_first; k <= vs_card_last; ++k)
        if (!slot_open(vs_carousel_entry(w, k)))
            sprite_draw_alpha(vs_pic_empty_card, vs_carousel_card_x(w, k) + 42.0f, 130.0f, 198.0f, 1.0f, 1.0f,
                              vs_carousel_card_alpha(w, k), 0);
    // The name waits for the carousel to rest, so it does not stand over a card still sliding in.
    if (rest && w.selection >= 0 && w.selection < s32(slot_count))
        sprite_draw(vs_typist_names[w.selection], 260.0f, 74.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    return rest;
}

void typist_details_draw(actor&, versus_work& w) {
    vs_details_frame();
    if (w.screen_frames < vs_screen_frames_details) {
        vs_host_words_draw(vs_pic_typist_intro);
        return;
    }
    // Wrapping keeps the table index in 0..9: -1 would read slot 9, and 10 slot 0.
    const s32 slot = vs_wrap(w.selection, s32(slot_count));
    const u16 profile = kana_keys() ? vs_typist_profiles_kana[slot] : vs_typist_profiles_romaji[slot];
    sprite_draw(profile, 64.0f, 306.0f, 3.0f, 1.0f, 1.0f, 0, 0);
}

u32 can_confirm(const versus_work& w) { return slot_open(w.selection); }
void remember(const versus_work& w) { remembered = w.selection; }

void typist_mode_setup(task_header* task);
void typist_select_update(task_header* task);
void typist_match_start(task_header* task);

const versus_screen_def screen = {
    vs_pic_menu_tile0, vs_pic_typist_title, nullptr, 0.0f, screen_groups, u32(std::size(screen_groups)),
    typist_carousel_draw, typist_details_draw,
    can_confirm, nullptr, remember, typist_match_start,
};

void typist_mode_setup(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    // The roster comes first because can_confirm and the locked pictures read the speeds it fills
    // in. Building it at each setup also picks up a changed input method.
    typist_roster_build(kana_keys());
    clone_typist_slot* slots = clone_ai_slots();
    if (slots) clone_build_opponent(&slots[9]);
    vs_screen_load(screen_groups, u32(std::size(screen_groups)), 1);
    w->alpha = 1.0f;
    w->shown_count = s32(slot_count);
    // Equal values keep vs_carousel_slide from taking the opening selection for a change and
    // starting a slide.
    w->selection = w->previous_selection = vs_wrap(remembered, s32(slot_count));
    sound_play_cue(vs_cue_music);
    a.task.update = typist_select_update;
}

void typist_select_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    vs_select_step(a, *w, screen);
}

void typist_opponent_ids_set(versus_work& w) {
    const slot_opponent& o = slot_opponents[vs_wrap(w.selection, s32(slot_count))];
    vs_opponent_ids_set(w, o.model, o.group, o.extra);
}

void typist_match_start(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    last_computer = vs_match_begin(a, *w);
    w->slot = vs_wrap(w->selection, s32(slot_count));
    // The computer spells as its typist does.
    if (!kana_keys()) typing_spelling_prefs_load(g_typing_contexts[1].spelling_prefs, typing_spelling_preset(u32(w->slot)));
    typist_opponent_ids_set(*w);
    // Handed over last, once the slot and the opponent ids are set; with kana keys no spelling
    // preset is loaded.
    vs_match_hand_over(a, clone_match_update_slot);
}

} // namespace

void typist_mode_create(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    vs_controller_create(a, typist_mode_setup, last_computer, 0);
}
