// The task tree and the task heap. Every game object (a scene's controller, an actor, a word
// target, an effect, a sprite, a timer) is a task: a task_header followed by the object's own
// work area, in one block of the task heap. Tasks hang under one static root; the running
// scene walks its tree once a frame, each task's pre list first, then its own update, then
// its child list. An object changes behaviour by storing another update in its header.
//
// Main thread only. Updates are plain functions that may not be noexcept and must not swallow
// exceptions they do not know: task_end_current leaves the running update by throwing a
// private exception that only the walk catches, so destructors on the way out still run.
#pragma once

#include "wq_types.h"

struct task_header;
using task_update_fn = void (*)(task_header* task);

constexpr u32 task_serial_first = 0x10000;   // serial of the first task a process makes
constexpr u8 task_skip_first = 0xFF;         // skip byte of a child that has not been walked yet

// Which list of its parent holds a task.
enum : u8 {
    task_in_pre_list = 0,     // made by task_create: walked before the parent's update
    task_in_child_list = 1,   // made by task_create_child: walked after it
};

// At the start of every task. Sizes come from sizeof; the work area follows at
// sizeof(task_header), on a 16-byte boundary.
struct alignas(16) task_header {
    task_update_fn update;     // called once per walk; null: no update
    u32 serial;                // from the serial counter; 0 once the task has ended
    u32 alive;                 // 1 from creation, 0 once ended
    void* attached_block;      // owner's extra task-heap block; the tree never frees it
    task_header* ended_next;   // next task on the ended list
    task_header* previous;     // neighbours in the list that holds this task (null at the ends)
    task_header* next;
    task_header* parent;       // whose list holds it; the root for top-level tasks
    task_header* first_child;  // child list, walked after the update
    task_header* last_child;
    task_header* first_pre;    // pre list, walked before the update
    task_header* last_pre;
    u16 child_count;           // +1 for each task_create_child on this parent; never lowered
    u8 skip;                   // task_skip_first until a child's first walk, else 0
    u8 owner;                  // 0 at creation, free for the owner (actors: 0x39 while they carry a word target)
    u8 list;                   // task_in_pre_list or task_in_child_list
    u8 doomed;                 // set while task_free_ended collects what it frees
};
static_assert(sizeof(task_header) % 16 == 0, "the work area must start on a 16-byte boundary");

// Size to pass to task_create for a task whose work area is a Work after the header. An object
// that starts with its own task_header member passes sizeof(object) instead.
template <class Work>
constexpr u32 task_size_with() {
    static_assert(alignof(Work) <= 16, "task work areas are 16-byte aligned");
    return u32(sizeof(task_header) + sizeof(Work));
}

// The work area behind a task's header.
template <class Work>
Work* task_work(task_header* task) {
    return reinterpret_cast<Work*>(task + 1);
}

// Tasks. Size counts the header and the work area; a smaller size still gets a whole header.
task_header* task_create(task_update_fn update, u32 size);   // end of the pre list of the current task's parent (the root outside a walk); null when the heap has no room
task_header* task_create_child(task_update_fn update, u32 size, task_header* parent);  // end of parent's child list, skips its first update; null on no room or null parent
// Moves a live task, with everything under it, to the end of parent's child list; 1 when moved.
// Refused (0) for the root, an ended task, an ended parent or a parent under the task. A task
// that moves itself during its own update has its children walked as usual, but the walk does
// not go on to its former later siblings in that frame: meant for a task whose parent has ended.
u32 task_adopt(task_header* task, task_header* parent);
void task_run_tree(task_header* task);                        // walks task's tree once; refused (traced) during a walk; current is null after
void task_end_current();                                      // ends the current task; in a walk, does not return to the calling update; root or none: nothing
task_header* task_get_current();                              // the task being walked, the root, or null
task_header* task_get_root();                                 // the static root (no work area)
task_header* task_save_current(task_header* unused);          // the current task, also kept in a word of its own; changes nothing
task_header* task_reget_current(task_header* unused);         // the current task; changes nothing
// A reference kept across frames is a task and the serial it had: task while it is a live task
// of the heap with that serial, else null. The heap is searched by address first, so a task that
// has been freed (its block perhaps handed to another task since) is never read through.
task_header* task_checked(task_header* task, u32 serial);
void task_attach_block(task_header* task, void* block);       // records block in task's attached_block; null task: nothing
void task_clear_work(task_header* task);                      // zeroes the task's block from the end of its header to the end of the block
task_header* task_start_tree(task_update_fn set_up);          // root current, ended list dropped, calls set_up (may be null); returns the current task; refused during a walk
void task_free_ended();                                       // frees the tasks ended since the last call, each with every task under it; refused during a walk
void task_free_all();                                         // frees every task-heap block and resets the root; refused during a walk
void task_release_all();                                      // task_free_all, for shutdown

// Task heap: blocks from the kernel's system pool, on one list, newest first.
void* task_alloc(u32 size);                 // 16-byte aligned block of at least size bytes, or null
void* task_alloc_block(u32 size);           // task_alloc under its second name
void task_free_block(void* block);          // frees one block; null, a block not in the heap or a task (the tree frees those): nothing

// Called at the end of every task_free_all, once the heap is empty: a module that keeps pointers
// to heap blocks outside any task forgets them here, whichever scene change or reset dropped
// the heap. A hook may not make or free blocks. Adding a hook twice keeps one; 0 when the list
// of task_heap_drop_hooks_max is full (traced).
using task_heap_drop_hook = void (*)();
constexpr u32 task_heap_drop_hooks_max = 8;
u32 task_add_heap_drop_hook(task_heap_drop_hook hook);

// Called for each task that task_free_ended frees (an ended task and everything under it),
// just before its block goes back: a module that keeps pointers to tasks outside the tree
// forgets that one. A watch may not make, end or free tasks. Adding a watch twice keeps one; 0
// when the list of task_free_watches_max is full (traced). task_free_all tells the heap-drop
// hooks instead.
using task_free_watch = void (*)(task_header* task);
constexpr u32 task_free_watches_max = 4;
u32 task_add_free_watch(task_free_watch watch);

// Told once per process, on the first task that could not be made, so the shell can tell the
// player; every failure is also traced. Returns the previous hook.
using task_fail_hook = void (*)(const char* message);
task_fail_hook task_set_fail_hook(task_fail_hook hook);
