// Object type 0x29: one of three fixed lists of scenery models, drawn until a camera path
// reaches a frame.
#include <iterator>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_set_common.h"
#include "stage_dressing.h"
#include "wq_kernel.h"

namespace {

// Yaw counts 65536 to a full turn, so 16384 is a quarter turn and 49152 three quarters; the one
// scale applies to all three axes.
struct list_row {
    s32 model;   // -1 ends the list
    f32 x, y, z;
    s32 yaw;
    f32 scale;
};

constexpr list_row list_0[] = {
    { 2419, -36.0f, -9.76f, -527.6f, 0, 3 },      { 2419, -43.1f, -9.76f, -523.1f, 16384, 2 },
    { 2420, -52.5f, -9.76f, -524.5f, 32768, 3 },  { 2419, -54.2f, -9.76f, -528.2f, 49152, 3 },
    { 2419, -60.3f, -9.76f, -525.5f, 24576, 3 },  { 2419, -66.0f, -9.76f, -529.0f, 8192, 1 },
    { 2419, -76.0f, -9.76f, -526.4f, 32768, 3 },  { 2420, -92.0f, -9.76f, -524.0f, 0, 2 },
    { 2419, -101.0f, -9.76f, -526.1f, 49152, 3 }, { -1, 0, 0, 0, 0, 0 },
};
constexpr list_row list_1[] = {
    { 2420, -202.8f, -9.76f, -530.6f, 12288, 3 }, { 2419, -206.1f, -9.76f, -526.6f, 49152, 3 },
    { 2419, -211.4f, -9.76f, -529.3f, 0, 2 },     { 2420, -216.5f, -9.76f, -526.2f, 24576, 3 },
    { 2419, -223.2f, -6.98f, -527.2f, 45056, 3 }, { 2419, -226.0f, -4.77f, -532.2f, 32768, 2 },
    { -1, 0, 0, 0, 0, 0 },
};
constexpr list_row list_2[] = {
    { 2419, -832.9f, -6.75f, -924.3f, 0, 2 },     { 2419, -836.0f, -6.75f, -922.6f, 8192, 3 },
    { 2420, -838.9f, -6.75f, -918.5f, 45056, 2 }, { 2419, -842.0f, -6.75f, -916.6f, 49152, 1 },
    { 2419, -844.7f, -6.75f, -914.8f, 36864, 3 }, { 2419, -846.2f, -6.75f, -909.7f, 61440, 2 },
    { 2419, -848.5f, -6.75f, -908.6f, 12288, 1 }, { 2420, -851.8f, -6.75f, -906.6f, 12288, 3 },
    { 2419, -852.0f, -6.75f, -902.2f, 40960, 1 }, { -1, 0, 0, 0, 0, 0 },
};
// Indexed by spawn_param, so the order here decides which list a placement shows. A fourth list
// also needs stage_prop_list_count raised, or the assertion below stops the build.
constexpr const list_row* lists[] = { list_0, list_1, list_2 };
static_assert(std::size(lists) == stage_prop_list_count);

} // namespace

void stage_prop_list_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (a.spawn_param >= std::size(lists)) {
        wqTrace("stage props: list %u is outside the table; ended\n", a.spawn_param);
        actor_kill(&a);
        return;
    }
    // Type data starts with the ending path and its frame, two bytes each. If the path is not
    // loaded it falls back to -1, and the scenery stays because the test below rejects negative
    // paths before the unsigned cast. With path 12 and frame 300, the actor ends on the first
    // update that finds path 12 at frame 300 or later.
    const s16 path = set_piece_data_as<s16>(a, 0, -1);
    const s16 frame = set_piece_data_as<s16>(a, 2, 0);
    if (path >= 0 && g_camera_path_id == u32(path) && g_camera_path_frame >= frame) {
        actor_kill(&a);
        return;
    }
    for (const list_row* r = lists[a.spawn_param]; r->model != -1; ++r) {
        // A refused push abandons the remaining rows for this frame; nothing is left to pop, since
        // each earlier row popped its own matrix.
        if (!matrix_push(nullptr)) return;
        matrix_translate(r->x, r->y, r->z);
        matrix_rotate_y(r->yaw);
        matrix_scale(r->scale, r->scale, r->scale);
        model_draw(u32(r->model));
        matrix_pop(1);
    }
}
