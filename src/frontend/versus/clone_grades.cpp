// Skill grades of a clone from the totals row of its current input method's figures: speed and
// reaction must lie below a threshold, accuracy at or above one; the overall grade adds points.
#include "clone_list.h"

clone_grade_settings g_clone_grade_settings = {
    { 160, 80, 40, 20, 10, 5, 2 },
    { 640, 320, 160, 80, 40, 20, 10 },
    { 8000, 8500, 9000, 9500, 9700, 9800, 9900 },
    0.8f,
    1.5f,
    1.5f,
};
s32 g_clone_debug_display = 0;

namespace {

clone_stats_row totals(const clone_list_entry& e) { return clone_stats_row_of(e.statistics, clone_input_method(), 0); }

// S when below S's threshold, else A, ... down to E; F is what is left (its threshold is never read).
u32 grade_below(f32 value, const f32* thresholds) {
    for (u32 g = clone_grade_s; g > clone_grade_f; --g)
        if (value < thresholds[g]) return g;
    return clone_grade_f;
}

// A quotient of unsigned figures; an entry without the divisor grades F rather than divide by 0.
u32 grade_quotient(u32 dividend, u32 divisor, const f32* thresholds) {
    if (divisor == 0) return clone_grade_f;
    return grade_below(static_cast<f32>(dividend / divisor), thresholds);
}

} // namespace

u32 clone_grade_speed(const clone_list_entry& e) {
    const clone_stats_row r = totals(e);
    return grade_quotient(r.frames, r.keys, g_clone_grade_settings.speed);
}

u32 clone_grade_reflex(const clone_list_entry& e) {
    const clone_stats_row r = totals(e);
    return grade_quotient(r.reaction_frames, r.reactions, g_clone_grade_settings.reflex);
}

u32 clone_grade_accuracy(const clone_list_entry& e) {
    const clone_stats_row r = totals(e);
    if (r.attempts == 0) return clone_grade_f;
    const f64 value = f64(r.hits) / f64(r.attempts) * 10000.0;
    for (u32 g = clone_grade_s; g > clone_grade_f; --g)
        if (value >= g_clone_grade_settings.accuracy[g]) return g;
    return clone_grade_f;
}

u32 clone_grade_overall(const clone_list_entry& e) {
    static const u32 points[] = { 0, 2, 3, 4, 5, 6, 10 };
    const u32 p = points[clone_grade_speed(e)] + points[clone_grade_reflex(e)] + points[clone_grade_accuracy(e)];
    static const u32 floors[] = { 0, 6, 9, 14, 16, 18, 22 };   // E from 6 ... S from 22
    for (u32 g = clone_grade_s; g > clone_grade_f; --g)
        if (p >= floors[g]) return g;
    return clone_grade_f;
}

void clone_list_grade(clone_list_entry& e) {
    e.speed_grade = clone_grade_speed(e);
    e.unused[0] = e.unused[1] = 0;
    e.reaction_grade = clone_grade_reflex(e);
    e.accuracy_grade = clone_grade_accuracy(e);
    e.overall_grade = clone_grade_overall(e);
}
