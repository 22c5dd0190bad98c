// The match result written back into the chosen clone's own file: only the plain header's
// counters change; the sealed part is copied byte for byte, so its seal still holds.
#include "clone_list.h"
#include "save_data.h"
#include "save_files.h"
#include "user_data.h"
#include "wq_kernel.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr u32 path_size = 260;

u32 get_le32(const u8* at) { return u32(at[0]) | u32(at[1]) << 8 | u32(at[2]) << 16 | u32(at[3]) << 24; }
void put_le32(u8* at, u32 v) {
    for (u32 i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}
void add_one(u8* image, std::size_t offset) { put_le32(image + offset, get_le32(image + offset) + 1); }

u8 image[clone_file_size];

} // namespace

void clone_record_match_result(u32 result) {
    if (result > 2 || g_clone_selected < 0 || g_clone_selected >= g_clone_list_count) return;
    // With saving off the player keeps nothing on disk, the clones' records among it.
    if (!g_user_data[user_data_saving]) return;
    clone_list_entry& e = g_clone_list[g_clone_selected];
    char name[clone_name_length + 1];
    char path[path_size];
    char temporary[path_size];
    if (!clone_entry_file_name(e, name, sizeof name)) {
        wqTrace("clone result: the chosen clone's file is gone\n");
        return;
    }
    const int n = std::snprintf(path, sizeof path, "%s%s", save_folder(), name);
    const int t = std::snprintf(temporary, sizeof temporary, "%s%s", save_folder(), clone_temporary_name);
    if (n <= 0 || u32(n) >= sizeof path || t <= 0 || u32(t) >= sizeof temporary) return;
    if (save_file_read_exact(path, image, clone_file_size, nullptr) != save_read_ok || get_le32(image) != clone_magic) {
        wqTrace("clone result: \"%s\" cannot be read: the result is not kept\n", path);
        return;
    }
    static const std::size_t counters[] = { offsetof(player_clone_header, wins), offsetof(player_clone_header, losses),
                                            offsetof(player_clone_header, draws) };
    add_one(image, counters[result]);
    add_one(image, offsetof(player_clone_header, matches));
    const u8* parts[] = { image };
    const u32 sizes[] = { clone_file_size };
    if (!save_file_replace(path, temporary, parts, sizes, 1)) {
        wqTrace("clone result: \"%s\" could not be written: the file is kept as it was\n", path);
        return;
    }
    u32* const kept[] = { &e.header.wins, &e.header.losses, &e.header.draws };
    ++*kept[result];
    ++e.header.matches;
}
