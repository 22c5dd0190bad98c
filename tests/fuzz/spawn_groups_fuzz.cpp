// libFuzzer target for the spawn commands' walk of a list of groups. The first byte picks the
// group (signed), the rest are the command's words after its opcode. An accepted walk must
// name only items inside the words it was given, and a command length within them.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "spawn_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const s32 group = s8(data[0]);
    const size_t count = (size - 1) / 4;
    // Exactly the words in their own block, so the sanitizer sees any read past them.
    std::vector<u32> words(count + 1);
    words[0] = 75;
    if (count) std::memcpy(words.data() + 1, data + 1, count * 4);
    spawn_group_span span{};
    if (!spawn_group_find(words.data(), u32(words.size()), group, &span)) return 0;
    if (span.length > words.size() || span.length < 2) std::abort();
    if (span.count && (span.first < 1 || span.first + span.count >= span.length)) std::abort();
    for (u32 i = 0; i < span.count; ++i)
        if (words[span.first + i] == 0xFFFFFFFFu) std::abort();
    return 0;
}
