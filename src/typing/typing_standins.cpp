// Stand-ins for typing modules that are not built yet: each does the least its callers need,
// and goes when its module arrives.
#include "typing_services.h"

// Players: no signals; the device bytes are kept, as the player record will keep them.
namespace {
struct player_input_device {
    u8 index = 255;
    u8 kind = 0;
};
player_input_device player_devices[2];
} // namespace

u32 player_signal_take(u32) { return 0; }
void player_set_input_device(u32 player, u8 index, u8 kind) {
    if (player < 2) player_devices[player] = { index, kind };
}
u8 player_input_device_index(u32 player) { return player < 2 ? player_devices[player].index : 255; }
u8 player_input_device_kind(u32 player) { return player < 2 ? player_devices[player].kind : 0; }

// Word targets: nobody is locked on.
s32 target_get_player_lock(u32) { return -1; }
void target_word_timer_set(u32) {}

// Typing: no demo typist.
void typing_player_flags_clear(u32) {}
u32 typing_player_autoplay_step(u32) { return 0; }
