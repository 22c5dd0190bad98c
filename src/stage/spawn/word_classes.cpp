/*
 * Expands a short list of type and class pairs into a full table at compile time, so a lookup
 * costs one bounds check and one index.
 */
#include "word_classes.h"

#include <array>

#include "spawn_record.h"

namespace {

struct type_class {
    u32 type;
    u32 word_class;
};
// Every other type carries no word.
constexpr type_class typed_classes[] = {
    { 0x10, 0x414 },     { 0x11, 0x14 },      { 0x14, 0x4040004 }, { 0x18, 0x1 },
    { 0x19, 0x414 },     { 0x21, 0x4 },       { 0x22, 0x4000804 }, { 0x2D, 0x4000C04 },
    { 0x30, 0x1 },       { 0x31, 0x4 },       { 0x32, 0x4204004 }, { 0x42, 0x18 },
    { 0x45, 0x4080004 }, { 0x46, 0x18 },
};

constexpr std::array<u32, spawn_type_count> build() {
    std::array<u32, spawn_type_count> t{};
    // A repeated type would keep its last row; one at or past spawn_type_count would stop the
    // build.
    for (const type_class& c : typed_classes) t[c.type] = c.word_class;
    return t;
}
constexpr std::array<u32, spawn_type_count> word_classes = build();

} // namespace

// Type 0x30 gives 0x1, while unlisted 0x12 gives the table's initial 0.
u32 word_class_of(u32 type) { return type < spawn_type_count ? word_classes[type] : 0; }
