// Idle handlers, vblank handlers and event callbacks: the kernel keeps these registrations
// for the programs that make them but calls none of them.
#include <iterator>

#include "kernel_internal.h"

namespace {

IdleHandlerSlot g_idle_handlers[32];
u32 g_idle_handler_count;
VblankHandlerSlot g_vblank_handlers[8];
void* g_event_callbacks[32];

// A handle is a slot's own address, so a remove call checks it against the table's bounds before
// it writes through it.
template <typename Slot, size_t N>
bool isSlotOf(const Slot (&table)[N], const Slot* slot) {
    return slot >= std::begin(table) && slot < std::end(table);
}

}  // namespace

// The first slot without a function is taken, which is why a null function is refused: its slot
// would still look free. With 32 handlers registered the result is null.
WQ_API IdleHandlerSlot* wqAddIdleHandler(void* function, void* argument) {
    if (!function) return nullptr;
    std::lock_guard lock(kernelGlobalLock());
    for (auto& slot : g_idle_handlers) {
        if (slot.function) continue;
        slot = {function, argument};
        ++g_idle_handler_count;
        return &slot;
    }
    return nullptr;
}

WQ_API IdleHandlerSlot* wqRemoveIdleHandler(IdleHandlerSlot* slot) {
    if (!slot || !isSlotOf(g_idle_handlers, slot)) return nullptr;
    std::lock_guard lock(kernelGlobalLock());
    if (slot->function) --g_idle_handler_count;  // a slot cleared twice is counted once
    *slot = {};
    return slot;
}

// Works like the idle table with 8 slots, but keeps no count beside them.
WQ_API VblankHandlerSlot* wqAddVblankHandler(void* function, void* argument) {
    if (!function) return nullptr;
    std::lock_guard lock(kernelGlobalLock());
    for (auto& slot : g_vblank_handlers) {
        if (slot.function) continue;
        slot = {function, argument};
        return &slot;
    }
    return nullptr;
}

// The cleared slot's address comes back as the sign of success, and clearing a free slot again
// changes nothing.
WQ_API VblankHandlerSlot* wqRemoveVblankHandler(VblankHandlerSlot* slot) {
    if (!slot || !isSlotOf(g_vblank_handlers, slot)) return nullptr;
    std::lock_guard lock(kernelGlobalLock());
    *slot = {};
    return slot;
}

// Gives a status instead of a slot address. The same function registered twice takes two entries.
WQ_API s32 wqAddEventCallback(void* function) {
    std::lock_guard lock(kernelGlobalLock());
    for (auto& slot : g_event_callbacks) {
        if (slot) continue;
        slot = function;
        return 0;
    }
    return WQ_ERR_CALLBACK_TABLE_FULL;
}
