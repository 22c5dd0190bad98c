/*
 * Gives an actor a zeroed work block and takes it back; a failed take ends the actor, and giving
 * back twice does nothing.
 */
#include "actor_class_block.h"

#include <cstring>

#include "actor_toolbox.h"
#include "task_tree.h"

void* actor_class_block_take(actor* a, u32 size) {
    void* block = task_alloc_block(size);
    if (!block) {
        actor_kill(a);
        return nullptr;
    }
    std::memset(block, 0, size);
    a->class_block = block;
    return block;
}

void actor_class_block_give_back(actor* a) {
    void* block = a->class_block;
    if (!block) return;
    a->class_block = nullptr;
    task_free_block(block);
}
