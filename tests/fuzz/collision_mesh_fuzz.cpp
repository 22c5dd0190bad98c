// libFuzzer target for collision files. Every file the load-time check accepts must survive
// segment and sphere queries around the group boxes of every mesh of its table without
// reading outside the file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "collision_meshes.h"
#include "event_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > collision_stage_capacity) return 0;   // the largest buffer a file is loaded into
    std::vector<u32> words(size / 4 + 1);
    if (size) std::memcpy(words.data(), data, size);
    const u8* file = reinterpret_cast<const u8*>(words.data());
    const u32 length = u32(size);
    collision_mesh_table table{};
    if (!collision_table_build(&table, file, length)) {
        if (table.count != 0 || collision_table_mesh(table, 0)) std::abort();   // refused whole
        return 0;
    }
    for (u32 id = 0; id < table.count && id < 16; ++id) {
        const u8* mesh = collision_table_mesh(table, id);
        if (!mesh || mesh < file || mesh + 4 > file + length) std::abort();
        u32 groups;
        std::memcpy(&groups, mesh, 4);
        const auto* group = reinterpret_cast<const collision_group_head*>(mesh + 4);
        for (u32 g = 0; g < groups && g < 8; ++g) {
            f32 centre[3];
            for (u32 a = 0; a < 3; ++a) centre[a] = (group->box_min[a] + group->box_max[a]) * 0.5f;
            (void)collide_segment_vs_mesh(centre[0], centre[1] - 50, centre[2], centre[0], centre[1] + 50, centre[2], mesh);
            (void)collide_segment_vs_mesh(centre[0] + 50, centre[1], centre[2], centre[0] - 50, centre[1], centre[2], mesh);
            (void)collide_sphere_vs_mesh(centre[0], centre[1], centre[2], 5.0f, mesh);
            (void)collide_sphere_vs_mesh(group->box_min[0], group->box_min[1], group->box_min[2], 1.0f, mesh);
            group = reinterpret_cast<const collision_group_head*>(reinterpret_cast<const collision_polygon*>(group + 1) +
                                                                  group->polygon_count);
        }
    }
    return 0;
}
