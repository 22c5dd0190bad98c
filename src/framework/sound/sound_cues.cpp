#include "sound_cues.h"
#include "frontend_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "minigame_services.h"
#include "save_files.h"
#include "sound_files.h"
#include "sound_layer.h"
#include "stage_services.h"
#include "user_data.h"

#include <iterator>

// Effect cues by kind 1 (COMMON by default), 2 (QV_SE), 3 (the stage's bank), 0 (START_COIN);
// kind 255 rows only end loops.
const sound_cue_row sound_cue_table[] = {
    { 0x116A9, 1, 0, 0 }, { 0x216A9, 1, 0, 1 }, { 0x316A9, 1, 0, 2 }, { 0x416A9, 1, 0, 3 }, { 0x516A9, 1, 0, 4 },
    { 0x616A9, 1, 0, 5 }, { 0x716A9, 1, 0, 6 }, { 0xB16A9, 1, 0, 7 }, { 0xC16A9, 1, 0, 8 }, { 0xD16A9, 1, 0, 9 },
    { 0xE16A9, 1, 0, 10 }, { 0xF16A9, 1, 0, 11 }, { 0x1016A9, 1, 0, 12 }, { 0x1116A9, 1, 0, 13 }, { 0x1216A9, 1, 0, 14 },
    { 0x1316A9, 1, 0, 15 }, { 0x1416A9, 1, 0, 16 }, { 0x1516A9, 1, 0, 17 }, { 0x1616A9, 1, 0, 18 }, { 0x1716A9, 1, 0, 19 },
    { 0x1816A9, 1, 0, 20 }, { 0x1916A9, 1, 0, 21 }, { 0x1A16A9, 1, 0, 22 }, { 0x1B16A9, 1, 0, 23 }, { 0x1C16A9, 1, 0, 24 },
    { 0x1D16A9, 1, 0, 25 }, { 0x1E16A9, 1, 0, 26 }, { 0x1F16A9, 1, 0, 27 }, { 0x2016A9, 1, 0, 28 }, { 0x2116A9, 1, 0, 29 },
    { 0x2216A9, 1, 0, 30 }, { 0x2316A9, 1, 0, 31 }, { 0x2416A9, 1, 0, 32 }, { 0x2516A9, 1, 0, 33 }, { 0x2616A9, 1, 0, 34 },
    { 0x2716A9, 1, 0, 35 }, { 0x2916A9, 1, 0, 36 }, { 0x2A16A9, 1, 0, 37 }, { 0x2B16A9, 1, 0, 38 }, { 0x2C16A9, 1, 0, 39 },
    { 0x2D16A9, 1, 0, 40 }, { 0x2F16A9, 1, 0, 41 }, { 0x3016A9, 1, 0, 42 }, { 0x3216A9, 1, 0, 43 }, { 0x3316A9, 1, 0, 44 },
    { 0x3416A9, 1, 0, 45 }, { 0x3516A9, 1, 0, 46 }, { 0x3616A9, 1, 0, 47 }, { 0x3716A9, 1, 0, 48 }, { 0x3A16A9, 1, 0, 49 },
    { 0x3B16A9, 1, 0, 50 }, { 0x3C16A9, 1, 0, 51 }, { 0x3D16A9, 1, 0, 52 }, { 0x3E16A9, 1, 0, 53 }, { 0x4016A9, 1, 0, 54 },
    { 0x4116A9, 1, 0, 55 }, { 0x4216A9, 1, 0, 56 }, { 0x4316A9, 1, 0, 57 }, { 0x4416A9, 1, 0, 58 }, { 0x4516A9, 1, 0, 59 },
    { 0x4616A9, 1, 0, 60 }, { 0x1DA9, 1, 0, 61 }, { 0x11DA9, 1, 0, 62 }, { 0x21DA9, 1, 0, 63 }, { 0x1EA9, 1, 0, 64 },
    { 0x11EA9, 1, 0, 65 }, { 0x34A9, 1, 0, 71 }, { 0x134A9, 1, 0, -1 }, { 0x234A9, 1, 0, 72 }, { 0x334A9, 1, 0, -1 },
    { 0xA9, 2, 0, 0 }, { 0x100A9, 2, 0, 1 }, { 0x200A9, 2, 0, 2 }, { 0x300A9, 2, 0, 3 }, { 0x400A9, 2, 0, 4 },
    { 0x500A9, 2, 0, 5 }, { 0x600A9, 2, 0, 6 }, { 0x700A9, 2, 0, 7 }, { 0x800A9, 2, 0, 8 }, { 0x900A9, 2, 0, 9 },
    { 0xA00A9, 2, 0, 10 }, { 0xB00A9, 2, 0, 11 }, { 0xC00A9, 2, 0, 12 }, { 0xD00A9, 2, 0, 13 }, { 0xE00A9, 2, 0, 14 },
    { 0xF00A9, 2, 0, 15 }, { 0x1000A9, 2, 0, 16 }, { 0x17A9, 2, 0, 17 }, { 0x117A9, 2, 0, 18 }, { 0x417A9, 2, 0, 19 },
    { 0x617A9, 2, 0, 20 }, { 0x817A9, 2, 0, 21 }, { 0xD17A9, 2, 0, 22 }, { 0xE17A9, 2, 0, 23 }, { 0x1117A9, 2, 0, 24 },
    { 0x1317A9, 2, 0, 25 }, { 0x1417A9, 2, 0, 26 }, { 0x1617A9, 2, 0, 27 }, { 0x1717A9, 2, 0, 28 }, { 0x1917A9, 2, 0, 29 },
    { 0x1C17A9, 2, 0, 30 }, { 0x1F17A9, 2, 0, 31 }, { 0x2017A9, 2, 0, 32 }, { 0x2117A9, 2, 0, 33 }, { 0x2217A9, 2, 0, 34 },
    { 0x2817A9, 2, 0, 35 }, { 0x3517A9, 2, 0, 36 }, { 0x3B17A9, 2, 0, 37 }, { 0x4117A9, 2, 0, 38 }, { 0x4217A9, 2, 0, 39 },
    { 0x4317A9, 2, 0, 40 }, { 0x4417A9, 2, 0, 41 }, { 0x4517A9, 2, 0, 42 }, { 0x4817A9, 2, 0, 43 }, { 0x4A17A9, 2, 0, 44 },
    { 0x4B17A9, 2, 0, 45 }, { 0x4C17A9, 2, 0, 46 }, { 0x4D17A9, 2, 0, 47 }, { 0x4E17A9, 2, 0, -1 }, { 0x4F17A9, 2, 0, 48 },
    { 0x5017A9, 2, 0, -1 }, { 0x5117A9, 2, 0, 49 }, { 0x5217A9, 2, 0, -1 }, { 0x5417A9, 2, 0, 50 }, { 0x5517A9, 2, 0, 51 },
    { 0x5617A9, 2, 0, 52 }, { 0x5717A9, 2, 0, 53 }, { 0x5817A9, 2, 0, 54 }, { 0x5917A9, 2, 0, 55 }, { 0x5A17A9, 2, 0, 56 },
    { 0x5B17A9, 2, 0, 57 }, { 0x5C17A9, 2, 0, 58 }, { 0x36A9, 2, 0, 59 }, { 0x136A9, 2, 0, 60 }, { 0x236A9, 2, 0, 61 },
    { 0x336A9, 2, 0, 62 }, { 0x436A9, 2, 0, 63 }, { 0x536A9, 2, 0, 64 }, { 0x636A9, 2, 0, 65 }, { 0x736A9, 2, 0, 66 },
    { 0x836A9, 2, 0, 67 }, { 0x936A9, 2, 0, 68 }, { 0xA36A9, 2, 0, 69 }, { 0xB36A9, 2, 0, 70 }, { 0x18A9, 3, 0, 0 },
    { 0x118A9, 3, 0, 1 }, { 0x218A9, 3, 0, 2 }, { 0x318A9, 3, 0, 3 }, { 0x418A9, 3, 0, 4 }, { 0x518A9, 3, 0, 5 },
    { 0x618A9, 3, 0, 6 }, { 0x718A9, 3, 0, 7 }, { 0x818A9, 3, 0, -1 }, { 0x918A9, 3, 0, 8 }, { 0xE18A9, 3, 0, 9 },
    { 0x1618A9, 3, 0, 10 }, { 0x1B18A9, 3, 0, 11 }, { 0x1C18A9, 3, 0, 12 }, { 0x1D18A9, 3, 0, 13 }, { 0x1E18A9, 3, 0, 14 },
    { 0x2118A9, 3, 0, 15 }, { 0x2218A9, 3, 0, -1 }, { 0x2818A9, 3, 0, 16 }, { 0x2A18A9, 3, 0, 17 }, { 0x2F18A9, 3, 0, 18 },
    { 0x3018A9, 3, 0, 19 }, { 0x3118A9, 3, 0, 20 }, { 0x3218A9, 3, 0, 21 }, { 0x3318A9, 3, 0, 22 }, { 0x3418A9, 3, 0, 23 },
    { 0x3518A9, 3, 0, 24 }, { 0x3618A9, 3, 0, 25 }, { 0x19A9, 3, 0, 0 }, { 0x119A9, 3, 0, 1 }, { 0x419A9, 3, 0, 2 },
    { 0x519A9, 3, 0, 3 }, { 0x619A9, 3, 0, 4 }, { 0x719A9, 3, 0, 5 }, { 0xF19A9, 3, 0, 6 }, { 0x1019A9, 3, 0, -1 },
    { 0x1519A9, 3, 0, 7 }, { 0x1619A9, 3, 0, -1 }, { 0x1C19A9, 3, 0, 8 }, { 0x1D19A9, 3, 0, -1 }, { 0x1F19A9, 3, 0, 9 },
    { 0x2019A9, 3, 0, 10 }, { 0x2119A9, 3, 0, 11 }, { 0x2719A9, 3, 0, 12 }, { 0x3119A9, 3, 0, 13 }, { 0x3219A9, 3, 0, 14 },
    { 0x3319A9, 3, 0, 15 }, { 0x3419A9, 3, 0, 16 }, { 0x3519A9, 3, 0, 17 }, { 0x3619A9, 3, 0, 18 }, { 0x3719A9, 3, 0, 19 },
    { 0x3919A9, 3, 0, 20 }, { 0x3A19A9, 3, 0, -1 }, { 0x3B19A9, 3, 0, 21 }, { 0x3C19A9, 3, 0, -1 }, { 0x1AA9, 3, 0, 0 },
    { 0x11AA9, 3, 0, -1 }, { 0x21AA9, 3, 0, 1 }, { 0x31AA9, 3, 0, -1 }, { 0x91AA9, 3, 0, 2 }, { 0xA1AA9, 3, 0, -1 },
    { 0xF1AA9, 3, 0, 3 }, { 0x131AA9, 3, 0, 4 }, { 0x141AA9, 3, 0, 5 }, { 0x151AA9, 3, 0, 6 }, { 0x161AA9, 3, 0, 7 },
    { 0x171AA9, 3, 0, 8 }, { 0x181AA9, 3, 0, -1 }, { 0x191AA9, 3, 0, 9 }, { 0x1A1AA9, 3, 0, -1 }, { 0x1B1AA9, 3, 0, 10 },
    { 0x1C1AA9, 3, 0, 11 }, { 0x1D1AA9, 3, 0, -1 }, { 0x1E1AA9, 3, 0, 12 }, { 0x1F1AA9, 3, 0, 13 }, { 0x201AA9, 3, 0, 14 },
    { 0x211AA9, 3, 0, 15 }, { 0x221AA9, 3, 0, 16 }, { 0x231AA9, 3, 0, -1 }, { 0x241AA9, 3, 0, 17 }, { 0x251AA9, 3, 0, 18 },
    { 0x261AA9, 3, 0, 19 }, { 0x271AA9, 3, 0, 20 }, { 0x281AA9, 3, 0, 21 }, { 0x291AA9, 3, 0, 22 }, { 0x2A1AA9, 3, 0, 23 },
    { 0x1BA9, 3, 0, 0 }, { 0x111BA9, 3, 0, 1 }, { 0x121BA9, 3, 0, -1 }, { 0x151BA9, 3, 0, 2 }, { 0x181BA9, 3, 0, 3 },
    { 0x1A1BA9, 3, 0, 4 }, { 0x1B1BA9, 3, 0, -1 }, { 0x1C1BA9, 3, 0, 5 }, { 0x1E1BA9, 3, 0, 6 }, { 0x231BA9, 3, 0, 7 },
    { 0x241BA9, 3, 0, 8 }, { 0x271BA9, 3, 0, 9 }, { 0x281BA9, 3, 0, 10 }, { 0x2D1BA9, 3, 0, 11 }, { 0x2E1BA9, 3, 0, 12 },
    { 0x2F1BA9, 3, 0, 13 }, { 0x351BA9, 3, 0, 14 }, { 0x361BA9, 3, 0, 15 }, { 0x371BA9, 3, 0, 16 }, { 0x381BA9, 3, 0, 17 },
    { 0x391BA9, 3, 0, 18 }, { 0x3A1BA9, 3, 0, -1 }, { 0x23A9, 3, 0, 0 }, { 0x123A9, 3, 0, 1 }, { 0x423A9, 3, 0, 2 },
    { 0x523A9, 3, 0, -1 }, { 0x723A9, 3, 0, 3 }, { 0x823A9, 3, 0, -1 }, { 0xB23A9, 3, 0, 4 }, { 0xC23A9, 3, 0, -1 },
    { 0xD23A9, 3, 0, 5 }, { 0xE23A9, 3, 0, 6 }, { 0xF23A9, 3, 0, 7 }, { 0x1023A9, 3, 0, 8 }, { 0x1123A9, 3, 0, 9 },
    { 0x1423A9, 3, 0, 10 }, { 0x1523A9, 3, 0, 11 }, { 0x1623A9, 3, 0, 12 }, { 0x1723A9, 3, 0, 13 }, { 0x1823A9, 3, 0, 14 },
    { 0x1B23A9, 3, 0, 15 }, { 0x1C23A9, 3, 0, -1 }, { 0x1D23A9, 3, 0, 16 }, { 0x1F23A9, 3, 0, 17 }, { 0x2023A9, 3, 0, -1 },
    { 0x2223A9, 3, 0, 18 }, { 0x2323A9, 3, 0, 19 }, { 0x2423A9, 3, 0, 20 }, { 0x2523A9, 3, 0, 21 }, { 0x2723A9, 3, 0, 22 },
    { 0x2D23A9, 3, 0, 23 }, { 0x2F23A9, 3, 0, 24 }, { 0x3323A9, 3, 0, 25 }, { 0x3523A9, 3, 0, 26 }, { 0x25A9, 3, 0, 0 },
    { 0x125A9, 3, 0, -1 }, { 0x225A9, 3, 0, 1 }, { 0x325A9, 3, 0, -1 }, { 0x425A9, 3, 0, 2 }, { 0x525A9, 3, 0, -1 },
    { 0x625A9, 3, 0, 3 }, { 0x725A9, 3, 0, 4 }, { 0x925A9, 3, 0, 5 }, { 0xA25A9, 3, 0, 6 }, { 0xB25A9, 3, 0, 7 },
    { 0xC25A9, 3, 0, -1 }, { 0xD25A9, 3, 0, 8 }, { 0xE25A9, 3, 0, 9 }, { 0x1125A9, 3, 0, 10 }, { 0x1225A9, 3, 0, 11 },
    { 0x1325A9, 3, 0, 12 }, { 0x1425A9, 3, 0, 13 }, { 0x1625A9, 3, 0, 14 }, { 0x1725A9, 3, 0, 15 }, { 0x1825A9, 3, 0, 16 },
    { 0x1925A9, 3, 0, 17 }, { 0x1B25A9, 3, 0, 18 }, { 0x1C25A9, 3, 0, -1 }, { 0x1D25A9, 3, 0, 19 }, { 0x1F25A9, 3, 0, 20 },
    { 0x2025A9, 3, 0, -1 }, { 0x2225A9, 3, 0, 21 }, { 0x2325A9, 3, 0, 22 }, { 0x2425A9, 3, 0, 23 }, { 0x2525A9, 3, 0, 24 },
    { 0x2625A9, 3, 0, 25 }, { 0x2725A9, 3, 0, 26 }, { 0x3225A9, 3, 0, 27 }, { 0x3425A9, 3, 0, 28 }, { 0x3925A9, 3, 0, 29 },
    { 0x3A25A9, 3, 0, -1 }, { 0x3B25A9, 3, 0, 30 }, { 0x3E25A9, 3, 0, 31 }, { 0x3F25A9, 3, 0, 32 }, { 0x4025A9, 3, 0, 33 },
    { 0x4125A9, 3, 0, 34 }, { 0x4225A9, 3, 0, 35 }, { 0x4325A9, 3, 0, 36 }, { 0x4425A9, 3, 0, 37 }, { 0x4525A9, 3, 0, 38 },
    { 0x30A9, 3, 0, 0 }, { 0x130A9, 3, 0, 1 }, { 0x230A9, 3, 0, 2 }, { 0x330A9, 3, 0, 3 }, { 0x430A9, 3, 0, 4 },
    { 0x530A9, 3, 0, 5 }, { 0x630A9, 3, 0, 6 }, { 0x730A9, 3, 0, 7 }, { 0x830A9, 3, 0, 8 }, { 0x930A9, 3, 0, 9 },
    { 0x1030A9, 3, 0, 10 }, { 0x1130A9, 3, 0, 11 }, { 0x1230A9, 3, 0, 12 }, { 0x1330A9, 3, 0, 13 }, { 0x1430A9, 3, 0, 14 },
    { 0x1530A9, 3, 0, 15 }, { 0x1630A9, 3, 0, 16 }, { 0x1730A9, 3, 0, 17 }, { 0x1830A9, 3, 0, 18 }, { 0x1930A9, 3, 0, 19 },
    { 0x2030A9, 3, 0, 20 }, { 0x2130A9, 3, 0, 21 }, { 0x2230A9, 3, 0, 22 }, { 0x2330A9, 3, 0, 23 }, { 0x2430A9, 3, 0, 24 },
    { 0x2530A9, 3, 0, 25 }, { 0x2630A9, 3, 0, 26 }, { 0x2730A9, 3, 0, 27 }, { 0x2830A9, 3, 0, 28 }, { 0x2930A9, 3, 0, 29 },
    { 0x21A9, 0, 0, 0 }, { 0x121A9, 0, 0, 1 }, { 0x3030A9, 255, 0, -1 }, { 0x3130A9, 255, 0, -1 },
    { 0xFFFFFFFF, 0, 0, -1 },
};
static_assert(std::size(sound_cue_table) == 365, "364 rows and the end");

const sound_cue_pair sound_loop_pairs[] = {
    { 0x80000001, 0x80000001 }, { 0x80000001, 0x80000001 },
    { 0x34A9, 0x134A9 }, { 0x234A9, 0x334A9 }, { 0xF00A9, 0x1000A9 }, { 0x4D17A9, 0x4E17A9 },
    { 0x4F17A9, 0x5017A9 }, { 0x5117A9, 0x5217A9 }, { 0x718A9, 0x818A9 }, { 0x2118A9, 0x2218A9 },
    { 0xF19A9, 0x1019A9 }, { 0x1519A9, 0x1619A9 }, { 0x1C19A9, 0x1D19A9 }, { 0x3919A9, 0x3A19A9 },
    { 0x3B19A9, 0x3C19A9 }, { 0x1AA9, 0x11AA9 }, { 0x21AA9, 0x31AA9 }, { 0x91AA9, 0xA1AA9 },
    { 0x171AA9, 0x181AA9 }, { 0x191AA9, 0x1A1AA9 }, { 0x1C1AA9, 0x1D1AA9 }, { 0x221AA9, 0x231AA9 },
    { 0x111BA9, 0x121BA9 }, { 0x1A1BA9, 0x1B1BA9 }, { 0x391BA9, 0x3A1BA9 }, { 0x423A9, 0x523A9 },
    { 0x723A9, 0x823A9 }, { 0xB23A9, 0xC23A9 }, { 0x1B23A9, 0x1C23A9 }, { 0x25A9, 0x125A9 },
    { 0x225A9, 0x325A9 }, { 0x425A9, 0x525A9 }, { 0xB25A9, 0xC25A9 }, { 0x1B25A9, 0x1C25A9 },
    { 0x1F25A9, 0x2025A9 }, { 0x3925A9, 0x3A25A9 }, { 0x4D17A9, 0x4E17A9 }, { 0x723A9, 0x823A9 },
    { 0x423A9, 0x523A9 }, { 0x425A9, 0x525A9 }, { 0x3925A9, 0x3A25A9 }, { 0x1B25A9, 0x1C25A9 },
    { 0x1F25A9, 0x2025A9 }, { 0x2130A9, 0x3030A9 }, { 0x2530A9, 0x3130A9 },
    { 0xFFFFFFFF, 0 },
};
static_assert(std::size(sound_loop_pairs) == 46, "two never-matching rows, 43 pairs and the end");

// Game mode 2 with the kana keys: lesson voices of their own.
const sound_cue_pair sound_cue_substitutions[] = {
    { 0x2000008E, 0x100A0 }, { 0x20000091, 0x100A0 }, { 0x20000074, 0x20000060 }, { 0x20000076, 0x20000061 },
    { 0x2000008A, 0x20000062 }, { 0x2000008B, 0x20000063 }, { 0x2000008C, 0x20000064 },
    { 0x2000008D, 0x20000065 }, { 0x20000093, 0x20000066 }, { 0x2000009B, 0x20000067 },
    { 0x2000009D, 0x20000068 }, { 0x2000009F, 0x20000069 }, { 0x200000A2, 0x2000006A },
    { 0x200000A3, 0x2000006B }, { 0x200000B8, 0x200000AB }, { 0x200000B9, 0x200000AC },
    { 0x200000BA, 0x200000AD }, { 0x200000BB, 0x200000AE }, { 0x200000BD, 0x200000AF },
    { 0x200000C6, 0x200000C4 },
    { 0, 0 },
};
static_assert(std::size(sound_cue_substitutions) == 21);

const s8 sound_music_table[sound_music_table_size] = {
    5, 4, -1, 19, -1, 16, 1, -1, 12, 2, 9, 13, 20, 21, 10, 14, 7, 6, 8, 11, 22, 16, 19, 20, 21, 1, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 17, 18, 3, 15, 0, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
};

namespace {

constexpr u32 never_looped[] = { 0x21A9, 0x3416A9, 0x500A9, 0x121A9 };
constexpr u32 music_once[] = { 0x10000008, 0x10000009, 0x10000014, 0x10000025 };
constexpr u32 mode7_plus_five[] = { 0x1DA9, 0x1EA9, 0x11DA9, 0x11EA9, 0x21DA9 };
constexpr u32 minigame17_cues[] = { 0x3016A9, 0x3216A9, 0x3316A9, 0x3416A9 };
constexpr u32 minigame17_shot = 0x1830A9;
constexpr u32 cue_as_kind4 = 0x2225A9;

constexpr u8 bank_as_default = 0xFF;   // category 3
constexpr u8 bank_by_stage[20] = { 3, 4, 5, 6, 7, 8, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4, 9, 0, 0, 0 };
constexpr u8 bank_by_minigame[16] = { 0xFF, 0xFF, 0xFF, 0xFF, 3, 0xFF, 0xFF, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 };
constexpr u8 bank_by_lesson[16] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 };

u32 current_music_cue = 0;

template <size_t n>
bool listed(const u32 (&list)[n], u32 cue) {
    for (u32 c : list)
        if (c == cue) return true;
    return false;
}

const sound_cue_row* find_row(u32 cue) {
    for (const sound_cue_row* r = sound_cue_table; r->cue != 0xFFFFFFFF; ++r)
        if (r->cue == cue) return r;
    return nullptr;
}

// A table entry of a number that may come from anywhere: 0xFF (category 3) outside it.
u8 bank_entry(const u8* table, u32 count, s64 at) { return at >= 0 && at < count ? table[at] : bank_as_default; }

void play_effect(u32 cue) {
    if (cue == 0) return;
    if (cue == sound_cue_stop_all) {
        sound_stop_effects();
        sound_stream_stop(sound_kind_voice);
        sound_stream_stop(sound_kind_music);
        return;
    }
    const sound_cue_row* row = find_row(cue);
    if (!row) return;
    u32 loop = 0;
    for (const sound_cue_pair* p = sound_loop_pairs; p->first != 0xFFFFFFFF; ++p) {
        if (p->first == cue) {
            loop = 1;
            break;
        }
        if (p->second == cue) {
            const sound_cue_row* start = find_row(p->first);
            if (start && start->index >= 0) sound_stop_effect(start->kind, start->index);
            return;
        }
    }
    if (row->index < 0) return;
    s32 index = row->index;
    if (g_scene == scene_stage_play && g_game_mode == 7 && listed(mode7_plus_five, cue)) index += 5;
    if (cue == cue_as_kind4) sound_play(4, index, loop);
    else if (listed(never_looped, cue)) sound_play(row->kind, index, 0);
    else sound_play(row->kind, index, loop);
}

} // namespace

void sound_cue_init() {
    current_music_cue = 0;
    app_status_init();
    sound_default_banks();
    sound_init();
}

void sound_play_cue(u32 cue) {
    // Tests of the callers watch the requests through the framework's call hook.
    const f64 reported = cue;
    standin_record("sound_play_cue", &reported, 1);
    if (!app_is_ready()) return;
    if (g_scene == scene_stage_play) {
        if (g_game_mode == 2 && g_user_data[user_data_input_method] == 1) {
            for (const sound_cue_pair* s = sound_cue_substitutions; s->first != 0; ++s) {
                if (s->first == cue) {
                    cue = s->second;
                    break;
                }
            }
        }
        if (g_game_mode == 10 && g_area == 17 && minigame17_replaces_cues() && listed(minigame17_cues, cue))
            cue = minigame17_shot;
    }
    switch (cue >> 28) {
    case 0: play_effect(cue); break;
    case 1: {
        const u32 row = cue & 0xFFF;
        const s32 track = row < sound_music_table_size ? sound_music_table[row] : -1;
        if (track < 0) return;
        sound_stream_play(sound_kind_music, track, listed(music_once, cue) ? 0 : 1);
        current_music_cue = cue;
        break;
    }
    case 2: {
        const sound_voice_row row = sound_voice_row_of(cue & 0xFFF);
        if (row.index < 0) return;
        sound_stream_play(sound_kind_voice, g_game_mode == 7 ? row.index_mode7 : row.index, 0);
        break;
    }
    case 8:
        sound_stop_by_command(cue);
        if (cue == sound_cue_stop_music) current_music_cue = 0;
        break;
    default: break;
    }
}

void sound_stop_all() {
    current_music_cue = 0;
    sound_stop_effects();
    sound_stream_stop(sound_kind_music);
    sound_stream_stop(sound_kind_voice);
}

void sound_stop_by_command(u32 cue) {
    if (cue == sound_cue_stop_effects) sound_stop_effects();
    else if (cue == sound_cue_stop_voice) sound_stream_stop(sound_kind_voice);
    else sound_stream_stop(sound_kind_music);
}

void bgm_stop_and_play_cue(u32, u32, u32 cue, u32) {
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue);
}

void sound_select_bank(s32 category, s32 kind) {
    if (kind == -1) return;
    sound_kind_set_bank(kind, category);
}

void sound_default_banks() {
    sound_kind_set_bank(0, 2);
    sound_kind_set_bank(1, 0);
    sound_kind_set_bank(2, 1);
}

void sound_select_stage_bank() {
    u8 bank;
    if (g_game_mode == 2) bank = bank_entry(bank_by_lesson, 16, g_lesson_mode);
    else if (g_game_mode == 3) bank = bank_entry(bank_by_minigame, 16, minigame_current_number());
    else if (g_game_mode == 10 && (g_area == 15 || g_area == 21 || g_area == 23)) bank = bank_by_stage[0];
    else bank = bank_entry(bank_by_stage, 20, g_stage);
    sound_kind_set_bank(3, bank == bank_as_default ? 3 : bank);
}

void sound_noop_bank(u32) {}
void sound_noop_banks_3_to_7() {}
u32 sound_play_stub(u32, u32, s16) { return 0; }
void sound_debug_print(s32 value) { pause_debug_print(value); }
u32 sound_current_music_cue() { return current_music_cue; }

u32 app_get_system_date(u8* out) {
    if (!out) return 0;
    const save_date now = save_file_system_date();
    out[0] = static_cast<u8>(now.year);
    out[1] = static_cast<u8>(now.year >> 8);
    out[2] = static_cast<u8>(now.month);
    out[3] = static_cast<u8>(now.day);
    out[4] = static_cast<u8>(now.hour);
    out[5] = static_cast<u8>(now.minute);
    out[6] = static_cast<u8>(now.second);
    return 1;
}
