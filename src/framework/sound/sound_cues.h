// Sound cues: every sound of the game is asked for by a 32-bit cue through sound_play_cue.
// The top four bits give the kind (0 effect, 1 music, 2 voice, 8 stop); the rest is a key
// into the cue tables, which give the effect kind and file index, the music track or the
// voice row. The layer knows which effects loop and which cue ends each loop, which cues never
// loop, which cues other cues replace in some modes, and which effect category each effect
// kind reads per scene and stage. It plays through the sound layer (sound_layer.h).
#pragma once

#include "sound_cue_tables.h"
#include "wq_types.h"

constexpr u32 sound_cue_stop_all = 0x100A0;       // an effect cue that stops everything
constexpr u32 sound_cue_stop_music = 0x80000000;
constexpr u32 sound_cue_stop_effects = 0x80000001;
constexpr u32 sound_cue_stop_voice = 0x80000002;

void sound_cue_init();                      // the cue layer and the sound layer start (system reset)
void sound_play_cue(u32 cue);               // plays or stops by cue; nothing before the application is ready
void sound_stop_all();                      // effects, music and voice stopped; no current music
void sound_stop_by_command(u32 cue);        // the kind-8 stops, the current music cue kept
void bgm_stop_and_play_cue(u32 a, u32 b, u32 cue, u32 d);   // stops the music, then plays the cue
void sound_select_bank(s32 category, s32 kind);   // kind -1 is ignored
void sound_default_banks();                 // kind 0 START_COIN, 1 COMMON, 2 QV_SE
void sound_select_stage_bank();             // kind 3's category for the stage, lesson or mini game
void sound_noop_bank(u32 bank);
void sound_noop_banks_3_to_7();
u32 sound_play_stub(u32 kind, u32 cue, s16 value);   // 0
void sound_debug_print(s32 value);
u32 sound_current_music_cue();              // the last music cue started; 0 after a stop
// The system date (UTC) as a 7-byte record: u16 year, u8 month, day, hour, minute, second. 1.
u32 app_get_system_date(u8* out);
