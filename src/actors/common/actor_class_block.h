// A class's work block (actor::class_block): taken from the task heap, zeroed and hung on the
// actor by the class's constructor, given back by its ending. When the heap has no room the
// actor ends (the heap has traced why) and null comes back: the constructor returns at once.
#pragma once

#include <type_traits>

#include "actor_record.h"

void* actor_class_block_take(actor* a, u32 size);

template <class Block>
Block* actor_class_block_take(actor* a) {
    static_assert(std::is_trivially_copyable_v<Block>, "a class block starts as zero bytes");
    return static_cast<Block*>(actor_class_block_take(a, u32(sizeof(Block))));
}

// Takes the block off the actor and gives it back to the heap; nothing when it has none.
void actor_class_block_give_back(actor* a);
