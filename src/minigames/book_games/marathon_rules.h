// The typing marathon's rules without a screen: its speed tables and course sets, the words
// measured into slots of the ribbon, the reference pace that makes a course two hours long,
// the run's time, and the recording of a run: finished runs rank by time, unfinished ones by
// distance, below every finished run.
#pragma once

#include "rank_layout.h"
#include "wq_types.h"

constexpr f32 marathon_km = 42.195f;
constexpr f32 marathon_km_finished = 42.1951f;   // 42,195 m shown
constexpr s32 marathon_words_max = 999;
constexpr f32 marathon_caption_char_width = 26.0f;
constexpr f32 marathon_kana_char_width = 18.2f;
constexpr f32 marathon_romaji_char_width = 11.7f;
constexpr s32 marathon_time_cap_cs = 3599999;
constexpr s32 marathon_rank_slot = 2;            // menu index 2

f32 marathon_start_speed(s32 level);   // pixels per frame; levels above 2 read as 2, below 0 as 0
f32 marathon_end_speed(s32 level);

// A word's slot: the wider of its two rows, and the spacing that stretches the other row to it.
// A row without characters gets spacing 0.
struct marathon_slot {
    f32 width;
    f32 caption_spacing;
    f32 reading_spacing;
};
marathon_slot marathon_measure(s32 caption_chars, s32 reading_chars, f32 reading_char_width);

// Frames a runner going from 0.9 to 1.5 pixels per frame needs for a course of that length (the
// level-2 pace); 0 for a course shorter than half a pixel.
f64 marathon_reference_frames(f32 course_length);
// Centiseconds of a run: frames scaled so that the reference pace takes two hours, at most
// 3,599,999; 0 without a reference.
s32 minigame5_marathon_time(s32 frames, f64 reference);
// Speed at a scroll position: start + (end - start) x scroll / L; the start speed when L is 0.
f32 marathon_speed(f32 start, f32 end, f32 scroll, f32 course_length);
// km at a position along the course; 0 when the course has no length.
f32 marathon_distance_km(f32 position, f32 course_length);

s32 marathon_grade_of_metres(s32 metres);   // 1 from 30,000 m, 2 from 20,000, 3 from 10,000, else 4

struct marathon_result {
    s32 result;          // centiseconds when finished, else metres
    s32 grade;           // 0 finished
    s32 key;             // ranking value: the time, or -1 - metres
    s32 rank_position;   // 0..4, 5 none
};
// Ranks a key in the list (rows walked while their value is not 0; ties go below) and notes the
// play in its history.
marathon_result marathon_record_result(rank_record& list, bool finished, f32 km, s32 run_frames, f64 reference);
