// Items a route character carries: the list in its control block, the weighted choice of
// command 21 with the models it asks for, and the hooks that hand out or release an item when
// the script sets one of its release bits.
#include "actor_record.h"
#include "game_state.h"
#include "player_records.h"
#include "resource_queue.h"
#include "route_control.h"
#include "route_script.h"
#include "typing_grade.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// The extra model each item kind draws beside its own (0: none).
s32 extra_model_of(s32 kind) {
    switch (kind) {
    case 3: return 4362;
    case 4: return 4364;
    case 5: return 4366;
    case 6: return 4360;
    case 7: return 4324;
    case 8: return 4326;
    case 9: return 4328;
    case 10: return 4322;
    case 14: return 4349;
    case 15: return 4350;
    case 16: return 4337;
    case 18: return 4336;
    default: return 0;
    }
}

void request_models(const route_item& item) {
    if (item.model > 0) res_request_model(u32(item.model));
    if (const s32 extra = extra_model_of(item.kind)) res_request_model(u32(extra));
}

void append(const route_item* item, u32 release) {
    route_control* c = g_zombie_control;
    if (!c) return;
    if (!item) {
        wqTrace("route: an item to carry names no item record\n");
        return;
    }
    if (c->item_count < 0 || u32(c->item_count) >= route_item_cap) {
        wqTrace("route: more than %u carried items; the item is refused\n", route_item_cap);
        return;
    }
    c->item_list[c->item_count] = { item, release };
    ++c->item_count;
}

// The player the rewards go to: the one playing alone, else the one who killed the last
// companion, else either at random.
u32 reward_player(const route_control& c) {
    if (g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)) return u32(g_active_player);
    if (c.reward_player == 0 || c.reward_player == 1) return u32(c.reward_player);
    return u32(wqRand(0, 1));
}

} // namespace

s32 route_item_extra_model(s32 kind) { return extra_model_of(kind); }

void route_item_add(const route_item* item, u32 release) { append(item, release); }

void route_item_add_chosen(u32 release) {
    if (g_zombie_control) append(g_zombie_control->item_choice, release);
}

void route_item_choose(const route_weighted* list) {
    route_control* c = g_zombie_control;
    if (!c || !list) return;
    s64 total = 0;
    u32 n = 0;
    for (; n < 64 && list[n].weight != route_weight_end; ++n)
        if (list[n].weight > 0 && list[n].item) total += list[n].weight;
    if (total <= 0) return;
    s64 r = s64(wqRand(0, 32767)) * total / 32768;
    for (u32 i = 0; i < n; ++i) {
        if (list[i].weight <= 0 || !list[i].item) continue;
        if (r < list[i].weight) {
            c->item_choice = list[i].item;
            request_models(*list[i].item);
            return;
        }
        r -= list[i].weight;
    }
}

void route_item_hook_run(actor* character, const route_item_entry& entry) {
    route_control* c = route_control_of(character);
    if (!c || !entry.item) return;
    if (entry.item->hook == route_item_hook::none) return;
    const u32 hit = c->segment_flags & entry.release;
    if (!hit) return;
    c->segment_flags = (c->segment_flags & ~hit) | route_item_given;
    const u32 player = reward_player(*c);
    if (entry.item->hook == route_item_hook::reward_life) {
        if (player_extra_life(player)) hud_banner_queue_player(player);
        return;
    }
    if (const s32 extra = extra_model_of(entry.item->kind)) res_request_model_unload(u32(extra));
    if (entry.item->model > 0) res_request_model_unload(u32(entry.item->model));
}
