// The large zombie's scripted entries: the trigger wait and its unknown kinds, the drop attack
// with nobody on camera, the leap chain bounded by its data and its cap, and the type data
// each initial state needs.
#include <cmath>

#include "large_zombie_attack_fixture.h"
#include "large_zombie_scripted.h"
#include "type_data_size.h"

namespace {

using namespace large_zombie_attack_fixture;

// Registering from a namespace-scope initializer puts the environment in place before the tests
// run; GoogleTest owns the object, so the pointer is never deleted here.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class LargeZombieScripted : public LargeZombieRig {};

// The follow-up state written into the trigger's data; reaching it is how the test sees that the
// trigger fired.
constexpr s8 state_idle = 35;

TEST_F(LargeZombieScripted, ATriggerFiresOnItsCueAndAnUnknownKindNever) {
    set_length(7, 30);
    struct Case { const char* what; s16 kind; s16 value; s32 fires_after; };
    const Case cases[] = {
        { "frames", 0, 10, 10 },
        { "camera frame", 1, 50, 20 },   // the camera reaches frame 50 after 20 walks
        { "event flag", 2, 7, 15 },      // the flag is raised before the 15th walk
        { "kind 3", 3, 10, -1 },
        { "kind -1", -1, 0, -1 },
        { "a flag number past the table", 2, 4000, -1 },
    };
    // The cases that never fire leave their zombie in state 28, so the task tree is rebuilt for
    // each case.
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        // Flag 7 goes up at step 15 in any case that lasts that long. The camera case runs to step
        // 20, so without this reset the event flag case would start with its flag already raised.
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_frame = 30;
        std::vector<u8> d = type_data(22, 1, 28, state_idle);
        put_word(d, 7);
        put_halves(d, c.kind, c.value);
        actor* a = make(22, 1, 28, d);
        s32 fired = -1;
        // The loop stops at the first firing, so f is the number of walks it took. A case expected
        // never to fire runs all 1500, far past its value of 10 and past the raising of flag 7.
        for (s32 f = 1; f <= 1500 && fired < 0; ++f) {
            // The camera moves before the walk, so walk f sees frame 30 + f, and frame 50 is seen
            // on walk 20.
            ++g_camera_path_frame;
            if (f == 15) g_event_flags[7] = 1;
            walk();
            if (a->state == state_idle) fired = f;
        }
        EXPECT_EQ(fired, c.fires_after) << c.what;
        if (c.fires_after < 0) EXPECT_EQ(a->state, 28) << c.what << ": still waiting";
    }
}

TEST_F(LargeZombieScripted, TheDropAttackStrikesOnlyAPlayerOnCameraAndAlwaysLeaves) {
    set_lengths({ 530, 526, 528 }, 50);
    set_length(529, 30);
    struct Case { const char* what; u32 cam0, cam1; s8 wanted; s16 lives0, lives1; };
    const Case cases[] = {
        { "both off camera", 0, 0, -1, 3, 3 },
        { "both off camera, player 0 named", 0, 0, 0, 3, 3 },
        { "player 0 named, only 1 on camera", 0, 1, 0, 3, 2 },
        { "player 1 named and on camera", 1, 1, 1, 3, 2 },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_typist_count = g_player_count = 2;
        // Lives and claims carry over between cases, and a hit in one case would spoil the counts
        // of the next.
        for (u32 p = 0; p < 2; ++p) g_players[p].lives = 3, g_invulnerable_timer[p] = 0, g_player_targeted[p] = 0;
        Views::camera_ok[0] = c.cam0;
        Views::camera_ok[1] = c.cam1;
        g_camera_path_frame = 0;
        std::vector<u8> d = type_data(23, 2, 27, 0);
        put_f32(d, 0.0f);
        put_f32(d, -2.0f);
        put_f32(d, -8.0f);
        put_halves(d, 5, 10);    // camera frame 5, drop 10 frames
        // Going through u8 keeps the sign out of the upper byte: -1 is stored as 0x00FF, so byte
        // 22 is 255 and byte 23 stays zero.
        put_halves(d, 30, s16(u8(c.wanted)));   // stand 30 frames, victim byte 22
        actor* a = make(23, 2, 27, d);
        a->pos[1] = 10.0f;
        a->pos[2] = -8.0f;
        // The zombie is freed when it leaves, so the loop below asks this reference before each
        // read through the raw pointer.
        const actor_ref ref = actor_ref_to(a);
        walk(3);
        EXPECT_EQ(a->step, 1) << c.what << ": waits for the camera";
        EXPECT_NEAR(a->pos[1], 10.0f, 1e-4f) << c.what << ": held at the camera's offset";
        // This is the camera frame given in the data, and it releases the zombie from step 1.
        g_camera_path_frame = 5;
        bool struck_motion = false;
        for (s32 f = 0; f < 300 && alive(ref); ++f) {
            walk();
            if (alive(ref) && (a->model.motion_id == 526 || a->model.motion_id == 528)) struck_motion = true;
            if (alive(ref) && a->step == 3) EXPECT_NEAR(a->pos[1], -2.0f, 1e-3f) << c.what << ": landed";
        }
        EXPECT_TRUE(struck_motion) << c.what << ": the strike plays";
        EXPECT_FALSE(alive(ref)) << c.what << ": it leaves";
        // When the named player is off camera the strike passes to the one who is on it: naming
        // player 0 with only player 1 in view costs player 1 a life, 3 to 2. With neither in view
        // nobody loses one.
        EXPECT_EQ(g_players[0].lives, c.lives0) << c.what;
        EXPECT_EQ(g_players[1].lives, c.lives1) << c.what;
        EXPECT_EQ(g_player_targeted[0] + g_player_targeted[1], 0u) << c.what;
    }
}

TEST_F(LargeZombieScripted, TheLeapChainEndsAtItsEndEntryTheDataOrTheCap) {
    set_lengths({ 329, 330 }, 100);
    struct Case { const char* what; s32 entries; bool terminated; u32 cut_bytes; s32 leaps; };
    const Case cases[] = {
        { "three entries and the end", 3, true, 0, 3 },
        { "the end first", 0, true, 0, 0 },
        { "no end, the data cut after two", 5, false, 2 * 16 + 12, 2 },
        { "no end within the cap", 40, false, 0, large_zombie_chain_cap },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        // Leaps are counted by their cue, so cues from the previous case must go.
        g_cues.clear();
        std::vector<u8> d = type_data(22, 1, 26, 0);
        put_word(d, 2);   // frames to wait
        // An entry is 16 bytes: two halves, then three floats. A first half of 1 marks a leap and
        // -1 the end, and the end entry is padded to the same size.
        for (s32 i = 0; i < c.entries; ++i) {
            put_halves(d, 1, s16(i % 3));
            put_f32(d, f32(i % 2) * 2.0f);
            put_f32(d, 0.0f);
            put_f32(d, -40.0f + f32(i));
        }
        if (c.terminated) {
            put_halves(d, -1, 0);
            for (u32 k = 0; k < 3; ++k) put_word(d, 0);
        }
        // Five entries take 80 bytes and the cut removes 44. The 36 left hold two whole entries
        // and only the leading halves of a third, which must not be read as a leap.
        if (c.cut_bytes) d.resize(d.size() - c.cut_bytes);
        actor* a = make(22, 1, 26, d);
        a->pos[2] = -40.0f;
        // The bound only keeps a chain that never ends from hanging the test; the state check
        // below then fails.
        for (s32 f = 0; f < 4000 && a->state == 26; ++f) walk();
        EXPECT_EQ(a->state, 9) << c.what << ": a leap attack follows";
        EXPECT_EQ(s32(cue_count(0x2916a9)), c.leaps) << c.what;
        EXPECT_EQ(a->flags & lz_flag_deflect, 0u) << c.what;
    }
}

TEST_F(LargeZombieScripted, EachInitialStateNeedsItsParameters) {
    struct Case { const char* what; std::vector<u8> data; u32 needed; };
    // Builds the 4-byte header, the wait word and the entries, so the data is 8 bytes plus 16 for
    // each entry, the end included.
    auto chain = [](s32 entries, bool end) {
        std::vector<u8> d = type_data(22, 1, 26, 0);
        put_word(d, 0);
        for (s32 i = 0; i < entries; ++i) {
            put_halves(d, 1, 0);
            for (u32 k = 0; k < 3; ++k) put_word(d, 0);
        }
        if (end) {
            put_halves(d, -1, 0);
            for (u32 k = 0; k < 3; ++k) put_word(d, 0);
        }
        return d;
    };
    // The needed size can exceed what is supplied: two entries without an end occupy 40 bytes but
    // need 56, since a third is still expected. Past the cap no more entries are counted. A
    // trigger followed by a leap in needs 20, the larger of the two sizes, not their sum.
    const Case cases[] = {
        { "walk in", type_data(22, 1, 18, 7), 8 },
        { "leap in", type_data(22, 1, 20, 7), 20 },
        { "delayed attack", type_data(23, 2, 23, 7), 12 },
        { "drop attack", type_data(23, 2, 27, 7), 24 },
        { "trigger", type_data(22, 1, 28, 7), 12 },
        { "walk", type_data(22, 1, 7, 7), 4 },
        { "trigger, then a leap in", type_data(22, 1, 28, 20), 20 },
        { "chain of two and its end", chain(2, true), 8 + 3 * 16 },
        { "chain of two without its end", chain(2, false), 8 + 3 * 16 },
        { "chain past the cap", chain(large_zombie_chain_cap + 4, false),
          8 + u32(large_zombie_chain_cap) * 16 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(type_data_size(large_zombie_object_type, c.data.data(), u32(c.data.size())), c.needed) << c.what;
    // With no data to read a state from, only the 4-byte header is asked for.
    EXPECT_EQ(type_data_size(large_zombie_object_type, nullptr, 0), 4u);
}

} // namespace
