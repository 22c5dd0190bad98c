// A prop that plays its model tree once and ends.
#include "prop_anim_once.h"

#include "matrix_transforms.h"
#include "model_tree.h"
#include "prop_record.h"
#include "prop_services.h"

void prop_anim_once_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (p->anim.frame < prop_anim_once_last_frame) ++p->anim.frame;
    else prop_end(p);
    if (!model_tree_ready(&p->anim)) return;
    matrix_push(nullptr);
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    prop_rotate(p->angles, prop_turn_yzx);
    // The draw starts a motion shorter than the run over again by rewinding the frame; the
    // run keeps its own count, so that it ends after its frames whatever the motion's length.
    const s32 frame = p->anim.frame;
    model_tree_draw(&p->anim);
    p->anim.frame = frame;
    matrix_pop(1);
}
