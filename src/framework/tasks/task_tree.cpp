// The task tree and task heap. Tasks are freed only after the frame is presented, so a walk
// and the frame's drawing never meet a freed task; a scene change drops the whole heap at once.
#include "task_tree.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework_services.h"
#include "wq_kernel.h"

namespace {

// Leads every task-heap block. The heap list is doubly linked so that the tree can drop a
// task it owns without a search; blocks handed back by callers are still searched for.
struct alignas(16) task_block {
    s32 minus_size;     // minus the whole allocation, header included
    u32 tag;            // task_block_live while the block is on the heap list
    task_block* newer;
    task_block* older;
    u32 holds_task;     // 1 when a task_header opens the contents: only the tree frees it
};
static_assert(sizeof(task_block) % 16 == 0, "blocks must keep their contents on a 16-byte boundary");

constexpr u32 task_block_live = 0x4B534154;   // "TASK"
constexpr u64 task_block_max = 0x7FFFFFF0;    // the size word is a signed 32-bit count

// Thrown by task_end_current inside a walk and caught only around the update the walk called.
struct task_end_signal {};

task_header g_root{};
task_header* g_current = nullptr;
task_header* g_ended = nullptr;
task_header* g_saved_current = nullptr;
task_block* g_heap = nullptr;          // newest block
u32 g_serial = task_serial_first;
u32 g_walk_depth = 0;
task_header* g_running = nullptr;      // the task whose update the walk is inside
task_fail_hook g_fail_hook = nullptr;
bool g_fail_told = false;
task_heap_drop_hook g_drop_hooks[task_heap_drop_hooks_max] = {};
u32 g_drop_hook_count = 0;
task_free_watch g_free_watches[task_free_watches_max] = {};
u32 g_free_watch_count = 0;

task_block* block_of(void* contents) { return static_cast<task_block*>(contents) - 1; }

void heap_unlink(task_block* block) {
    if (block->newer) block->newer->older = block->older;
    else g_heap = block->older;
    if (block->older) block->older->newer = block->newer;
    block->tag = 0;
    wqFree(block);
}

// A task the tree itself drops. task_free_block never frees a task, so its block is still on
// the heap list; the tag is checked all the same.
void task_drop(task_header* task) {
    task_block* block = block_of(task);
    if (block->tag != task_block_live) {
        wqTrace("task: block of task %p is no longer in the task heap\n", static_cast<void*>(task));
        return;
    }
    for (u32 i = 0; i < g_free_watch_count; ++i) g_free_watches[i](task);
    heap_unlink(block);
}

bool refuse_in_walk(const char* what) {
    if (g_walk_depth == 0) return false;
    wqTrace("task: %s refused inside a task update\n", what);
    return true;
}

void report_no_room(u32 size) {
    char message[128];
    std::snprintf(message, sizeof message, "task: no memory for a task of %u bytes\n", size);
    wqTrace("%s", message);
    if (!g_fail_told) {
        g_fail_told = true;
        if (g_fail_hook) g_fail_hook(message);
    }
}

task_header* task_make(task_update_fn update, u32 size, task_header* parent, u8 list) {
    const u32 bytes = size < sizeof(task_header) ? u32(sizeof(task_header)) : size;
    void* memory = task_alloc(bytes);
    if (!memory) {
        report_no_room(bytes);
        return nullptr;
    }
    block_of(memory)->holds_task = 1;
    task_header* task = new (memory) task_header{};   // the header zeroed; the work area is the caller's
    task->serial = g_serial;
    if (++g_serial == 0) g_serial = 1;                  // 0 means ended: never hand it out
    task->alive = 1;
    task->parent = parent;
    task->update = update;
    task->list = list;
    task_header*& first = list == task_in_child_list ? parent->first_child : parent->first_pre;
    task_header*& last = list == task_in_child_list ? parent->last_child : parent->last_pre;
    task->previous = last;
    if (last) last->next = task;
    else first = task;
    last = task;
    return task;
}

// Leaves the task's own links alone, so a walk that is in it goes on to its children and its
// former next sibling.
void task_unlink(task_header* task) {
    task_header* parent = task->parent;
    if (!parent) return;
    task_header*& first = task->list == task_in_child_list ? parent->first_child : parent->first_pre;
    task_header*& last = task->list == task_in_child_list ? parent->last_child : parent->last_pre;
    if (task->previous) task->previous->next = task->next;
    else if (first == task) first = task->next;
    if (task->next) task->next->previous = task->previous;
    else if (last == task) last = task->previous;
}

void task_walk(task_header* task) {
    for (task_header* x = task->first_pre; x; x = x->next) {
        g_current = x;
        task_walk(x);
    }
    g_current = task;
    if (task->update) {
        if (task->skip == task_skip_first) {
            task->skip = 0;
        } else {
            g_running = task;
            try {
                task->update(task);
            } catch (const task_end_signal&) {
                // The task ended itself: its children are still walked this frame, so they
                // see the end (the parent's serial is 0) before it is freed.
            }
            g_running = nullptr;
        }
    }
    for (task_header* x = task->first_child; x; x = x->next) {
        g_current = x;
        task_walk(x);
    }
    g_current = nullptr;
}

// Appends to the collection chain (through ended_next) every task of one list not collected yet.
void collect_list(task_header* first, task_header*& tail) {
    for (task_header* x = first; x; x = x->next) {
        if (x->doomed) continue;
        x->doomed = 1;
        x->ended_next = nullptr;
        tail->ended_next = x;
        tail = x;
    }
}

}  // namespace

task_header* task_create(task_update_fn update, u32 size) {
    task_header* parent = (!g_current || g_current == &g_root || !g_current->parent) ? &g_root : g_current->parent;
    return task_make(update, size, parent, task_in_pre_list);
}

task_header* task_create_child(task_update_fn update, u32 size, task_header* parent) {
    if (!parent) {
        wqTrace("task: child asked for without a parent\n");
        return nullptr;
    }
    task_header* task = task_make(update, size, parent, task_in_child_list);
    if (!task) return nullptr;
    ++parent->child_count;
    task->skip = task_skip_first;
    return task;
}

u32 task_adopt(task_header* task, task_header* parent) {
    if (!task || task == &g_root || !task->alive || task->doomed || !parent) return 0;
    if (parent != &g_root && (!parent->alive || parent->doomed)) return 0;
    for (const task_header* p = parent; p; p = p->parent)
        if (p == task) return 0;   // under itself: the tree would lose the branch
    task_unlink(task);
    task->parent = parent;
    task->list = task_in_child_list;
    task->previous = parent->last_child;
    task->next = nullptr;
    if (parent->last_child) parent->last_child->next = task;
    else parent->first_child = task;
    parent->last_child = task;
    ++parent->child_count;
    return 1;
}

void task_run_tree(task_header* task) {
    if (!task || refuse_in_walk("a walk")) return;
    // Restores the walk state however the walk is left, also by an exception that is not ours.
    struct walk_scope {
        walk_scope() { ++g_walk_depth; }
        ~walk_scope() {
            --g_walk_depth;
            g_running = nullptr;
            g_current = nullptr;
        }
    } scope;
    g_current = task;
    task_walk(task);
}

void task_end_current() {
    // An update that caught our exit and called again ends nothing more: it is sent out again.
    if (g_running && !g_running->alive) throw task_end_signal{};
    task_header* task = g_current;
    if (!task || task == &g_root || !task->alive) return;
    task_unlink(task);
    g_current = task->parent ? task->parent : &g_root;
    task->ended_next = g_ended;
    g_ended = task;
    task->serial = 0;
    task->alive = 0;
    if (g_running) throw task_end_signal{};
}

task_header* task_get_current() { return g_current; }

task_header* task_get_root() { return &g_root; }

task_header* task_save_current(task_header*) {
    g_saved_current = g_current;
    return g_current;
}

task_header* task_reget_current(task_header*) { return g_current; }

task_header* task_checked(task_header* task, u32 serial) {
    if (!task || serial == 0) return nullptr;
    const auto wanted = reinterpret_cast<uintptr_t>(task);
    for (task_block* b = g_heap; b; b = b->older) {
        if (reinterpret_cast<uintptr_t>(b + 1) != wanted) continue;
        return task->alive && task->serial == serial ? task : nullptr;
    }
    return nullptr;
}

void task_attach_block(task_header* task, void* block) {
    if (task) task->attached_block = block;
}

void task_clear_work(task_header* task) {
    if (!task || task == &g_root) return;
    task_block* block = block_of(task);
    const u64 contents = u64(-s64(block->minus_size)) - sizeof(task_block);
    if (contents <= sizeof(task_header)) return;
    std::memset(task + 1, 0, contents - sizeof(task_header));
}

task_header* task_start_tree(task_update_fn set_up) {
    if (refuse_in_walk("a new tree")) return g_current;
    g_current = &g_root;
    g_ended = nullptr;   // tasks still on it stay in the heap until task_free_all
    g_root.update = nullptr;
    g_root.alive = 1;
    g_root.serial = 0;
    if (g_root.first_pre && g_root.first_child) {
        g_root.first_child = nullptr;   // detached; their blocks go with task_free_all
        g_root.last_child = nullptr;
    }
    if (set_up) set_up(&g_root);
    return g_current;
}

void task_free_ended() {
    if (!g_ended || refuse_in_walk("freeing ended tasks")) return;
    // Everything under an ended task goes with it. Mark first, free after, so that no task
    // is freed twice and no link is read from a freed task, however the lists overlap.
    for (task_header* e = g_ended; e; e = e->ended_next) e->doomed = 1;
    task_header head{};
    task_header* tail = &head;
    for (task_header* e = g_ended; e; e = e->ended_next) {
        collect_list(e->first_pre, tail);
        collect_list(e->first_child, tail);
    }
    for (task_header* x = head.ended_next; x; x = x->ended_next) {
        collect_list(x->first_pre, tail);
        collect_list(x->first_child, tail);
    }
    for (task_header* e = g_ended; e;) {
        task_header* next = e->ended_next;
        task_drop(e);
        e = next;
    }
    g_ended = nullptr;
    for (task_header* x = head.ended_next; x;) {
        task_header* next = x->ended_next;
        task_drop(x);
        x = next;
    }
}

void task_free_all() {
    if (refuse_in_walk("freeing every task")) return;
    while (g_heap) heap_unlink(g_heap);
    g_root = task_header{};
    g_current = &g_root;
    g_ended = nullptr;
    g_saved_current = nullptr;
    for (u32 i = 0; i < g_drop_hook_count; ++i) g_drop_hooks[i]();
}

void task_release_all() { task_free_all(); }

u32 task_add_free_watch(task_free_watch watch) {
    if (!watch) return 0;
    for (u32 i = 0; i < g_free_watch_count; ++i)
        if (g_free_watches[i] == watch) return 1;
    if (g_free_watch_count == task_free_watches_max) {
        wqTrace("task: no room for another free watch\n");
        return 0;
    }
    g_free_watches[g_free_watch_count++] = watch;
    return 1;
}

u32 task_add_heap_drop_hook(task_heap_drop_hook hook) {
    if (!hook) return 0;
    for (u32 i = 0; i < g_drop_hook_count; ++i)
        if (g_drop_hooks[i] == hook) return 1;
    if (g_drop_hook_count == task_heap_drop_hooks_max) {
        wqTrace("task: no room for another heap-drop hook\n");
        return 0;
    }
    g_drop_hooks[g_drop_hook_count++] = hook;
    return 1;
}

void* task_alloc(u32 size) {
    const u64 bytes = ((u64(size) + 15) & ~u64(15)) + sizeof(task_block);
    if (bytes > task_block_max) return nullptr;
    auto* block = static_cast<task_block*>(wqMalloc(u32(bytes)));
    if (!block) return nullptr;
    block->minus_size = -s32(bytes);
    block->tag = task_block_live;
    block->holds_task = 0;
    block->newer = nullptr;
    block->older = g_heap;
    if (g_heap) g_heap->newer = block;
    g_heap = block;
    return block + 1;
}

void* task_alloc_block(u32 size) { return task_alloc(size); }

void task_free_block(void* contents) {
    if (!contents) return;
    // Compared by address, so a pointer from anywhere else is never read through.
    const auto wanted = reinterpret_cast<uintptr_t>(contents);
    for (task_block* b = g_heap; b; b = b->older) {
        if (reinterpret_cast<uintptr_t>(b + 1) != wanted) continue;
        // A task is the tree's: an ended one goes with the ended list, a live one is still
        // linked (and perhaps walked). Freed here, the tree would read and free it again.
        if (b->holds_task) {
            const auto* task = static_cast<const task_header*>(contents);
            if (task->alive) wqTrace("task: live task %p is not freed as a plain block\n", contents);
            return;
        }
        heap_unlink(b);
        return;
    }
}

task_fail_hook task_set_fail_hook(task_fail_hook hook) {
    task_fail_hook previous = g_fail_hook;
    g_fail_hook = hook;
    return previous;
}

// Set by every actor and prop update before it calls the toolbox (framework_services.h).
actor* g_current_actor = nullptr;
