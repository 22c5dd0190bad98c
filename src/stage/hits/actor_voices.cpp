// Groans and shouts of the zombie kinds: two voice sets, a groan drawn from five.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "sound_cues.h"
#include "wq_math.h"

namespace {

constexpr u32 groans[5] = { 0x216A9, 0x316A9, 0x416A9, 0x616A9, 0xD16A9 };

// Set A: kinds 0, 2, 5, 6, 9 and 14 to 17; every other kind speaks with set B.
bool set_a(s16 kind) {
    return kind == 0 || kind == 2 || kind == 5 || kind == 6 || kind == 9 || (kind >= 14 && kind <= 17);
}

u32 draw() { return u32(wqRand(0, 32767)); }

} // namespace

void zombie_play_voice(actor* a, s32 voice) {
    if (!a) return;
    const bool a_set = set_a(actor_kind(*a));
    switch (voice) {
    case 0:
        sound_play_cue(groans[draw() % 5]);
        sound_play_cue(a_set ? 0x617A9 : 0x817A9);
        break;
    case 1:
        sound_play_cue(groans[draw() % 5]);
        sound_play_cue(a_set ? 0xE17A9 : 0xD17A9);
        break;
    case 2:
        sound_play_cue((draw() & 1) ? 0x116A9 : 0x516A9);
        sound_play_cue(a_set ? 0xE17A9 : 0xD17A9);
        break;
    case 3: {
        const bool odd = (draw() & 1) != 0;
        if (a_set) sound_play_cue(odd ? 0x1317A9 : 0x2217A9);
        else sound_play_cue(odd ? 0x1617A9 : 0x117A9);
        break;
    }
    default: break;
    }
}
