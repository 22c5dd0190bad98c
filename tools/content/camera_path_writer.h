// Writes camera path files in the layout the game reads (camera_paths.h): the record offsets,
// the unread word, then the channel area with every path's record and channels.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "camera_paths.h"

namespace wqcontent {

using PathChannelKeys = std::vector<path_key>;

struct PathInput {
    PathChannelKeys channel[path_channel_count];
};

// A constant channel: two keys with the same value.
WQ_CONTENT PathChannelKeys path_constant(float value, float end_time) {
    return {{0.0f, value, 0.0f, 0.0f}, {end_time, value, 0.0f, 0.0f}};
}

// Puts path `id` (a global id) into `paths`, the paths of file `file` in id order, when the id
// lies in that file; an id of another file is left to that file's list.
WQ_CONTENT void path_put_in_file(std::uint32_t file, std::vector<PathInput>& paths, std::uint32_t id, const PathInput& p) {
    if (path_file_of(id) == file && id - path_first_id(file) < paths.size()) paths[id - path_first_id(file)] = p;
}

// The search header for a channel of key_count keys (at least 2): the smallest power-of-two
// span with span + 1 keys to cover them, and log2(span) steps. The writer pads the keys up to
// span + 1 with keys one frame apart that hold the last value.
WQ_CONTENT path_channel path_channel_header(std::size_t key_count) {
    path_channel header{2, 1};
    while (std::size_t(header.span) + 1 < key_count) {
        header.span = std::uint16_t(header.span * 2);
        header.steps = std::uint16_t(header.steps + 1);
    }
    return header;
}

WQ_CONTENT void path_put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

// paths.size() must equal the file's path count.
WQ_CONTENT std::vector<std::uint8_t> write_camera_path_file(const std::vector<PathInput>& paths) {
    const std::size_t count = paths.size();
    const std::size_t area = path_channel_area_offset(std::uint32_t(count));
    std::vector<std::uint8_t> out(area, 0);
    for (std::size_t p = 0; p < count; ++p) {
        const std::size_t record_at = out.size();
        path_put_u32(out, 4 * p, std::uint32_t(record_at));
        out.resize(record_at + sizeof(path_record), 0);
        for (std::uint32_t c = 0; c < path_channel_count; ++c) {
            PathChannelKeys keys = paths[p].channel[c];
            if (keys.empty()) keys = path_constant(0.0f, 1.0f);
            if (keys.size() == 1) keys.push_back({keys[0].time + 1.0f, keys[0].value, 0.0f, 0.0f});
            const path_channel header = path_channel_header(keys.size());
            while (keys.size() < std::size_t(header.span) + 1) {
                const path_key& last = keys.back();
                keys.push_back({last.time + 1.0f, last.value, 0.0f, 0.0f});
            }
            const std::size_t channel_at = out.size();
            path_put_u32(out, record_at + 4 * c, std::uint32_t((channel_at - area) / 4));
            out.resize(channel_at + sizeof(path_channel) + keys.size() * sizeof(path_key));
            std::memcpy(out.data() + channel_at, &header, sizeof header);
            std::memcpy(out.data() + channel_at + sizeof header, keys.data(), keys.size() * sizeof(path_key));
        }
    }
    return out;
}

// Every path of a file the same: handy where only one path matters.
WQ_CONTENT std::vector<std::uint8_t> write_camera_path_file(std::uint32_t file, const PathInput& path) {
    return write_camera_path_file(std::vector<PathInput>(path_paths_per_file[file], path));
}

}  // namespace wqcontent
