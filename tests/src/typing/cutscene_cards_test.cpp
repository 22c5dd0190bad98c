// The cut-scene controller's two card models as the data pack holds them, loaded one by one
// through the game's model jobs as the controller asks for them: each a face and a back in
// their own colours, and both gone again after the controller's release.
#include <gtest/gtest.h>

#include "archive_loader.h"
#include "cutscene_card_content.h"
#include "src/framework/pack_models_fixture.h"
#include "model_bank.h"
#include "model_data.h"
#include "src/framework/render_recorder.h"
#include "resource_queue.h"
#include "texture_table.h"

namespace {

using CardPack = wqtest::PackModels;

TEST_F(CardPack, EachCardLoadsAloneWithItsFaceAndBackAndIsReleasedAgain) {
    struct Case { u32 model; f32 face_red; };
    const Case cases[] = { { cutscene_card_lead_model, 0.85f }, { cutscene_card_model, 0.92f } };
    for (const Case& c : cases) {
        res_request_model(c.model);
        res_wait_all();
        ASSERT_EQ(model_slot_loaded(c.model), 1u) << c.model;
        model_part_header* face = model_first_part(model_get_handle(c.model));
        ASSERT_NE(face, nullptr);
        model_part_header* back = model_next_part(face);
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(face->colour[1], c.face_red) << c.model;
        EXPECT_FLOAT_EQ(back->colour[3], 0.35f) << "a dark blue back, " << c.model;
        EXPECT_EQ(model_next_part(back), nullptr);
    }
    for (const Case& c : cases) {
        model_release(c.model);
        EXPECT_EQ(model_slot_loaded(c.model), 0u) << c.model;
    }
}

} // namespace
