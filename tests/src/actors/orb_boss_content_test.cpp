// The orb boss's minions have bodies in the running game: each kind's model type has a bone
// tree whose part models lie in a group the boss's area loads, whose bones reach the bones the
// minion reads (its portal, its hit part, the big one's strike bone), and whose first motion
// is written in a set the area loads, with the type's bone count, long enough for the frames
// the minion holds or strikes at. Every effect frame drawn is in the boss's group too, and the
// introduction's name halves are in stage 3's picture group, drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../../../tools/content/boss45_pack.h"
#include "../../../tools/content/enemy_a_pack.h"
#include "../../../tools/content/orb_boss_pack.h"
#include "../../../tools/content/picture_pack.h"
#include "../../../tools/content/stage_scripts/stage_03_orb_boss.h"
#include "archive_loader.h"
#include "../framework/data_folder_fixture.h"
#include "hopper_content.h"
#include "model_bank_tables.h"
#include "motion_set_format.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "orb_boss.h"
#include "orb_boss_effect_content.h"
#include "orb_boss_minion_content.h"
#include "orb_boss_pictures.h"
#include "picture_content.h"
#include "stage_play.h"
#include "resource_queue.h"

namespace {

namespace area = wqcontent::stage03orb;

bool in_area_group(u32 model) {
    for (const model_group_def& g : model_group_defs) {
        if (std::find(std::begin(area::kOrbBossGroups), std::end(area::kOrbBossGroups), u32(g.group)) ==
            std::end(area::kOrbBossGroups))
            continue;
        for (u32 i = 0; i < g.model_count; ++i)
            if (g.model_ids[i] == model) return true;
    }
    return false;
}

// The tree's highest bone id, and every drawn part model that no loaded group holds.
void walk(const bone_tree_node* n, s32& top, std::vector<u32>& absent) {
    if (!n) return;
    top = std::max<s32>(top, n->bone_id);
    if (n->model_id != 0 && !in_area_group(n->model_id)) absent.push_back(n->model_id);
    for (s16 c = 0; c < n->child_count; ++c) walk(n->children[c], top, absent);
}

s16 table_bones(s16 type) {
    for (const model_type_def& d : model_type_defs)
        if (d.type == u16(type)) return d.bones;
    return 0;
}

u16 set_of(s32 motion) {
    for (const motion_def& d : motion_defs)
        if (d.motion == u16(motion)) return d.set;
    return 0xFFFF;
}

struct body_case {
    const char* what;
    s16 type;
    s32 motion;
    s32 reads_bone;    // the highest bone the minion reads
    s32 reads_frame;   // the last motion frame it holds or strikes at
};

class MinionBodies : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        motion_bank_reset();
        res_queue_reset();
        addArchive("MOT.HAB", { wqcontent::orbBossMotionSetItem(), wqcontent::enemyAMotionSetItem(),
                                wqcontent::boss45MotionSetItem() });
        hab_open_archives();
    }
    void TearDown() override {
        res_queue_reset();
        motion_bank_reset();
        hab_close_archives();
        DataFolder::TearDown();
    }
};

TEST_F(MinionBodies, EachKindHasATreeItsGroupsAndAMotionTheAreaLoads) {
    const orb_boss_minion_kind* k = orb_boss_minion_kinds;
    const body_case cases[] = {
        { "flyer", k[0].model_type, k[0].motion, k[0].portal_bone, 0 },
        { "rider", orb_boss_rider_type, orb_boss_rider_motion, 1, 0 },
        { "leaper", k[1].model_type, k[1].motion, k[1].hit_part, 85 },
        { "big one", k[2].model_type, k[2].motion, 24, 50 },
        { "crawler", k[3].model_type, k[3].motion, k[3].hit_part, 44 },
        { "last kind", k[4].model_type, k[4].motion, k[4].hit_part, 44 },
    };
    for (const body_case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.type >= 0 && u32(c.type) < bone_tree_kind_count);
        const bone_tree_node* tree = g_bone_tree_table[c.type];
        ASSERT_NE(tree, nullptr) << "no bone tree for type " << c.type;
        s32 top = -1;
        std::vector<u32> absent;
        walk(tree, top, absent);
        EXPECT_TRUE(absent.empty()) << "model " << (absent.empty() ? 0 : absent[0]) << " is in no loaded group";
        EXPECT_GE(top, c.reads_bone);
        EXPECT_EQ(table_bones(c.type), s16(top + 1)) << "the type's bones are its tree's";
        const u16 set = set_of(c.motion);
        EXPECT_NE(std::find(std::begin(area::kOrbBossMotionSets), std::end(area::kOrbBossMotionSets), set),
                  std::end(area::kOrbBossMotionSets))
            << "motion " << c.motion << " is in set " << set;
        EXPECT_GT(motion_frame_count(c.motion), c.reads_frame);
        EXPECT_NE(motion_get_frame(c.type, c.motion, 0), nullptr) << "motion " << c.motion << " for type " << c.type;
    }
}

// A split hopper's halves fly apart, one to each side, and fall back below where they split.
TEST_F(MinionBodies, TheHopperHalvesFlyApartAndFall) {
    ASSERT_NE(motion_get_frame(orb_boss_kind, 163, 0), nullptr) << "the boss's set loads at once";
    motion_entry first[2]{}, last[2]{};
    for (s32 k = 0; k < 2; ++k) {
        const u8* a = motion_get_entry(hopper_half_motion + k, 0);
        const u8* z = motion_get_entry(hopper_half_motion + k, hopper_half_entries - 1);
        ASSERT_NE(a, nullptr) << k;
        ASSERT_NE(z, nullptr) << k;
        std::memcpy(&first[k], a, sizeof first[k]);
        std::memcpy(&last[k], z, sizeof last[k]);
    }
    EXPECT_LT(last[0].x, first[0].x - 3.0f);
    EXPECT_GT(last[1].x, first[1].x + 3.0f);
    for (s32 k = 0; k < 2; ++k) EXPECT_LT(last[k].y, first[k].y - 10.0f) << "half " << k << " falls";
}

// Every frame of every effect the boss, its orbs, its blast and its minions draw (a linking
// orb's last two are the linked orb and the glow's first).
TEST(OrbBossEffects, EveryFrameDrawnIsInTheBossGroup) {
    const orb_boss_effect_run runs[] = {
        orb_boss_spark,      orb_boss_hit_spark,  orb_boss_flash,
        orb_boss_core_spin,  orb_boss_glow,       { orb_boss_link.first, orb_boss_link_drawn },
        orb_boss_blast_core, orb_boss_blast_shell, orb_boss_burst,
        { orb_boss_debris_base + 26, 97 - 26 }, { orb_boss_strike_first, orb_boss_strike_frames },
        { orb_boss_ring_first, orb_boss_strike_ring_frames },
    };
    for (const orb_boss_effect_run& r : runs)
        for (u32 f = 0; f < r.frames; ++f) EXPECT_TRUE(in_area_group(r.first + f)) << "model " << r.first + f;
}

// The cut-scene's name halves lie in the group story play loads with stage 3, in no other,
// and each is drawn with its block letters.
TEST(OrbBossPictures, TheNameHalvesAreStageThreesGroupAndDrawn) {
    ASSERT_GE(stage_picture_group(area::kStage), 0);
    for (u16 id : { orb_boss_picture_name_left, orb_boss_picture_name_right }) {
        SCOPED_TRACE(id);
        u32 homes = 0;
        const picture_def* def = nullptr;
        for (u32 d = 0; d < picture_groups_defined_count; ++d)
            for (u32 k = 0; k < picture_groups_defined[d].count; ++k)
                if (picture_groups_defined[d].pictures[k].id == id) {
                    ++homes;
                    def = &picture_groups_defined[d].pictures[k];
                    EXPECT_EQ(picture_groups_defined[d].group, u32(stage_picture_group(area::kStage)));
                }
        ASSERT_EQ(homes, 1u);
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(*def);
        u32 inked = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) inked += c.at(x, y) != 0;
        EXPECT_GT(inked, u32(c.width() * c.height() / 20)) << "drawn";
    }
    for (const char* word : { wqcontent::kOrbBossWordLeft, wqcontent::kOrbBossWordRight })
        for (const char* c = word; *c; ++c)
            if (*c != ' ') EXPECT_NE(wqcontent::blockGlyph(*c), nullptr) << word << ": '" << *c << "'";
}

// Set where the introduction places them, the two halves read as one name: the first's words
// end before the second's begin, and the second's end inside the 640-wide screen.
TEST(OrbBossPictures, TheNameHalvesNeitherOverlapNorRunOffTheScreen) {
    struct inked_span {
        int first = -1, last = -1;
    };
    auto span_on_screen = [](u16 id, f32 at) {
        inked_span s;
        for (u32 d = 0; d < picture_groups_defined_count; ++d)
            for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
                if (picture_groups_defined[d].pictures[k].id != id) continue;
                const wqcontent::PictureCanvas c = wqcontent::drawPicture(picture_groups_defined[d].pictures[k]);
                for (int x = 0; x < c.width(); ++x)
                    for (int y = 0; y < c.height(); ++y)
                        if (c.at(x, y) != 0) {
                            if (s.first < 0) s.first = int(at) + x;
                            s.last = int(at) + x;
                            break;
                        }
            }
        return s;
    };
    const inked_span left = span_on_screen(orb_boss_picture_name_left, orb_boss_name_left_x);
    const inked_span right = span_on_screen(orb_boss_picture_name_right, orb_boss_name_right_x);
    ASSERT_GE(left.first, 0);
    ASSERT_GE(right.first, 0);
    EXPECT_LT(left.last, right.first) << "the second half covers the end of the first";
    EXPECT_LT(right.last, 640) << "the second half runs past the screen's edge";
}

}  // namespace
