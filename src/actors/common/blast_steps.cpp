/*
 * Runs a three-step effect whose state lives in the caller's actor and model id.
 */
#include "blast_steps.h"

blast_step_result blast_step(actor& a, u32* model) {
    switch (a.step) {
    case 0:
        a.draw_scale -= 0.03f;
        if (a.draw_scale <= 0.0f) {
            a.draw_scale = 0.0f;
            a.timer = 15;
            a.step = 1;
        }
        return blast_going;
    case 1:
        if (--a.timer > 0) return blast_going;
        *model = blast_second_model;
        a.draw_scale = 1.0f;
        a.timer = 0;
        a.step = 2;
        return blast_up;
    default:
        // Models 2086 to 2124 make 39, so the 117th call here returns blast_over.
        if (++a.timer % 3 == 0 && ++*model > blast_last_model) return blast_over;
        return blast_going;
    }
}
