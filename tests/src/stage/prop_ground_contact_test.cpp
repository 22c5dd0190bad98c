// The ground contact of tumbling props: landing, rolling over from point to point, the floor of
// a prop on water, stage 1's wall and street, and the box's own hull.
#include "prop_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace prop_test;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A 2 x 2 square in the x-y plane, its corners counter-clockwise from the bottom left.
const s16 g_square[4][3] = { { -1000, -1000, 0 }, { 1000, -1000, 0 }, { 1000, 1000, 0 }, { -1000, 1000, 0 } };

// The lowest world height of the points as the prop stands now.
f32 lowest_point(const prop_record* p, const s16 (*points)[3], u32 count, prop_turn_order order, f32 lift) {
    f32 turn[16];
    EXPECT_TRUE(prop_turn_matrix(p->angles, order, turn));
    f32 low = 1e9f;
    for (u32 i = 0; i < count; ++i) {
        const s16 q[3] = { points[i][0], s16(points[i][1] - s16(std::lround(lift * 1000.0f))), points[i][2] };
        f32 o[3];
        prop_turn_point(turn, q, o);
        low = std::min(low, p->position[1] + o[1]);
    }
    return low;
}

class GroundContact : public Props {
protected:
    // A square standing on its bottom edge, on the floor, turning on corner 1.
    prop_record* standing_square(f32 floor) {
        prop_record* p = make_prop();
        p->floor = floor;
        p->position[1] = floor + 1.0f;
        p->state = prop_contact_pivoting;
        p->contact_point = 1;
        p->scale[0] = 1.0f;
        p->scale[1] = floor;
        return p;
    }
    // The z step that lowers corner 1 against the middle: the way the square rolls over it.
    static s32 roll_step(s32 size) {
        const s32 plus[3] = { 0, 0, size };
        f32 turn[16], o[3];
        prop_turn_matrix(plus, prop_turn_zyx, turn);
        prop_turn_point(turn, g_square[1], o);
        return o[1] < -1.0f ? size : -size;
    }
};

// Turning one way, the square rolls over corner after corner: the corner it turns on stays put
// until the next one comes down, and a whole turn carries it its perimeter along the floor.
// Were the corner it turns on taken again, the square would slide along the floor instead.
TEST_F(GroundContact, ATumblingPropRollsOntoANewLowestPoint) {
    prop_record* p = standing_square(2.0f);
    const s32 step = roll_step(0x200);
    std::vector<s32> pivots{ p->contact_point };
    f32 pivot_x = p->scale[0];
    for (u32 f = 0; f < 160 && pivots.size() < 5; ++f) {
        p->angles[2] += step;
        prop_ground_contact(p, g_square, 4);
        if (p->contact_point != pivots.back()) {
            pivots.push_back(p->contact_point);
            EXPECT_NEAR(std::fabs(p->scale[0] - pivot_x), 2.0f, 0.1f) << "frame " << f;   // the next corner
            pivot_x = p->scale[0];
        } else {
            EXPECT_EQ(p->scale[0], pivot_x) << "frame " << f;   // the corner it turns on stays put
        }
        EXPECT_GT(lowest_point(p, g_square, 4, prop_turn_zyx, 0.0f), 2.0f - 0.25f) << "frame " << f;
        EXPECT_EQ(p->scale[1], 2.0f);
    }
    ASSERT_EQ(pivots.size(), 5u);
    EXPECT_EQ(std::set<s32>(pivots.begin(), pivots.end()).size(), 4u);   // every corner once, then 1 again
    EXPECT_EQ(pivots.front(), pivots.back());
    // A whole turn: the perimeter, less a little for each corner taken once it is 0.1 under.
    EXPECT_NEAR(std::fabs(pivot_x - 1.0f), 8.0f, 0.3f);
    EXPECT_NEAR(p->position[1], 3.0f, 0.1f);
}

// A turn that takes the corner it turns on under the floor keeps that corner: it is never taken
// again as a new one, which would move the pivot and slide the prop.
TEST_F(GroundContact, TheCornerItTurnsOnIsNeverTakenAgain) {
    prop_record* p = standing_square(0.0f);
    p->angles[2] = roll_step(0x1000);            // corner 1 a good way under, the others above
    ASSERT_LT(lowest_point(p, g_square, 4, prop_turn_zyx, 0.0f), -0.1f);
    EXPECT_EQ(prop_ground_contact(p, g_square, 4), 1);
    EXPECT_EQ(p->contact_point, 1);
    EXPECT_EQ(p->scale[0], 1.0f);
    EXPECT_EQ(p->scale[1], 0.0f);
    EXPECT_NEAR(lowest_point(p, g_square, 4, prop_turn_zyx, 0.0f), 0.0f, 1e-5f);   // raised back onto it
}

// A prop falling onto water rests on the water, not on the ground far below.
TEST_F(GroundContact, AFallingPropPivotsOnItsOwnFloor) {
    g_ground_height = -30.0f;
    prop_record* p = make_prop();
    p->floor = 5.0f;
    p->state = prop_contact_falling;
    p->position[1] = 6.2f;
    EXPECT_EQ(prop_ground_contact(p, g_square, 4), 0);   // 5.2 is above the floor less 0.1
    p->position[1] = 5.8f;
    ASSERT_EQ(prop_ground_contact(p, g_square, 4), 1);
    EXPECT_EQ(p->scale[1], 5.0f);
    EXPECT_TRUE(p->contact_point == 0 || p->contact_point == 1);
    p->state = prop_contact_pivoting;
    prop_tip_place_about_pivot(p, g_square[p->contact_point], prop_turn_zyx);
    EXPECT_NEAR(p->position[1], 6.0f, 1e-5f);
}

TEST_F(GroundContact, StageOneAreaEighteenHasAWallAtXMinus840) {
    // Points 1 and 2 lie beyond the wall, the deeper second: one push back, one bounce.
    static const s16 hull[][3] = { { 1000, -1000, 0 }, { -1000, -1000, 0 }, { -1500, 0, 0 }, { 0, 1000, 0 } };
    struct Case { u32 stage; u16 area; f32 x, velocity; f32 x2, velocity2; };
    const Case cases[] = {
        { 1, 18, -839.2f, -0.5f, -838.5f, 0.5f },
        { 1, 18, -839.2f, 0.25f, -838.5f, 0.25f },   // already leaving: it keeps going
        { 1, 18, -838.0f, -0.5f, -838.0f, -0.5f },   // not beyond
        { 1, 17, -839.2f, -0.5f, -839.2f, -0.5f },
        { 2, 18, -839.2f, -0.5f, -839.2f, -0.5f },
    };
    for (const Case& c : cases) {
        g_stage = c.stage;
        g_area = c.area;
        prop_record* p = make_prop();
        p->floor = -100.0f;
        p->state = prop_contact_falling;
        p->position[0] = c.x;
        p->velocity[0] = c.velocity;
        prop_ground_contact(p, hull, 4);
        EXPECT_FLOAT_EQ(p->position[0], c.x2) << c.stage << "/" << c.area << " " << c.x;
        EXPECT_FLOAT_EQ(p->velocity[0], c.velocity2) << c.stage << "/" << c.area << " " << c.x;
    }
}

TEST_F(GroundContact, OnStageOneABoxStaysInTheStreet) {
    struct Case { u32 stage; f32 z, z2; };
    const Case cases[] = {
        { 1, -1330.0f, -1321.23f },                  // the box is 7.54 deep: its near side at -1325
        { 1, -1262.0f, -1269.57f },
        { 1, -1300.0f, -1300.0f },
        { 2, -1330.0f, -1330.0f },
    };
    for (const Case& c : cases) {
        g_stage = c.stage;
        g_area = 18;
        prop_record* p = make_prop();
        p->state = prop_contact_falling;
        p->position[1] = 50.0f;
        p->position[2] = c.z;
        p->position[0] = -900.0f;                    // no wall for the box
        prop_ground_contact_fixed(p);
        EXPECT_NEAR(p->position[2], c.z2, 1e-3f) << c.stage << " " << c.z;
        EXPECT_EQ(p->position[0], -900.0f);
    }
}

// A box lands on the ground on its bottom and, tipped over a quarter turn about x, rolls
// over its bottom edge and comes to lie on its side, half its depth above the ground.
TEST_F(GroundContact, ATippedBoxComesToLieOnItsSide) {
    g_ground_height = 4.0f;
    prop_record* p = make_prop();
    p->state = prop_contact_falling;
    p->position[1] = 4.0f + 3.770148f + 0.5f;
    EXPECT_EQ(prop_ground_contact_fixed(p), 0);
    p->position[1] = 4.0f + 3.770148f - 0.2f;
    ASSERT_EQ(prop_ground_contact_fixed(p), 1);
    EXPECT_EQ(p->scale[1], 4.0f);
    p->state = prop_contact_pivoting;
    for (s32 a = 0; a < 0x4000; a += 0x100) {
        p->angles[0] = a + 0x100;
        prop_ground_contact_fixed(p);
        EXPECT_GT(lowest_point(p, g_prop_fixed_hull, prop_fixed_hull_points, prop_turn_yzx, 3.770148f), 4.0f - 0.3f)
            << std::hex << a;
    }
    EXPECT_NEAR(p->position[1], 4.0f + 3.77f + 0.013f, 0.15f);   // on its side: half the depth up
    EXPECT_NEAR(lowest_point(p, g_prop_fixed_hull, prop_fixed_hull_points, prop_turn_yzx, 3.770148f), 4.0f, 0.15f);
}

// The box is drawn about its pivot turned yaw, z, x; its contact turns its hull the same way,
// so that the drawn box sits where the contact placed it.
TEST_F(GroundContact, TheBoxContactTurnsAsTheBoxIsDrawn) {
    prop_record* p = make_prop();
    p->state = prop_contact_falling;
    p->angles[0] = 0x1000;
    p->angles[1] = 0x2000;
    p->angles[2] = 0x0C00;
    p->position[1] = 2.0f;
    ASSERT_EQ(prop_ground_contact_fixed(p), 1);
    p->state = prop_contact_pivoting;
    p->angles[0] += 0x200;
    prop_ground_contact_fixed(p);
    const f32 placed[3] = { p->position[0], p->position[1], p->position[2] };
    const s16* point = g_prop_fixed_hull[p->contact_point];
    const s16 lifted[3] = { point[0], s16(point[1] - 3770), point[2] };
    prop_tip_place_about_pivot(p, lifted, prop_turn_yzx);
    for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(p->position[c], placed[c], 1e-3f) << c;
}

} // namespace
