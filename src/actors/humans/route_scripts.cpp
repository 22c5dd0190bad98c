// The route table and our route scripts, written for the survivor (model type 32): motions
// 701 stand, 702 walk, 703 run, 704 wave for help, 705 cower, 706 shot down, 707 struggle,
// 708 look around; walking and running move it along its facing.
#include "route_control.h"
#include "route_script.h"

using namespace route;

namespace {

constexpr s32 m_stand = 701, m_walk = 702, m_run = 703, m_wave = 704, m_cower = 705, m_shot = 706,
              m_struggle = 707, m_look = 708;
constexpr s32 endless = -1;

constexpr u32 cue_help = 0x2000000D;        // the survivor's voice
constexpr u32 cue_call = 0x20000011;
constexpr s32 caption_walker = 13;            // "help me!"

constexpr s32 bone_hand = 5;
constexpr s32 model_life = 7141;            // the extra life's item model

// Shot: it falls and lies still; nothing follows.
constexpr route_cmd k_shot_down[] = {
    seg(0), motion(m_shot, 1), look(0),
    end(),
};

// Segments that walk or run carry route_model_flag_2: the walk's and the run's root moves, and
// only root motion carries the survivor along with it.
constexpr route_cmd k_street_run[] = {
    // Across the street, its companions on its heels.
    seg(route_model_flag_2), hit_script(k_shot_down), hit_pos_mode(1), look(2), motion(m_run, endless), wait_timer(120),
    // At the far side it waits until its companions are gone.
    seg(route_wait_companions), companion_limit(0), motion(m_cower, endless),
    // Saved: it waves and runs off.
    seg(route_rescue | route_wait_loops | route_remove_offscreen), look(1), motion(m_wave, 1),
    seg(route_remove_offscreen | route_model_flag_2), look(0), target_view(route_target_opposite, 0.0f), motion(m_run, endless),
    end(),
};

constexpr route_cmd k_cower[] = {
    seg(route_wait_enemies), hit_script(k_shot_down), enemy_limit(0), motion(m_cower, endless), face(38, 1),
    seg(route_rescue | route_wait_loops | route_remove_offscreen), look(1), motion(m_wave, 2),
    seg(route_remove_offscreen | route_model_flag_2), look(0), target_view(route_target_opposite, 0.0f), motion(m_walk, endless),
    end(),
};

constexpr route_cmd k_rise[] = {
    seg(0), hit_script(k_shot_down), native(route_native::rise, 0.02f), motion(m_struggle, 1), wait_timer(40),
    seg(route_wait_loops), native(route_native::none), motion(m_look, 1),
    seg(route_wait_reached | route_model_flag_2), target_view(route_target_camera, 12.0f), motion(m_walk, endless),
    seg(route_rescue | route_wait_loops | route_remove_offscreen), look(1), motion(m_wave, 1),
    seg(route_remove_offscreen | route_model_flag_2), look(0), target_view(route_target_opposite, 0.0f), motion(m_run, endless),
    end(),
};

constexpr route_cmd k_caller[] = {
    seg(route_wait_flag), hit_script(k_shot_down), wait_flag(route_caller_drop_flag), look(1),
    motion(m_wave, endless), cue(cue_help, 20),
    seg(route_wait_landed), look(0), native(route_native::fall), motion(m_cower, 1),
    seg(route_remove_offscreen | route_model_flag_2), target_view(route_target_opposite, 0.0f), motion(m_run, endless),
    end(),
};

constexpr route_sound k_walker_calls[] = { { s32(cue_help), 10 }, { s32(cue_call), 90 }, { route_sound_end, 0 } };

constexpr route_cmd k_walker[] = {
    seg(0), hit_script(k_shot_down), native(route_native::walk_local, 0.0f, 0.0f, -0.18f),
    motion(m_walk, endless), sound_list(k_walker_calls), caption(caption_walker), look(1), wait_timer(300),
    seg(route_remove_offscreen), look(0),
    end(),
};

constexpr route_item k_life = {
    bone_hand, model_life, 0, { 0, 0, 0 }, route_item_hook::reward_life,
    { { 0.0f, -0.3f, 0.0f, 0.5f }, { 0.0f, -0.3f, 0.0f, 0.5f }, { 0.0f, -0.3f, 0.0f, 0.5f },
      { 0.0f, -0.3f, 0.0f, 0.5f }, { 0.0f, -0.3f, 0.0f, 0.5f }, { 0.0f, -0.3f, 0.0f, 0.5f } },
};
constexpr route_weighted k_carried[] = { { 1, &k_life }, { route_weight_end, nullptr } };

constexpr route_cmd k_carrier[] = {
    seg(route_wait_companions), hit_script(k_shot_down), item_choose(k_carried), item_add_chosen(route_release_reward),
    companion_limit(0), native(route_native::carry_companions), motion(m_walk, endless),
    seg(route_release_reward | route_rescue | route_wait_loops), native(route_native::none), look(1), motion(m_wave, 1),
    seg(route_remove_offscreen | route_model_flag_2), look(0), target_view(route_target_opposite, 0.0f), motion(m_run, endless),
    end(),
};

constexpr const route_cmd* k_routes[route_script_count] = {
    k_street_run, k_cower, k_rise, k_caller, k_walker, k_carrier,
};

constexpr u32 script_cap = 64;
static_assert(route_script_well_formed(k_street_run, script_cap) && route_script_well_formed(k_cower, script_cap) &&
              route_script_well_formed(k_rise, script_cap) && route_script_well_formed(k_caller, script_cap) &&
              route_script_well_formed(k_walker, script_cap) && route_script_well_formed(k_carrier, script_cap) &&
              route_script_well_formed(k_shot_down, script_cap));

} // namespace

const route_cmd* route_script_of(s32 route_number) {
    if (route_number < 0 || u32(route_number) >= route_script_count) return nullptr;
    return k_routes[route_number];
}
