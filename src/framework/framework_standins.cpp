// Stand-ins for framework modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "camera_paths.h"
#include "light_faders.h"
#include "model_bank.h"
#include "picture_groups.h"
#include "resource_queue.h"

// Light and fog faders: light 0 holds its defaults' fog (black, reaching 255 * 2^2).
light_params g_light_state = { {}, {}, 0, 0, 0, 0, 0, 65535.0f, 65536.0f, 1, 0xFF09, 1.0f, 1.0f, 1.0f, 0.7f };

// Model bank and motion-set bank: jobs end at once, nothing is loaded.
s32 model_job_load(res_job&) { return res_job_done; }
s32 model_job_unload(res_job&) { return res_job_done; }
s32 model_job_load_group(res_job&) { return res_job_done; }
s32 model_job_unload_group(res_job&) { return res_job_done; }
s32 model_job_unload_all(res_job&) { return res_job_done; }
s32 motion_job_load_set(res_job&) { return res_job_done; }
s32 motion_job_unload_set(res_job&) { return res_job_done; }
s32 motion_job_unload_all(res_job&) { return res_job_done; }
u32 model_kind(u32) { return 0; }
void model_group_request(u32 group) { res_queue_add(res_job_model_group_load, group); }
void model_group_request_unload(u32 group) { res_queue_add(res_job_model_group_unload, group); }
void res_reset_models() {}
void motion_bank_reset() {}

// Picture groups and sprites.
s32 picture_job_load_group(res_job&) { return res_job_done; }
s32 picture_job_unload_group(res_job&) { return res_job_done; }
void sprite_reset_draw_options() {}

// Camera paths.
s32 path_job(res_job&) { return res_job_done; }
void path_bank_reset() {}
