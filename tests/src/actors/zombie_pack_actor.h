// The data pack's kind 0 zombie as the game loads it: an actor without a word target at scale 1,
// made current, with the zombie's model group and motion set requested and waited for. The
// archives that hold them must be open.
#pragma once

#include <memory>

#include "actor_record.h"
#include "framework_services.h"
#include "model_bank_tables.h"
#include "resource_queue.h"
#include "zombie_content.h"

inline std::unique_ptr<actor> zombie_pack_actor() {
    std::unique_ptr<actor> zombie(new actor{});
    zombie->target_index = -1;
    zombie->scale = 1.0f;
    g_current_actor = zombie.get();
    res_request_model_group(zombie_group);
    res_request_motion_set(motion_set_zombie);
    res_wait_all();
    return zombie;
}
