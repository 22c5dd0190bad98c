/*
 * Lets a chip be bound by its position in whichever list is current. Creating or setting a list
 * only stores pointers; textureListBindCurrent then looks up the index, resolves the handle
 * through chipFromHandle and binds the chip or clears the stage. The current pointer and the
 * inline list are shared by the whole program, so setting another inline list replaces the
 * previous one.
 */
#include "texture_lists.h"

#include <cstring>

#include "bmr_chips.h"
#include "surface_area.h"

namespace {
TextureList g_inline{};
const TextureList* g_current = nullptr;
}  // namespace

TextureList* textureListCreate(u32 count, WqBmrChip* const* chips, bool copy) {
    const u64 array = copy ? u64(count) * sizeof(WqBmrChip*) : 0;
    auto* list = static_cast<TextureList*>(bmrAllocate(sizeof(TextureList) + array));
    if (!list) return nullptr;
    list->count = count;
    if (copy) {
        list->chips = reinterpret_cast<WqBmrChip**>(list + 1);
        if (chips && count)
            std::memcpy(list->chips, chips, array);
        else
            std::memset(list->chips, 0, array);
    } else {
        // The array stays the caller's, so it must outlive its use through this list.
        list->chips = const_cast<WqBmrChip**>(chips);
    }
    return list;
}

void textureListRelease(TextureList* list) {
    if (!list) return;
    if (g_current == list) g_current = nullptr;
    bmrFree(list);
}

void textureListSetCurrent(TextureList* list) { g_current = list; }

void textureListSetInline(u32 count, WqBmrChip** chips) {
    g_inline = TextureList{count, chips};
    g_current = &g_inline;
}

s32 textureListBindCurrent(u32 index, u32 stage) {
    const TextureList* list = g_current;
    WqBmrChip* handle = list && list->chips && index < list->count ? list->chips[index] : nullptr;
    BmrChip* chip = chipFromHandle(handle);
    return chip ? chip->assignToTextureStage(stage) : wqAssignSurfaceToTextureStage(stage, nullptr);
}

void textureListsForget(WqBmrChip* const* chips) {
    if (!chips) return;
    if (g_current && g_current->chips == chips) g_current = nullptr;
}
