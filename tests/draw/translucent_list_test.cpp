// The deferred translucent list: capacity, order, matrices and the stack left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "translucent_list.h"

namespace {

// Checks a list that stores objects with their matrices and later draws them in the order they
// were added. The tests fill it with translucentAdd, and translucentDraw then calls record for
// each object it draws. record notes the object's number and the x translation on top of the stack
// at that moment, so Seen must point to the same stack that is passed to the draw.
struct Seen {
    MatrixStack* stack;
    std::vector<std::pair<int, f32>> drawn;  // object number and the x translation it was drawn under
};

void record(const void* object, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->drawn.emplace_back(*static_cast<const int*>(object), seen->stack->top->m[12]);
}

struct TranslucentListTest : ::testing::Test {
    Matrix4 slots[4];
    MatrixStack stack;
    std::unique_ptr<TranslucentList> list = std::make_unique<TranslucentList>();
    void SetUp() override {
        stack.base = stack.top = slots;
        stack.end = slots + 4;
        matrixInit(stack);
    }
    static void translation(f32 x, f32 out[16]) {
        // Indices 0, 5, 10 and 15 are the diagonal, so this starts from the identity.
        for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        out[12] = x;
    }
};

TEST_F(TranslucentListTest, DrawsInOrderUnderEachStoredMatrixAndRestoresTheStack) {
    const int objects[3] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        f32 m[16];
        translation(f32(i + 1), m);
        // m ends with each pass, so the list must copy the matrix. The object is only an address
        // and has to outlive the draw.
        translucentAdd(*list, &objects[i], m);
    }
    Seen seen{&stack, {}};
    EXPECT_EQ(translucentDraw(*list, stack, record, &seen), 3u);
    ASSERT_EQ(seen.drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen.drawn[i].first, 10 + i);
        EXPECT_FLOAT_EQ(seen.drawn[i].second, f32(i + 1));
    }
    EXPECT_EQ(stack.top, stack.base);
    EXPECT_FLOAT_EQ(stack.top->m[12], 0.0f);
    translucentReset(*list);
    seen.drawn.clear();
    EXPECT_EQ(translucentDraw(*list, stack, record, &seen), 0u);
    EXPECT_TRUE(seen.drawn.empty());
}

TEST_F(TranslucentListTest, KeepsAtMostItsCapacity) {
    const int object = 7;
    f32 m[16];
    translation(0, m);
    // The five adds beyond capacity are dropped, and neither count runs past its array.
    for (u32 i = 0; i < kTranslucentCapacity + 5; ++i) translucentAdd(*list, &object, m);
    EXPECT_EQ(list->object_count, kTranslucentCapacity);
    EXPECT_EQ(list->matrix_count, kTranslucentCapacity);
}

TEST_F(TranslucentListTest, AnObjectWithoutMatrixIsDrawnUnderTheCurrentTop) {
    const int objects[2] = {1, 2};
    f32 m[16];
    translation(5, m);
    translucentAdd(*list, &objects[0], m);
    translucentAdd(*list, &objects[1], nullptr);
    // Changed after both adds: the object without a matrix takes the top as it is at draw time,
    // and the first object's 5 must be gone by then.
    translation(9, stack.top->m);
    Seen seen{&stack, {}};
    EXPECT_EQ(translucentDraw(*list, stack, record, &seen), 2u);
    ASSERT_EQ(seen.drawn.size(), 2u);
    EXPECT_FLOAT_EQ(seen.drawn[0].second, 5.0f);
    EXPECT_FLOAT_EQ(seen.drawn[1].second, 9.0f);
}

TEST_F(TranslucentListTest, AFullStackStopsTheWalkInsteadOfDrawingMisplaced) {
    const int object = 3;
    f32 m[16];
    translation(1, m);
    translucentAdd(*list, &object, m);
    // Fills all the slots, so the draw has no room to push a stored matrix.
    while (matrixPush(stack) == 0) {
    }
    Seen seen{&stack, {}};
    EXPECT_EQ(translucentDraw(*list, stack, record, &seen), 0u);
    EXPECT_TRUE(seen.drawn.empty());
}

}  // namespace
