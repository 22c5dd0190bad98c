// The recorder's digest, which the headless runs keep of every frame's draws instead of the
// draws themselves: a change to any one byte, in the eight-byte steps or in the tail, changes it.
#include <gtest/gtest.h>

#include <vector>

#include "render_recorder.h"

namespace {

TEST(RenderRecorderDigest, EveryByteCounts) {
    std::vector<u8> bytes(37);   // four eight-byte steps and a tail of five
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = u8(i * 7 + 1);
    const u64 start = 0xCBF29CE484222325ull;
    const u64 whole = render_recorder::digest_bytes(start, bytes.data(), bytes.size());
    EXPECT_EQ(render_recorder::digest_bytes(start, bytes.data(), bytes.size()), whole);
    for (size_t i = 0; i < bytes.size(); ++i)
        for (u8 flip : { u8(0x01), u8(0x80) }) {
            std::vector<u8> changed = bytes;
            changed[i] ^= flip;
            EXPECT_NE(render_recorder::digest_bytes(start, changed.data(), changed.size()), whole)
                << "byte " << i << " bit " << int(flip);
        }
    // One byte fewer is another stream.
    EXPECT_NE(render_recorder::digest_bytes(start, bytes.data(), bytes.size() - 1), whole);
}

} // namespace
