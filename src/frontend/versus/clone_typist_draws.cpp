// The typist's draws: the random range, the wait before taking a target, the key timing and
// the miss decision. Each picks its range from the parameter block and lets the behaviour
// record override it for the situation at hand.
#include "clone_typist.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_matcher.h"
#include "word_source.h"
#include "wq_math.h"

namespace {

constexpr f32 frames_per_minute = 3600.0f;
constexpr f32 slowest_speed = 0.01f;   // keys a minute: a zero speed still gives an interval
constexpr f32 slowdown_speed = 0.8f;
constexpr u32 slowdown_kind_slow = 2;

struct range {
    u32 low;
    u32 high;
};

u32 draw() { return u32(wqRand(0, 32767)) & 0xFFFF; }

bool valid(const clone_typist_behaviour& b, u32 bit) { return (b.valid & bit) != 0; }
bool stage4_fight_marked() { return g_stage == 4 && g_event_value != 0 && clone_ai_find_stage4_mark() >= 0; }

// The next character to type is one of the weak keys (the string ends at its first 0 or its
// 256th byte; the end of the word is no character).
bool next_is_weak(const clone_typist_behaviour& b, const typing_prompt& prompt) {
    if (prompt.typed_length >= prompt.text_length || prompt.typed_length >= typing_text_capacity) return false;
    const char next = prompt.text[prompt.typed_length];
    if (next == 0) return false;
    for (u32 i = 0; i < sizeof b.weak_keys && b.weak_keys[i]; ++i)
        if (b.weak_keys[i] == next) return true;
    return false;
}

bool slowed(const clone_typist_behaviour& b) { return valid(b, typist_valid_slowdown) && b.slowdown_kind == slowdown_kind_slow; }

range speed_range(const clone_typist_slot& slot, const typing_prompt& prompt) {
    const u16* p = slot.params;
    const clone_typist_behaviour& b = *slot.behaviour;
    range r = { p[typist_speed_low], p[typist_speed_high] };
    if (valid(b, typist_valid_category) && clone_ai_category4()) {
        r = { b.category_speed_low, b.category_speed_high };
    } else if (valid(b, typist_valid_stage4) && stage4_fight_marked()) {
        r = { b.stage4_speed_low, b.stage4_speed_high };
    } else if (valid(b, typist_valid_speed_b) && prompt.typed_length >= b.speed_b.from_position) {
        r = { b.speed_b.low, b.speed_b.high };
    } else if (valid(b, typist_valid_speed_a) && prompt.typed_length >= b.speed_a.from_position) {
        r = { b.speed_a.low, b.speed_a.high };
    }
    if (valid(b, typist_valid_weak_keys) && next_is_weak(b, prompt)) {
        // A penalty above the speed stops at 0 rather than wrapping to a huge speed.
        r.low = r.low > b.weak_speed_penalty ? r.low - b.weak_speed_penalty : 0;
        r.high = r.high > b.weak_speed_penalty ? r.high - b.weak_speed_penalty : 0;
    }
    if (slowed(b)) r = { u32(f32(r.low) * slowdown_speed), u32(f32(r.high) * slowdown_speed) };
    return r;
}

range accuracy_range(const clone_typist_slot& slot, const typing_prompt& prompt) {
    const u16* p = slot.params;
    const clone_typist_behaviour& b = *slot.behaviour;
    range r = { p[typist_accuracy_low], p[typist_accuracy_high] };
    if (valid(b, typist_valid_stage4) && stage4_fight_marked()) {
        r = { b.stage4_accuracy_low, b.stage4_accuracy_high };
    } else if (valid(b, typist_valid_category) && clone_ai_category4()) {
        r = { b.category_accuracy_low, b.category_accuracy_high };
    } else if (valid(b, typist_valid_weak_keys) && next_is_weak(b, prompt)) {
        r = { b.weak_accuracy_low, b.weak_accuracy_high };
    }
    if (slowed(b)) r = { u16(r.low * 10000), u16(r.high * 10000) };
    return r;
}

bool usable(const clone_typist_slot& slot) { return slot.params && slot.behaviour; }

} // namespace

u32 clone_ai_category4() { return g_word_category == 4 ? 1 : 0; }

u32 clone_ai_random_range(u32 low, u32 high) {
    // An empty or inverted range gives its low end without a draw.
    if (high <= low) return low;
    return low + draw() % (high - low);
}

u32 clone_ai_pick_wait(clone_typist_slot& slot, u32 kind) {
    if (!slot.params) return 0;
    const u16* p = slot.params;
    if (kind == typist_wait_duel) return clone_ai_random_range(p[typist_duel_low], p[typist_duel_high]);
    if (clone_ai_find_overdue_word(p[typist_reaction_high]) < 0)
        return clone_ai_random_range(p[typist_reaction_low], p[typist_reaction_high]);
    // A word has waited long: the scripted spots have reactions of their own, else the
    // overdue range, which defaults to half the normal one.
    const bool spot_a = (g_stage == 4 && g_area == 0 && g_script_section > 4) ||
                        (g_stage == 5 && g_area == 3 && g_script_section == 3);
    if (p[typist_area_a_low] != 0 && spot_a)
        return clone_ai_random_range(p[typist_area_a_low], p[typist_area_a_high]);
    if (p[typist_area_b_low] != 0 && g_stage == 3 && g_area == 1 && g_script_section == 2)
        return clone_ai_random_range(p[typist_area_b_low], p[typist_area_b_high]);
    const u32 low = p[typist_overdue_low] ? p[typist_overdue_low] : p[typist_reaction_low] / 2u;
    const u32 high = p[typist_overdue_high] ? p[typist_overdue_high] : p[typist_reaction_high] / 2u;
    return clone_ai_random_range(low, high);
}

u32 clone_ai_wait_elapsed(clone_typist_slot& slot, u32 frames, u32 kind) {
    if (slot.wait == 0) slot.wait = clone_ai_pick_wait(slot, kind);
    if (frames < slot.wait) return 0;
    slot.wait = 0;
    return 1;
}

u32 clone_ai_key_due(clone_typist_slot& slot, u32 frame, const typing_prompt& prompt) {
    if (!usable(slot)) return 0;
    if (slot.key_interval == 0) {
        const range r = speed_range(slot, prompt);
        f32 speed = f32(clone_ai_random_range(r.low, r.high));
        if (speed < slowest_speed) speed = slowest_speed;
        slot.key_interval = frames_per_minute / speed + slot.carry;
    }
    // The phase follows the frame counter, not the time of the last key.
    if (slot.key_interval > 1.0f && frame % u32(slot.key_interval) != 0) return 0;
    slot.carry = slot.key_interval - f32(u32(slot.key_interval));
    slot.key_interval = 0;
    return 1;
}

u32 clone_ai_key_misses(clone_typist_slot& slot, const typing_prompt& prompt) {
    if (!usable(slot)) return 0;
    const range r = accuracy_range(slot, prompt);
    // An inclusive draw; an inverted range gives its low end.
    const u32 accuracy = r.high <= r.low ? r.low : r.low + draw() % (r.high - r.low + 1);
    const s32 chance = 10000 - s32(accuracy);
    return chance > s32(draw() % 10000) ? 1 : 0;
}
