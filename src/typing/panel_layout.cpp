// Word panel queue and screen layout.
#include "panel_layout.h"

#include <algorithm>
#include <cmath>

#include "framework_services.h"
#include "game_state.h"
#include "hud_layout.h"
#include "panel_model_content.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_matcher.h"
#include "word_panels.h"
#include "word_target.h"

panel_queue g_panel_queue = {};

namespace {

constexpr f32 separation_range = 100;        // pixels: closer panels push each other apart
constexpr f32 separation_columns = 25;       // pixels per character of horizontal overlap
constexpr s32 separation_wide = 8;           // wider panels are pushed whatever the distance
constexpr u32 arrow_picture = 2358;
constexpr u32 arrow_picture_mode10 = 2070;

enum : u32 {
    panel_flag_dimmed = target_flag_not_typeable,   // drawn dimmed this once
    panel_flag_alternate = target_flag_panel,       // the alternate drawer; also kept out of the separation
    panel_flag_fixed = 0x400,                       // kept out of the separation
    panel_flag_arrow = 0x8000,
};

constexpr f32 hud_clearance = 2;            // pixels kept between a panel and a HUD element

panel_layout_observer layout_observer = nullptr;

// What the last layout drew; the targets are compared, never read.
struct drawn_panels {
    const word_target* targets[panel_queue_size];
    hud_placement placements[panel_queue_size];
    u32 places[panel_queue_size];   // in the drawing order
    u32 count;
    screen_rect rects[panel_queue_size];   // where their frames lie on the screen
    u32 rect_count;
};
drawn_panels last_drawn = {};

// The queued and last drawn targets are task-heap blocks and go with it, whether or not a HUD
// start empties the queue next: left, a new target at a freed one's address would count as
// queued already and show no panel.
void forget_targets() {
    g_panel_queue.count = 0;
    last_drawn.count = 0;
}

bool on_stage_area(u32 stage, u16 area) { return g_stage == stage && g_area == area; }

f32 clamp_between(f32 v, f32 a, f32 b) {
    const f32 lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : v > hi ? hi : v;
}

// The separation's own clamp: x within 270 pixels and y within 150 of the centre.
void clamp_position(word_target& t, f32 k) {
    t.panel_position[0] = clamp_between(t.panel_position[0], panel_screen_half_width * k, -panel_screen_half_width * k);
    t.panel_position[1] = clamp_between(t.panel_position[1], panel_screen_half_height * k, -panel_screen_half_height * k);
}

// Whether the separation pushes `a` away from `b` (when they are close in height): when they
// are near sideways for a's length, or a is wide.
bool separation_pushes(const word_target& a, const word_target& b) {
    const f32 F = g_focal_scale;
    const f32* pa = a.panel_position;
    const f32* pb = b.panel_position;
    if (pa[2] == 0 || pb[2] == 0 || F == 0) return false;
    const f32 across = std::fabs(pa[0] * F / pa[2] - pb[0] * F / pb[2]);
    return across < separation_columns * f32(a.panel_width) || a.panel_width > separation_wide;
}

void separate(word_target& a, word_target& b) {
    const f32 F = g_focal_scale;
    f32* pa = a.panel_position;
    f32* pb = b.panel_position;
    if (pa[2] == 0 || pb[2] == 0 || F == 0) return;
    const f32 ka = pa[2] / F, kb = pb[2] / F;
    clamp_position(a, ka);
    clamp_position(b, kb);
    const f32 sa = pa[1] * F / pa[2], sb = pb[1] * F / pb[2];
    const f32 d = sa - sb;
    if (std::fabs(d) >= separation_range) return;
    const f32 push = sa > sb ? ka : -ka;
    if (on_stage_area(16, 1)) {
        pa[1] += (separation_range - std::fabs(d)) * push / 20;
        return;
    }
    if (separation_pushes(a, b)) pa[1] += (separation_range - std::fabs(d)) * push / 5;
}

// The point a panel is drawn from: half a unit farther for each panel drawn before it, so that a
// nearer panel stays in front of a farther one.
hud_placement placed(const word_target& t, u32 place) {
    return { t.panel_position[0], t.panel_position[1], t.panel_position[2] - 0.5f * f32(place),
             t.one, t.panel_alpha, t.distance_factor, 1.0f, 1.0f };
}

void draw_one(word_target& t, u32 place) {
    hud_placement p = placed(t, place);
    ++t.draw_count;
    render_set_immediate(1);
    render_override_depth_func(2);
    render_override_depth_write(1);
    if (t.flags & panel_flag_dimmed) {
        render_set_tint(0.2f, 0.2f, 0.2f);
        target_draw_panel(&p, &t);
        t.flags &= ~u32(panel_flag_dimmed);
    } else if (t.flags & panel_flag_alternate) {
        render_set_tint(1.0f, 1.0f, 1.0f);
        target_draw_panel_special(&p, &t);
    } else {
        render_set_tint(1.0f, 1.0f, 1.0f);
        target_draw_panel(&p, &t);
    }
    light_restore_scene_tint();
    const f32 x = t.panel_position[0], y = t.panel_position[1], z = t.panel_position[2];
    if ((t.flags & panel_flag_arrow) && z != 0) {
        const u32 picture = g_game_mode == 10 && g_area == 13 ? arrow_picture_mode10 : arrow_picture;
        sprite_draw_alpha(picture, 300 - g_focal_scale * x / z, 222 + g_focal_scale * y / z, 0.1f * z, 1.0f, 1.0f, 1.0f, 10);
    }
    render_override_depth_func(-1);
    render_override_depth_write(-1);
    render_set_immediate(0);
}

// The placement the frame drawer starts from, clamped as it clamps it. The place lowers the
// panel's depth, and with it where a panel off the middle lands on the screen: the layout keeps
// panels apart where they are drawn.
hud_placement drawn_placement(const word_target& t, u32 place) {
    hud_placement p = placed(t, place);
    hud_panel_clamp_to_screen(&p, t.panel_width);
    return p;
}

u32 rect_at(const word_target& t, u32 place, screen_rect* out);

// Moves a panel `pixels` down the screen (up when negative) through its view-space point, undoing
// the near plane's clip so that the drawer's clamp lands where the move meant.
void move_on_screen(word_target& t, u32 place, f32 pixels) {
    const hud_placement p = drawn_placement(t, place);
    const f32 F = g_focal_scale;
    const f32 z = t.panel_position[2] - 0.5f * f32(place);
    if (p.z >= 0 || F == 0 || z == 0) return;
    const f32 y = p.y + pixels * p.z / F;
    t.panel_position[1] = y * z / p.z;
}

// Moves a panel `pixels` right on the screen (left when negative), as move_on_screen moves it down.
void move_across_screen(word_target& t, u32 place, f32 pixels) {
    const hud_placement p = drawn_placement(t, place);
    const f32 F = g_focal_scale;
    const f32 z = t.panel_position[2] - 0.5f * f32(place);
    if (p.z >= 0 || F == 0 || z == 0) return;
    const f32 x = p.x - pixels * p.z / F;
    t.panel_position[0] = x * z / p.z;
}

// A word is never hidden by the HUD: a panel that meets an element moves off it vertically, up
// from the elements in the lower half of the screen and down from those in the upper half.
// The sideways place, which ties the word to its enemy, stays; but a figure standing at a side
// of the screen reaches from top to bottom, and a word steps sideways off it, towards the middle.
void keep_clear_of_hud(word_target& t, u32 place, const hud_rect_list& hud) {
    for (u32 pass = 0; pass < 2; ++pass) {
        bool moved = false;
        for (u32 i = 0; i < hud.count; ++i) {
            screen_rect r;
            if (!rect_at(t, place, &r)) return;
            const screen_rect& h = hud.rects[i].rect;
            if (!screen_rects_meet(r, h)) continue;
            if (hud.rects[i].element == hud_element_figure) {
                const bool on_left = h.left + h.right < 640;
                move_across_screen(t, place, on_left ? h.right + hud_clearance - r.left : h.left - hud_clearance - r.right);
            } else {
                const bool below_centre = h.top + h.bottom > 480;
                move_on_screen(t, place, below_centre ? h.top - hud_clearance - r.bottom : h.bottom + hud_clearance - r.top);
            }
            moved = true;
        }
        if (!moved) return;
    }
}

// The separation pushes close panels apart a fifth of the way a frame, and the screen's edges
// and the HUD can hold them together: a later panel (drawn under the earlier ones) that still
// meets one moves to the nearest place that meets no earlier panel and no HUD element. A move
// off one panel can land on another, so every place is checked against all of them, and where
// the screen's clamp holds the panel back the place is not free. The places straight up or down
// come first, which keep the word over its enemy; only when the column is full does the panel
// step sideways as well. With no free place it stays where it was.
void keep_clear_of_panels(word_target& t, u32 place, const hud_rect_list& hud) {
    if (t.flags & (panel_flag_alternate | panel_flag_fixed)) return;
    const screen_rect* others = last_drawn.rects;
    const u32 count = last_drawn.rect_count;
    auto free_at = [&](const screen_rect& m) {
        for (u32 j = 0; j < count; ++j)
            if (screen_rects_meet(m, others[j])) return false;
        for (u32 i = 0; i < hud.count; ++i)
            if (screen_rects_meet(m, hud.rects[i].rect)) return false;
        return true;
    };
    screen_rect r;
    if (!rect_at(t, place, &r)) return;
    bool crowded = false;
    for (u32 j = 0; j < count && !crowded; ++j) crowded = screen_rects_meet(r, others[j]);
    if (!crowded) return;
    // The shifts that put the panel's edge just past an edge of a panel or an element.
    constexpr u32 edges = 2 * (panel_queue_size + hud_rect_capacity) + 1;
    f32 downs[edges], acrosses[edges];
    u32 n = 0;
    downs[n] = acrosses[n] = 0;
    ++n;
    auto add = [&](const screen_rect& o) {
        downs[n] = o.bottom + hud_clearance - r.top;
        acrosses[n++] = o.right + hud_clearance - r.left;
        downs[n] = o.top - hud_clearance - r.bottom;
        acrosses[n++] = o.left - hud_clearance - r.right;
    };
    for (u32 j = 0; j < count; ++j) add(others[j]);
    for (u32 i = 0; i < hud.count && i < hud_rect_capacity; ++i) add(hud.rects[i].rect);
    auto nearest_first = [](f32 a, f32 b) { return std::fabs(a) < std::fabs(b); };
    std::sort(downs, downs + n, nearest_first);
    std::sort(acrosses, acrosses + n, nearest_first);
    const f32 old_x = t.panel_position[0], old_y = t.panel_position[1];
    auto try_at = [&](f32 dx, f32 dy) {
        t.panel_position[0] = old_x;
        t.panel_position[1] = old_y;
        if (dx != 0) move_across_screen(t, place, dx);
        if (dy != 0) move_on_screen(t, place, dy);
        screen_rect m;
        return rect_at(t, place, &m) && std::fabs(m.left - (r.left + dx)) < 1 && std::fabs(m.top - (r.top + dy)) < 1 &&
               free_at(m);
    };
    for (u32 k = 1; k < n; ++k)
        if (try_at(0, downs[k])) return;
    f32 best_dx = 0, best_dy = 0, best = -1;
    for (u32 a = 1; a < n; ++a)
        for (u32 k = 0; k < n; ++k) {
            const f32 d = acrosses[a] * acrosses[a] + downs[k] * downs[k];
            if (best >= 0 && d >= best) continue;
            if (try_at(acrosses[a], downs[k])) best = d, best_dx = acrosses[a], best_dy = downs[k];
        }
    t.panel_position[0] = old_x;
    t.panel_position[1] = old_y;
    if (best >= 0) {
        move_across_screen(t, place, best_dx);
        move_on_screen(t, place, best_dy);
    }
}

u32 rect_at(const word_target& t, u32 place, screen_rect* out) {
    const hud_placement p = drawn_placement(t, place);
    const f32 F = g_focal_scale;
    if (p.z >= 0 || F == 0) return 0;
    const f32 w = f32(t.panel_width);
    f32 s = p.scale;
    const f32 wide = 30 + s * (w - 2) * F / -p.z;
    if (wide > 640) s = s * 640 / wide;
    // Two typists' rows lower the frame's top row and stretch its middle.
    const bool two = panel_two_lines_rule() != 0;
    const f32 top = panel_frame_top - (two ? 0.65f : 0.0f);
    const f32 bottom = panel_frame_bottom + (two ? 0.65f + 0.6f : 0.0f);
    const f32 half = ((w - 2) / 2 + panel_frame_side) * s;
    auto sx = [&](f32 x) { return 320 - F * x / p.z; };
    auto sy = [&](f32 y) { return 240 + F * y / p.z; };
    *out = { sx(p.x - half), sy(p.y + top * s), sx(p.x + half), sy(p.y - bottom * s) };
    return 1;
}

} // namespace

u32 panel_screen_rect(const word_target* target, screen_rect* out) {
    if (!target || !out) return 0;
    // A panel of the last layout at its place there; any other as the first.
    u32 place = 0;
    for (u32 i = 0; i < last_drawn.count; ++i)
        if (last_drawn.targets[i] == target) place = last_drawn.places[i];
    return rect_at(*target, place, out);
}

u32 panel_drawn_placement(const word_target* target, hud_placement* out) {
    if (!target || !out) return 0;
    for (u32 i = 0; i < last_drawn.count; ++i)
        if (last_drawn.targets[i] == target) {
            *out = last_drawn.placements[i];
            return 1;
        }
    return 0;
}

u32 panel_last_drawn_rects(const screen_rect** out) {
    if (out) *out = last_drawn.rects;
    return last_drawn.rect_count;
}

void panel_layout_set_observer(panel_layout_observer observer) { layout_observer = observer; }

u32 target_is_word_actor(const task_header* task) {
    return task && task->owner == actor_tag_word_target ? 1 : 0;
}

void target_panel_list_add(actor* a) {
    if (!a || !target_is_word_actor(&a->task)) return;
    word_target* t = target_of_actor(a);
    if (!t) return;
    if ((a->word_class & word_class_pinned_panel) && g_focal_scale != 0) {
        const f32 k = -40 / g_focal_scale;
        t->panel_position[0] = 0;
        t->panel_position[1] = (g_game_mode == 3 && g_area == 21 ? 256 : 100) * k;
        t->panel_position[2] = -40;
    }
    if (!(t->flags & target_flag_shown) || t->prompt.text_length == 0) return;
    // A target asks once a frame; one already queued is not queued twice.
    for (u32 i = 0; i < g_panel_queue.count; ++i)
        if (g_panel_queue.entries[i] == t) return;
    if (g_panel_queue.count >= panel_queue_size) return;
    if (g_panel_queue.count == 0) task_add_heap_drop_hook(forget_targets);
    g_panel_queue.entries[g_panel_queue.count++] = t;
    t->flags &= ~u32(target_flag_shown);
}

u32 target_panel_count() { return g_panel_queue.count; }

void panel_layout_and_draw() {
    const u32 n = g_panel_queue.count < panel_queue_size ? g_panel_queue.count : panel_queue_size;
    last_drawn.count = 0;
    last_drawn.rect_count = 0;
    if (n == 0) return;
    word_target** q = g_panel_queue.entries;
    std::stable_sort(q, q + n, [](const word_target* a, const word_target* b) {
        return a->panel_position[2] > b->panel_position[2];
    });
    if (!on_stage_area(16, 17)) {
        for (u32 i = 0; i < n; ++i) {
            if (q[i]->flags & (panel_flag_alternate | panel_flag_fixed)) continue;
            for (u32 j = 0; j < n; ++j)
                if (j != i) separate(*q[i], *q[j]);
        }
    }
    hud_rect_list hud;
    hud_rects_collect(&hud);
    for (u32 i = 0; i < n; ++i) {
        keep_clear_of_hud(*q[i], i, hud);
        keep_clear_of_panels(*q[i], i, hud);
        last_drawn.targets[last_drawn.count] = q[i];
        last_drawn.places[last_drawn.count] = i;
        last_drawn.placements[last_drawn.count++] = drawn_placement(*q[i], i);
        screen_rect r;
        if (rect_at(*q[i], i, &r)) {
            last_drawn.rects[last_drawn.rect_count++] = r;
            if (layout_observer) layout_observer(*q[i], r);
        }
        draw_one(*q[i], i);
    }
    g_panel_queue.count = 0;
}

void panel_near_clip(hud_placement* placement) {
    if (!placement) return;
    hud_placement& p = *placement;
    if (!(p.z > panel_near_depth)) return;
    // A point on the eye's own plane has no line of sight to follow: it keeps its x and y.
    if (p.z != 0) {
        p.x *= panel_near_depth / p.z;
        p.y *= panel_near_depth / p.z;
    }
    p.z = panel_near_depth;
}

void hud_panel_clamp_to_screen(hud_placement* placement, s32 width) {
    if (!placement) return;
    hud_placement& p = *placement;
    panel_near_clip(&p);
    const f32 half = panel_screen_half_width - 8 * f32(width) * p.scale;
    const bool large = g_user_data[user_data_word_size] == 1;
    const f32 o = large ? 5.0f : 0.0f;
    // One screen size beyond 40 units and within 30; growing on the screen in between.
    if (p.z < o - 40) p.scale = p.scale * -p.z / (40 - o);
    else if (p.z > o - 30) p.scale = p.scale * -p.z / (30 - o);
    if (g_event_value && g_stage == 3) return;
    const s32 limit = (g_typing_input_mode == 'K' ? 23 : 25) - (large ? 2 : 0);
    if (on_stage_area(16, 17)) {
        if (width > limit) p.x = 0;
        return;
    }
    if (g_focal_scale == 0) return;
    const f32 k = p.z / g_focal_scale;
    if (width > limit) p.x = 0;
    else p.x = clamp_between(p.x, half * k, -half * k);
    p.y = clamp_between(p.y, panel_screen_half_height * k, -panel_screen_half_height * k);
}
