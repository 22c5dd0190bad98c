// The first live task of the tree that a test looks for, at any depth: a script's spawns are
// made in its parent's lists, so a walk of the root's pre list alone would miss them.
#pragma once

#include <vector>

#include "actor_record.h"
#include "task_tree.h"

namespace game_runner {

template <typename Match>
actor* find_live_task(task_header* list, const Match& match, u32 depth = 0) {
    for (task_header* t = list; t && depth < 16; t = t->next) {
        if (t->alive && match(t)) return reinterpret_cast<actor*>(t);
        if (actor* a = find_live_task(t->first_pre, match, depth + 1)) return a;
        if (actor* a = find_live_task(t->first_child, match, depth + 1)) return a;
    }
    return nullptr;
}

// The first live task with this update, searched from the root.
inline actor* find_live_task(task_update_fn update) {
    return find_live_task(task_get_root()->first_pre, [update](const task_header* t) { return t->update == update; });
}

// Every live task with this update, at any depth, in the tree's order.
inline void collect_live_tasks(task_header* list, task_update_fn update, std::vector<task_header*>& out, u32 depth = 0) {
    for (task_header* t = list; t && depth < 64; t = t->next) {
        if (t->alive && t->update == update) out.push_back(t);
        collect_live_tasks(t->first_pre, update, out, depth + 1);
        collect_live_tasks(t->first_child, update, out, depth + 1);
    }
}
template <typename T = task_header> std::vector<T*> live_tasks(task_update_fn update) {
    std::vector<task_header*> found;
    collect_live_tasks(task_get_root()->first_pre, update, found);
    collect_live_tasks(task_get_root()->first_child, update, found);
    std::vector<T*> out;
    for (task_header* t : found) out.push_back(reinterpret_cast<T*>(t));
    return out;
}

// Every live task of the tree below `t` (its pre and child lists, at any depth) and `t` itself.
template <typename Fn> void for_each_live_task(task_header* t, Fn&& fn, u32 depth = 0) {
    if (depth >= 64) return;
    for (task_header* c = t->first_pre; c; c = c->next) for_each_live_task(c, fn, depth + 1);
    for (task_header* c = t->first_child; c; c = c->next) for_each_live_task(c, fn, depth + 1);
    if (t->alive) fn(t);
}

} // namespace game_runner
