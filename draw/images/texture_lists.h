// Texture lists: arrays of chip handles, one of which may be current so that a chip is bound
// by its index. A list made with the copy flag owns its array, placed right behind it in the
// same allocation; otherwise it points at the caller's array.
#pragma once

#include "wq_draw.h"
#include "wq_types.h"

struct TextureList {
    u32 count;
    WqBmrChip** chips;
};

TextureList* textureListCreate(u32 count, WqBmrChip* const* chips, bool copy);  // null: no memory
void textureListRelease(TextureList* list);          // also stops it being current
void textureListSetCurrent(TextureList* list);       // null: none
// The pool's own list over a caller's array (wqSetBmrChipList), made current.
void textureListSetInline(u32 count, WqBmrChip** chips);
// Binds entry `index` of the current list to a stage (0 for the exports); no current list, an
// index past it or a null entry unbinds the stage.
s32 textureListBindCurrent(u32 index, u32 stage = 0);
// The current list no longer refers to `chips` (an image's chip table that goes away).
void textureListsForget(WqBmrChip* const* chips);
