// Rules and tables of the typing marathon.
#include "marathon_rules.h"

#include <cstring>

#include "rank_tables.h"

namespace {

// Pure calculations on speed, distance and time, plus one function that changes a rank list.
// Course length and run frames come in as arguments and nothing is kept between calls. At the end
// of a run marathon_record_result turns time or distance into one signed key, so a single ordering
// covers finished and unfinished runs.
const f32 start_speeds[3] = { 0.3f, 0.6f, 0.9f };
const f32 end_speeds[3] = { 0.9f, 1.2f, 1.5f };

s32 level_row(s32 level) { return level < 0 ? 0 : level > 2 ? 2 : level; }

// A finished key (0 or more) beats distance rows and slower times; a distance key (negative)
// passes every time row and beats a shorter distance (a larger value). Equal keys go below.
bool key_ranks_above(s32 key, s32 held) {
    if (key >= 0) return held < 0 || held > key;
    return held < 0 && held > key;
}

} // namespace

f32 marathon_start_speed(s32 level) { return start_speeds[level_row(level)]; }
f32 marathon_end_speed(s32 level) { return end_speeds[level_row(level)]; }

// Spacing is shared out per character, not per gap, so the last character has space after it too.
// Three caption and four romaji characters measure 78 and 46.8: the slot is 78 wide and each
// reading character gets 31.2 / 4 = 7.8.
marathon_slot marathon_measure(s32 caption_chars, s32 reading_chars, f32 reading_char_width) {
    const f32 cw = f32(caption_chars) * marathon_caption_char_width;
    const f32 rw = f32(reading_chars) * reading_char_width;
    marathon_slot s{ cw > rw ? cw : rw, 0.0f, 0.0f };
    if (caption_chars > 0) s.caption_spacing = (s.width - cw) / f32(caption_chars);
    if (reading_chars > 0) s.reading_spacing = (s.width - rw) / f32(reading_chars);
    return s;
}

f64 marathon_reference_frames(f32 course_length) {
    const s64 n = s64(f64(course_length) + 0.5);
    f64 r = 0.0;
    // Each whole pixel is charged at the speed of its start: 2 pixels give 1/0.9 + 1/1.2, about
    // 1.94 frames. With n = 0 the division is never reached.
    for (s64 i = 0; i < n; ++i) r += 1.0 / (0.9 + 0.6 * f64(i) / f64(n));
    return r;
}

s32 minigame5_marathon_time(s32 frames, f64 reference) {
    if (!(reference > 0.0) || frames <= 0) return 0;
    const f64 cs = f64(frames) * 100.0 / reference * 7200.0 + 0.5;
    // The cap is tested in f64, before a value too large for s32 could be cast.
    return cs >= f64(marathon_time_cap_cs) ? marathon_time_cap_cs : s32(cs);
}

f32 marathon_speed(f32 start, f32 end, f32 scroll, f32 course_length) {
    if (!(course_length > 0.0f)) return start;
    return start + (end - start) * f32(s32(scroll)) / course_length;
}

f32 marathon_distance_km(f32 position, f32 course_length) {
    if (!(course_length > 0.0f)) return 0.0f;
    return position * marathon_km / course_length;
}

s32 marathon_grade_of_metres(s32 metres) {
    if (metres >= 30000) return 1;
    if (metres >= 20000) return 2;
    if (metres >= 10000) return 3;
    return 4;
}

marathon_result marathon_record_result(rank_record& list, bool finished, f32 km, s32 run_frames, f64 reference) {
    const s32 metres = s32(km * 1000.0f);
    marathon_result r{ metres, 4, 0, 5 };
    if (finished) {
        r.result = minigame5_marathon_time(run_frames, reference);
        r.grade = 0;
        r.key = r.result;
    } else {
        r.grade = marathon_grade_of_metres(metres);
        // The extra -1 keeps 0 metres from becoming key 0, which marks an empty row.
        r.key = -1 - metres;
    }
    for (u32 row = 0; row < rank_record_rows; ++row) {
        const s32 held = list.rows[row].value;
        if (held != 0 && !key_ranks_above(r.key, held)) continue;
        // The last row drops out; when it is the one replaced, no bytes move.
        std::memmove(&list.rows[row + 1], &list.rows[row], (rank_record_rows - 1 - row) * sizeof(rank_entry));
        list.rows[row] = rank_entry{ r.key, {} };
        r.rank_position = s32(row);
        break;
    }
    rank_record_note_play(&list, u8(r.grade));
    return r;
}
