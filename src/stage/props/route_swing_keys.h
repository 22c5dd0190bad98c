// The keyframes a hanging object's swing follows when an event shakes it loose (prop kinds 19
// and 56): 60 rows of (x, yaw, z) angle16 values, one a frame, added to the prop's own x and z
// angles (the yaw is taken as it is). The swing starts at rest, throws out and up to the
// highest yaw at row 11, sways back and forth with a dying swing, and rests at the last row.
// Shared by the game and the tests, which check the rows the swing is built around.
#pragma once

#include "wq_types.h"

inline constexpr u32 route_swing_key_count = 60;

inline constexpr s16 route_swing_keys[route_swing_key_count][3] = {
    { 0, 0, 0 }, { 55, 2989, 55 }, { 99, 5338, 99 }, { 232, 7688, 232 },
    { 453, 10038, 453 }, { 762, 12387, 762 }, { 4052, 14452, 3241 }, { 6987, 16376, 5590 },
    { 9479, 18029, 7583 }, { 11408, 19297, 9126 }, { 12689, 20094, 10152 }, { 13279, 20366, 10623 },
    { 13171, 20021, 10537 }, { 12398, 19590, 9919 }, { 11030, 19097, 8824 }, { 9166, 18562, 7333 },
    { 6927, 18006, 5542 }, { 4453, 17448, 3562 }, { 1888, 16903, 1510 }, { -297, 16386, -237 },
    { -2724, 15909, -2179 }, { -4832, 15480, -3866 }, { -6523, 15106, -5218 }, { -7726, 14792, -6181 },
    { -8400, 14539, -6720 }, { -8539, 14347, -6831 }, { -8165, 14216, -6532 }, { -7329, 14141, -5863 },
    { -6105, 14118, -4884 }, { -4588, 14142, -3670 }, { -2881, 14206, -2305 }, { -1094, 14304, -875 },
    { 411, 14429, 329 }, { 1988, 14574, 1590 }, { 3359, 14734, 2687 }, { 4461, 14900, 3568 },
    { 5248, 15069, 4198 }, { 5697, 15234, 4558 }, { 5810, 15391, 4648 }, { 5605, 15538, 4484 },
    { 5121, 15670, 4097 }, { 4412, 15786, 3530 }, { 3541, 15885, 2833 }, { 2578, 15964, 2062 },
    { 1590, 16026, 1272 }, { 645, 16069, 516 }, { -96, 16095, -77 }, { -838, 16105, -670 },
    { -1399, 16100, -1119 }, { -1763, 16083, -1410 }, { -1931, 16056, -1545 }, { -1920, 16019, -1536 },
    { -1758, 15977, -1406 }, { -1485, 15929, -1188 }, { -1145, 15879, -916 }, { -788, 15829, -630 },
    { -459, 15779, -367 }, { -199, 15731, -159 }, { -39, 15686, -31 }, { 0, 15645, 0 },
};

// The bounds the rows keep (the swing's reach either way).
inline constexpr s16 route_swing_key_xz_min = -8539, route_swing_key_xz_max = 13279;
inline constexpr s16 route_swing_key_yaw_min = 0, route_swing_key_yaw_max = 20366;
