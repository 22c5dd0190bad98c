// The task tree and task heap: walk order over frames, tasks that end themselves, list links
// after unlinking, what is freed and when, the heap's blocks, and what is refused mid-walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "task_tree.h"
#include "wq_kernel.h"
#include "src/task_heap_environment.h"

namespace {

u32 g_first_serial = 0;

// The system pool the task heap allocates from, for the whole program, as the game makes it.
class FirstSerialEnvironment : public TaskHeapEnvironment {
protected:
    // The first task of the process, before any test could make one.
    void started() override {
        task_header* first = task_create(nullptr, sizeof(task_header));
        g_first_serial = first ? first->serial : 0;
        task_free_all();
    }
};
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new FirstSerialEnvironment);

u32 blocks_in_use() {
    MemoryPoolInfo info{};
    wqGetMemoryInfo(&info);
    return info.blocks_in_use;
}

std::vector<std::string> g_log;

std::string take_log() {
    std::string text;
    for (const std::string& entry : g_log) text += (text.empty() ? "" : " ") + entry;
    g_log.clear();
    return text;
}

// Logs when the update it lives in is left, however that happens.
struct leave_logger {
    const char* name;
    ~leave_logger() { g_log.push_back(std::string("~") + name); }
};

// The work area of every test task: a name for the log and what to do on which update.
struct probe {
    const char* name;
    u32 updates;
    u32 end_on;                      // ends itself on this update (1 = its first); 0 never
    bool end_now;                    // ends itself on its next update
    void (*act)(task_header* task);  // called on its first update
};

void probe_update(task_header* task) {
    probe* p = task_work<probe>(task);
    ++p->updates;
    g_log.push_back(p->name);
    if (p->act && p->updates == 1) p->act(task);
    if (p->end_now || p->end_on == p->updates) {
        leave_logger leaving{p->name};
        task_end_current();
        g_log.push_back(std::string(p->name) + "-after-end");
    }
}

probe* init_probe(task_header* task, const char* name, u32 end_on = 0, void (*act)(task_header*) = nullptr) {
    probe* p = task_work<probe>(task);
    *p = probe{name, 0, end_on, false, act};
    return p;
}

// A task made with task_create (parent chosen by the current task) or as parent's child.
task_header* make(const char* name, task_header* parent = nullptr, u32 end_on = 0,
                  void (*act)(task_header*) = nullptr) {
    task_header* task = parent ? task_create_child(probe_update, task_size_with<probe>(), parent)
                               : task_create(probe_update, task_size_with<probe>());
    if (task) init_probe(task, name, end_on, act);
    return task;
}

const char* name_of(task_header* task) { return task_work<probe>(task)->name; }

std::string frame() {
    task_run_tree(task_get_root());
    return take_log();
}

// Every link of one list agrees with its neighbours, its parent and the parent's first and last.
void expect_list(task_header* parent, u8 list, const std::vector<task_header*>& expected) {
    task_header* first = list == task_in_child_list ? parent->first_child : parent->first_pre;
    task_header* last = list == task_in_child_list ? parent->last_child : parent->last_pre;
    std::vector<task_header*> found;
    task_header* previous = nullptr;
    for (task_header* x = first; x && found.size() <= expected.size(); x = x->next) {
        EXPECT_EQ(x->previous, previous) << name_of(x);
        EXPECT_EQ(x->parent, parent) << name_of(x);
        EXPECT_EQ(x->list, list) << name_of(x);
        found.push_back(x);
        previous = x;
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(last, previous);
    if (expected.empty()) {
        EXPECT_EQ(first, nullptr);
    }
}

// Every list of the tree below task is consistent (used after each churn frame).
u32 check_tree(task_header* task, u32 depth = 0) {
    u32 count = 0;
    for (u8 list : {task_in_pre_list, task_in_child_list}) {
        task_header* previous = nullptr;
        for (task_header* x = list == task_in_child_list ? task->first_child : task->first_pre; x; x = x->next) {
            if (x->previous != previous || x->parent != task || x->list != list || !x->alive) {
                ADD_FAILURE() << "broken link at depth " << depth;
                return count;
            }
            previous = x;
            count += 1 + check_tree(x, depth + 1);
        }
        if ((list == task_in_child_list ? task->last_child : task->last_pre) != previous)
            ADD_FAILURE() << "wrong last task at depth " << depth;
    }
    return count;
}

std::string g_trace;
void capture_trace(const char* text) { g_trace += text; }

class TaskTree : public ::testing::Test {
protected:
    void SetUp() override {
        task_free_all();
        g_log.clear();
        g_trace.clear();
        start_blocks = blocks_in_use();
    }
    void TearDown() override { task_free_all(); }
    u32 start_blocks = 0;
};

// --- walk order ----------------------------------------------------------------------------

task_header* g_a = nullptr;
task_header* g_ac = nullptr;

void ac_act(task_header*) { make("AP"); }   // from a child-list task: into A's pre list, walked already
void a_act(task_header* a) {
    g_ac = make("AC", a, 0, ac_act);            // a child waits a frame
    make("A2");                                 // from a pre-list task: runs this frame, after B
}
void build_ab(task_header*) {
    g_a = make("A", nullptr, 0, a_act);
    make("B");
}

TEST_F(TaskTree, WalkOrderOverThreeFrames) {
    EXPECT_EQ(task_start_tree(build_ab), task_get_root());
    EXPECT_EQ(frame(), "A B A2");
    ASSERT_NE(g_ac, nullptr);
    EXPECT_EQ(g_ac->skip, 0);                   // walked once, without its update
    EXPECT_EQ(g_a->child_count, 1);
    EXPECT_EQ(task_get_current(), nullptr);
    EXPECT_EQ(frame(), "A AC B A2");
    EXPECT_EQ(frame(), "AP A AC B A2");
}

TEST_F(TaskTree, ChildSkipsOnlyItsFirstWalk) {
    task_header* parent = make("P");
    task_header* child = make("C", parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->skip, task_skip_first);
    EXPECT_EQ(parent->child_count, 1);
    task_header* plain = make("Q");
    EXPECT_EQ(plain->skip, 0);
    EXPECT_EQ(frame(), "P Q");
    EXPECT_EQ(frame(), "P C Q");
    // The count stays when the child has gone.
    task_work<probe>(child)->end_now = true;
    EXPECT_EQ(frame(), "P C ~C Q");
    task_free_ended();
    EXPECT_EQ(parent->child_count, 1);
    EXPECT_EQ(parent->first_child, nullptr);
}

// --- ending ----------------------------------------------------------------------------------

task_header *g_e, *g_f, *g_fc, *g_s;

void ec1_act(task_header*) { make("EP"); }   // into the pre list of E, which has just ended
void build_ending(task_header*) {
    g_f = make("F", nullptr, 1);               // ends in its first update
    g_fc = make("FC", g_f);
    g_e = make("E", nullptr, 2);
    task_header* ec1 = make("EC1", g_e, 0, ec1_act);
    make("ECC", ec1);
    make("EC2", g_e);
    g_s = make("S");
}

TEST_F(TaskTree, EndCurrentLeavesAtOnceAndFreesTheSubtreeAfterThePresent) {
    task_start_tree(build_ending);
    ASSERT_NE(g_s, nullptr);
    const u32 built = blocks_in_use();
    EXPECT_EQ(built, start_blocks + 7);

    // F leaves its first update at once; its child is still walked this frame.
    EXPECT_EQ(frame(), "F ~F E S");
    EXPECT_EQ(g_f->alive, 0u);
    EXPECT_EQ(g_f->serial, 0u);
    EXPECT_EQ(g_fc->skip, 0);
    EXPECT_EQ(blocks_in_use(), built);   // nothing freed before the present
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), built - 2);
    expect_list(task_get_root(), task_in_pre_list, {g_e, g_s});

    // E ends in its second update; its children see the end in the same frame and make
    // another task under it, and the walk goes on to E's next sibling.
    EXPECT_EQ(frame(), "E ~E EC1 ECC EC2 S");
    EXPECT_EQ(g_e->serial, 0u);
    expect_list(task_get_root(), task_in_pre_list, {g_s});
    EXPECT_EQ(blocks_in_use(), built - 2 + 1);
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), built - 2 + 1 - 5);   // E, EP, EC1, ECC, EC2
    EXPECT_EQ(frame(), "S");
    task_free_ended();                                // an empty ended list frees nothing
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
}

// A task handed back as a plain block stays the tree's: an ended one is freed once, with the
// ended list, and a live one stays linked and walked. Freed at once, the tree read both again.
TEST_F(TaskTree, ATaskHandedBackAsAPlainBlockIsLeftToTheTree) {
    const TraceProc previous = wqSetTraceProc(capture_trace);
    task_header* gone = make("G", nullptr, 1);
    task_header* live = make("L");
    EXPECT_EQ(frame(), "G ~G L");
    task_free_block(gone);
    EXPECT_EQ(blocks_in_use(), start_blocks + 2);
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
    EXPECT_EQ(g_trace, "");

    task_free_block(live);
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
    EXPECT_NE(g_trace.find("not freed as a plain block"), std::string::npos);
    EXPECT_EQ(frame(), "L");
    wqSetTraceProc(previous);
}

// A checked reference reads its task only while the heap still holds it under that serial.
TEST_F(TaskTree, ACheckedReferenceResolvesOnlyTheLiveTaskItWasTakenFrom) {
    task_header* t = make("T", nullptr, 2);
    ASSERT_NE(t, nullptr);
    const u32 serial = t->serial;
    EXPECT_EQ(task_checked(t, serial), t);
    EXPECT_EQ(task_checked(t, serial + 1), nullptr);
    EXPECT_EQ(task_checked(t, 0), nullptr);
    EXPECT_EQ(task_checked(nullptr, serial), nullptr);
    task_header outside{};
    outside.alive = 1;
    outside.serial = serial;
    EXPECT_EQ(task_checked(&outside, serial), nullptr);   // not a block of the heap
    frame();
    frame();                                              // T ends
    EXPECT_EQ(task_checked(t, serial), nullptr);
    task_free_ended();
    EXPECT_EQ(task_checked(t, serial), nullptr);
    task_header* again = make("again");                   // may take the freed block
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(task_checked(t, serial), nullptr);
    EXPECT_EQ(task_checked(again, again->serial), again);
}

u32 g_parent_serial_seen = 1;
void word_target_update(task_header* task) {
    g_parent_serial_seen = task->parent->serial;
    g_log.push_back("W");
}

TEST_F(TaskTree, ActorEndingTakesItsWordTargetWithIt) {
    task_header* actor = make("actor");
    task_header* target = task_create_child(word_target_update, task_size_with<probe>(), actor);
    ASSERT_NE(target, nullptr);
    actor->owner = 0x39;
    task_header* other = make("other");
    EXPECT_EQ(frame(), "actor other");
    EXPECT_EQ(frame(), "actor W other");
    const u32 before = blocks_in_use();
    task_work<probe>(actor)->end_now = true;
    EXPECT_EQ(frame(), "actor ~actor W other");
    EXPECT_EQ(g_parent_serial_seen, 0u);   // the target learnt of the end in the same frame
    EXPECT_EQ(target->alive, 1u);
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), before - 2);
    expect_list(task_get_root(), task_in_pre_list, {other});
}

// A word target whose actor ends moves itself, with its own child, under the root.
void adopting_target_update(task_header* task) {
    g_log.push_back(name_of(task));
    if (task->parent->serial == 0) {
        EXPECT_EQ(task_adopt(task, task_get_root()), 1u);
    }
}

TEST_F(TaskTree, AdoptedTaskOutlivesItsEndedParentWithItsChildren) {
    task_header* actor = make("actor");
    task_header* target = task_create_child(adopting_target_update, task_size_with<probe>(), actor);
    init_probe(target, "T");
    task_header* grade = make("G", target);
    task_header* other = make("other");
    frame();
    frame();
    task_work<probe>(actor)->end_now = true;
    // The moved target's children are walked on, and the root's child list meets it once more.
    EXPECT_EQ(frame(), "actor ~actor T G other T G");
    task_free_ended();
    expect_list(task_get_root(), task_in_pre_list, {other});
    expect_list(task_get_root(), task_in_child_list, {target});
    expect_list(target, task_in_child_list, {grade});
    EXPECT_EQ(frame(), "other T G");
    EXPECT_EQ(check_tree(task_get_root()), 3u);

    // Refused: the root, an ended task or parent, a parent under the task, nothing at all.
    EXPECT_EQ(task_adopt(task_get_root(), target), 0u);
    EXPECT_EQ(task_adopt(target, grade), 0u);
    EXPECT_EQ(task_adopt(target, target), 0u);
    EXPECT_EQ(task_adopt(nullptr, target), 0u);
    EXPECT_EQ(task_adopt(grade, nullptr), 0u);
    task_work<probe>(other)->end_now = true;
    frame();
    EXPECT_EQ(task_adopt(grade, other), 0u) << "an ended parent";
    EXPECT_EQ(task_adopt(other, target), 0u) << "an ended task";
    // Moving a live task between live parents keeps every list whole.
    EXPECT_EQ(task_adopt(grade, task_get_root()), 1u);
    expect_list(task_get_root(), task_in_child_list, {target, grade});
    expect_list(target, task_in_child_list, {});
}

TEST_F(TaskTree, ParentAndFirstChildEndingInOneFrameAreEachFreedOnce) {
    task_header* parent = make("P");
    task_header* first = make("C1", parent);
    task_header* second = make("C2", parent);
    make("G", first);
    frame();
    frame();
    const u32 before = blocks_in_use();
    task_work<probe>(parent)->end_now = true;
    task_work<probe>(first)->end_now = true;   // ends after its parent, in the same walk
    EXPECT_EQ(frame(), "P ~P C1 ~C1 G C2");
    expect_list(parent, task_in_child_list, {second});
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), before - 4);
    // The heap list is still whole: everything else goes too.
    task_free_all();
    EXPECT_EQ(blocks_in_use(), start_blocks);
}

void swallow_update(task_header* task) {
    g_log.push_back("X");
    try {
        task_end_current();
    } catch (...) {
        g_log.push_back("swallowed");
    }
    task_end_current();   // must neither return nor end the parent that is now current
    g_log.push_back("X-after-end");
    (void)task;
}

TEST_F(TaskTree, AnUpdateThatCatchesItsExitStillLeavesAndEndsNothingElse) {
    task_header* parent = make("P");
    task_header* x = task_create_child(swallow_update, sizeof(task_header), parent);
    ASSERT_NE(x, nullptr);
    frame();
    EXPECT_EQ(frame(), "P X swallowed");
    EXPECT_EQ(x->alive, 0u);
    EXPECT_EQ(parent->alive, 1u);
    expect_list(task_get_root(), task_in_pre_list, {parent});
    expect_list(parent, task_in_child_list, {});
}

// --- unlinking --------------------------------------------------------------------------------

std::vector<task_header*> g_members;
void build_both_root_lists(task_header* root) {
    for (const char* name : {"T0", "T1", "T2", "T3", "T4"}) g_members.push_back(make(name));
    for (const char* name : {"C0", "C1", "C2", "C3", "C4"}) g_members.push_back(make(name, root));
}

// Ends the members of one list in the order given (middle, first, last, then the rest, down
// to the only one left) and checks both lists of the parent after each.
TEST_F(TaskTree, UnlinkingFirstMiddleAndLastKeepsEveryListWhole) {
    for (u8 list : {task_in_pre_list, task_in_child_list}) {
        SCOPED_TRACE(int(list));
        task_free_all();
        g_members.clear();
        task_start_tree(build_both_root_lists);
        ASSERT_EQ(g_members.size(), 10u);
        EXPECT_EQ(frame(), "T0 T1 T2 T3 T4");   // the children skip their first walk
        std::vector<task_header*> pre(g_members.begin(), g_members.begin() + 5);
        std::vector<task_header*> children(g_members.begin() + 5, g_members.end());
        std::vector<task_header*>& changing = list == task_in_pre_list ? pre : children;
        const std::vector<task_header*> order = {changing[2], changing[0], changing[4], changing[3], changing[1]};
        for (task_header* victim : order) {
            task_work<probe>(victim)->end_now = true;
            frame();
            EXPECT_EQ(victim->alive, 0u);
            std::erase(changing, victim);
            expect_list(task_get_root(), task_in_pre_list, pre);
            expect_list(task_get_root(), task_in_child_list, children);
            // The next walk meets exactly the tasks that are left, in order.
            std::string expected;
            for (task_header* t : pre) expected += (expected.empty() ? "" : " ") + std::string(name_of(t));
            for (task_header* t : children) expected += (expected.empty() ? "" : " ") + std::string(name_of(t));
            task_free_ended();
            EXPECT_EQ(frame(), expected);
        }
    }
}

// A first child that gains a pre list of its own keeps it apart from its parent's child list.
task_header *g_p, *g_c1, *g_c2, *g_g, *g_gp;
void g_act(task_header*) { g_gp = make("GP"); }              // into C1's pre list
void c1_act(task_header* c1) { g_g = make("G", c1, 0, g_act); }
void build_first_child(task_header*) {
    g_p = make("P");
    g_c1 = make("C1", g_p, 0, c1_act);
    g_c2 = make("C2", g_p);
}

TEST_F(TaskTree, FirstChildWithAPreListKeepsBothListsApart) {
    task_start_tree(build_first_child);
    EXPECT_EQ(frame(), "P");
    EXPECT_EQ(frame(), "P C1 C2");
    EXPECT_EQ(frame(), "P C1 G C2");
    ASSERT_NE(g_gp, nullptr);
    task_header* c3 = make("C3", g_p);
    expect_list(g_p, task_in_child_list, {g_c1, g_c2, c3});
    expect_list(g_c1, task_in_pre_list, {g_gp});
    expect_list(g_c1, task_in_child_list, {g_g});
    EXPECT_EQ(frame(), "P GP C1 G C2");

    const u32 before = blocks_in_use();
    task_work<probe>(g_c1)->end_now = true;
    EXPECT_EQ(frame(), "P GP C1 ~C1 G C2 C3");
    expect_list(g_p, task_in_child_list, {g_c2, c3});
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), before - 3);   // C1 with its pre list and its child
}

// --- churn -------------------------------------------------------------------------------------

u32 g_rng = 12345;
u32 next_random() {
    g_rng = g_rng * 1664525u + 1013904223u;
    return g_rng >> 16;
}
enum { churn_running, churn_releasing, churn_closing };
int g_churn_phase = churn_running;
u32 g_churn_block_cap = 0;

// The tree never frees attached blocks: an owner that ends gives back its own and those of
// everything under it, which goes with it.
void release_attached(task_header* task) {
    task_free_block(task->attached_block);
    task->attached_block = nullptr;
    for (task_header* x = task->first_pre; x; x = x->next) release_attached(x);
    for (task_header* x = task->first_child; x; x = x->next) release_attached(x);
}

void churn_update(task_header* task) {
    if (g_churn_phase == churn_releasing) {
        task_free_block(task->attached_block);
        task->attached_block = nullptr;
        return;
    }
    if (g_churn_phase == churn_closing) {
        // Only the top level ends: everything under it must go with it.
        if (task->parent == task_get_root()) task_end_current();
        return;
    }
    // A task whose line has ended this frame is being walked one last time: it makes nothing.
    for (task_header* up = task->parent; up && up != task_get_root(); up = up->parent)
        if (!up->alive) return;
    const u32 roll = next_random() % 100;
    if (roll < 15 && blocks_in_use() < g_churn_block_cap) {
        task_header* made = (roll & 1) ? task_create(churn_update, sizeof(task_header))
                                       : task_create_child(churn_update, sizeof(task_header), task);
        ASSERT_NE(made, nullptr);
        if (roll < 3) task_attach_block(made, task_alloc(48));
    } else if (roll >= 95) {
        release_attached(task);
        task_end_current();
    }
}

void build_churn(task_header*) {
    for (int i = 0; i < 8; ++i) task_create(churn_update, sizeof(task_header));
}

TEST_F(TaskTree, ChurnReturnsThePoolToItsBlockCount) {
    g_churn_phase = churn_running;
    g_churn_block_cap = start_blocks + 400;
    task_start_tree(build_churn);
    u32 most = 0;
    for (int f = 0; f < 400; ++f) {
        frame();
        task_free_ended();
        const u32 live = check_tree(task_get_root());
        most = std::max(most, live);
        if (live == 0) task_start_tree(build_churn);   // everything died out: start again
        if (HasFailure()) return;
    }
    EXPECT_GT(most, 50u);   // the churn really grew wide, deep trees
    g_churn_phase = churn_releasing;
    frame();
    g_churn_phase = churn_closing;
    frame();
    g_churn_phase = churn_running;
    EXPECT_EQ(check_tree(task_get_root()), 0u);
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), start_blocks);
}

// --- outside a walk ----------------------------------------------------------------------------

TEST_F(TaskTree, OutsideAWalkTasksGoUnderTheRootAndEndingDoesNothing) {
    task_header* a = make("A");
    frame();
    EXPECT_EQ(task_get_current(), nullptr);
    task_header* b = make("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent, task_get_root());
    expect_list(task_get_root(), task_in_pre_list, {a, b});

    const u32 before = blocks_in_use();
    task_end_current();   // no current task
    task_start_tree(nullptr);
    EXPECT_EQ(task_get_current(), task_get_root());
    task_end_current();   // the root is never ended
    EXPECT_EQ(task_get_current(), task_get_root());
    EXPECT_EQ(task_get_root()->alive, 1u);
    task_free_ended();
    expect_list(task_get_root(), task_in_pre_list, {a, b});
    EXPECT_EQ(a->alive + b->alive, 2u);
    EXPECT_EQ(blocks_in_use(), before);
    EXPECT_EQ(task_save_current(nullptr), task_get_root());
    EXPECT_EQ(task_reget_current(b), task_get_root());
    EXPECT_EQ(task_get_current(), task_get_root());
}

TEST_F(TaskTree, SerialsCountFromTheFirstAndAreNeverReset) {
    EXPECT_EQ(g_first_serial, task_serial_first);
    task_header* a = make("A");
    task_header* b = make("B");
    EXPECT_EQ(b->serial, a->serial + 1);
    const u32 last = b->serial;
    task_free_all();
    task_start_tree(nullptr);
    EXPECT_EQ(task_get_root()->serial, 0u);
    EXPECT_EQ(make("C")->serial, last + 1);
    task_header* child = make("D", task_get_root());
    EXPECT_EQ(child->serial, last + 2);
}

// --- task_start_tree ---------------------------------------------------------------------------

void build_one(task_header*) { make("N"); }
void no_update(task_header*) {}

TEST_F(TaskTree, StartTreeKeepsTheOldTopLevelAndDetachesTheRootsChildren) {
    task_header* old = make("O");
    task_header* ended = make("Z", nullptr, 1);
    task_header* root_child = make("RC", task_get_root());
    frame();
    EXPECT_EQ(ended->alive, 0u);
    const u32 before = blocks_in_use();
    task_get_root()->update = no_update;   // a new tree clears it
    EXPECT_EQ(task_start_tree(build_one), task_get_root());
    EXPECT_EQ(task_get_root()->update, nullptr);
    EXPECT_EQ(task_get_root()->alive, 1u);
    task_header* fresh = task_get_root()->last_pre;
    expect_list(task_get_root(), task_in_pre_list, {old, fresh});
    EXPECT_EQ(task_get_root()->first_child, nullptr);
    (void)root_child;
    task_free_ended();   // the ended list was dropped: its task waits for task_free_all
    EXPECT_EQ(blocks_in_use(), before + 1);
    EXPECT_EQ(frame(), "O N");
    task_free_all();
    EXPECT_EQ(blocks_in_use(), start_blocks);
}

// --- refused inside an update --------------------------------------------------------------------

void build_nothing(task_header*) {}
void meddling_update(task_header*) {
    g_log.push_back("M");
    task_run_tree(task_get_root());
    task_start_tree(build_nothing);
    task_free_all();
    task_free_ended();
}

TEST_F(TaskTree, AWalkOrAFreeFromInsideAnUpdateIsRefused) {
    TraceProc previous = wqSetTraceProc(capture_trace);
    task_header* ending = make("Z", nullptr, 1);
    task_header* m = task_create(meddling_update, sizeof(task_header));
    make("B");
    const u32 before = blocks_in_use();
    EXPECT_EQ(frame(), "Z ~Z M B");
    wqSetTraceProc(previous);
    EXPECT_NE(g_trace.find("a walk refused"), std::string::npos) << g_trace;
    EXPECT_NE(g_trace.find("a new tree refused"), std::string::npos) << g_trace;
    EXPECT_NE(g_trace.find("freeing every task refused"), std::string::npos) << g_trace;
    EXPECT_NE(g_trace.find("freeing ended tasks refused"), std::string::npos) << g_trace;
    EXPECT_EQ(blocks_in_use(), before);
    EXPECT_EQ(m->alive, 1u);
    EXPECT_EQ(ending->alive, 0u);
    EXPECT_EQ(frame(), "M B");
}

// --- no room -------------------------------------------------------------------------------------

u32 g_hook_calls = 0;
std::string g_hook_message;
void fail_hook(const char* message) {
    ++g_hook_calls;
    g_hook_message = message;
}

TEST_F(TaskTree, ATaskWithoutRoomIsReportedAndNull) {
    TraceProc previous = wqSetTraceProc(capture_trace);
    task_fail_hook old_hook = task_set_fail_hook(fail_hook);
    task_header* parent = make("P");
    const u32 before = blocks_in_use();
    EXPECT_EQ(task_create(probe_update, 0x7FFFFF00u), nullptr);
    EXPECT_EQ(task_create_child(probe_update, 0xFFFFFFF0u, parent), nullptr);
    EXPECT_EQ(task_create_child(probe_update, sizeof(task_header), nullptr), nullptr);
    task_set_fail_hook(old_hook);
    wqSetTraceProc(previous);
    EXPECT_EQ(g_hook_calls, 1u);   // once in the process, however often it fails
    EXPECT_NE(g_hook_message.find("no memory for a task"), std::string::npos);
    size_t traced = 0;
    for (size_t at = g_trace.find("no memory for a task"); at != std::string::npos;
         at = g_trace.find("no memory for a task", at + 1))
        ++traced;
    EXPECT_EQ(traced, 2u);
    EXPECT_EQ(parent->child_count, 0);
    expect_list(parent, task_in_child_list, {});
    expect_list(task_get_root(), task_in_pre_list, {parent});
    EXPECT_EQ(blocks_in_use(), before);
}

// --- heap-drop hooks -----------------------------------------------------------------------------

// A module's pointer to a plain block outside any task, which the hook forgets.
void* g_kept_block = nullptr;
u32 g_drop_calls = 0;
u32 g_blocks_at_drop = 0;
void forget_kept_block() {
    ++g_drop_calls;
    g_blocks_at_drop = blocks_in_use();
    g_kept_block = nullptr;
}

TEST_F(TaskTree, EveryFreeAllRunsItsHeapDropHooksOnceTheHeapIsEmpty) {
    EXPECT_EQ(task_add_heap_drop_hook(forget_kept_block), 1u);
    EXPECT_EQ(task_add_heap_drop_hook(forget_kept_block), 1u);   // a second add keeps one
    EXPECT_EQ(task_add_heap_drop_hook(nullptr), 0u);
    g_drop_calls = 0;
    g_kept_block = task_alloc(64);
    make("P");
    ASSERT_NE(g_kept_block, nullptr);
    task_free_all();
    EXPECT_EQ(g_drop_calls, 1u);
    EXPECT_EQ(g_blocks_at_drop, start_blocks) << "the hook runs after every block is gone";
    EXPECT_EQ(g_kept_block, nullptr);
    // Ending tasks or handing a block back frees no more than that: no hook runs.
    g_kept_block = task_alloc(64);
    task_free_block(g_kept_block);
    task_free_ended();
    EXPECT_EQ(g_drop_calls, 1u);
}

// A module's pointers to tasks outside the tree, which the free watch forgets one by one.
std::vector<task_header*> g_watched_freed;
void note_freed(task_header* task) { g_watched_freed.push_back(task); }

TEST_F(TaskTree, TheFreeWatchHearsOfEachEndedTaskAndItsSubtreeAsTheyAreFreed) {
    EXPECT_EQ(task_add_free_watch(note_freed), 1u);
    EXPECT_EQ(task_add_free_watch(note_freed), 1u);   // a second add keeps one
    EXPECT_EQ(task_add_free_watch(nullptr), 0u);
    g_watched_freed.clear();
    task_header* parent = make("P");
    task_header* child = make("C", parent);
    task_header* other = make("O");
    frame();
    task_work<probe>(parent)->end_now = true;
    frame();
    EXPECT_TRUE(g_watched_freed.empty()) << "an ended task is still there until the frame is presented";
    task_free_ended();
    std::sort(g_watched_freed.begin(), g_watched_freed.end());
    std::vector<task_header*> expected{ parent, child };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(g_watched_freed, expected) << "each once, the live one untouched";
    EXPECT_EQ(other->alive, 1u);
    g_watched_freed.clear();
    task_free_all();   // the heap drop is the hooks' business, not the watch's
    EXPECT_TRUE(g_watched_freed.empty());
}

// --- the heap ------------------------------------------------------------------------------------

struct wide_work {
    u8 bytes[100];
};

TEST_F(TaskTree, HeapBlocksAlignFreeOnceAndClearOnlyTheWorkArea) {
    void* a = task_alloc(40);
    void* b = task_alloc_block(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    EXPECT_EQ(blocks_in_use(), start_blocks + 2);
    EXPECT_EQ(task_alloc(0xFFFFFFF0u), nullptr);   // the rounding must not wrap
    EXPECT_EQ(task_alloc(0x7FFFFFF0u), nullptr);

    task_free_block(a);
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
    task_free_block(a);   // already freed
    int local = 0;
    task_free_block(&local);   // never from the heap
    task_free_block(nullptr);
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
    task_free_block(b);
    EXPECT_EQ(blocks_in_use(), start_blocks);

    task_header* t = task_create(probe_update, task_size_with<wide_work>());
    ASSERT_NE(t, nullptr);
    wide_work* work = task_work<wide_work>(t);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(work) % 16, 0u);
    std::memset(work, 0xAB, sizeof *work);
    t->owner = 7;
    task_clear_work(t);
    for (u8 byte : work->bytes) ASSERT_EQ(byte, 0);
    EXPECT_EQ(t->owner, 7);
    EXPECT_EQ(t->update, probe_update);
    EXPECT_EQ(t->alive, 1u);

    // An attached block outlives its task until its owner or task_free_all frees it.
    void* extra = task_alloc(64);
    task_attach_block(t, extra);
    EXPECT_EQ(t->attached_block, extra);
    task_attach_block(nullptr, extra);
    init_probe(t, "T", 1);
    frame();
    task_free_ended();
    EXPECT_EQ(blocks_in_use(), start_blocks + 1);
    task_free_block(extra);
    EXPECT_EQ(blocks_in_use(), start_blocks);
}

}  // namespace
