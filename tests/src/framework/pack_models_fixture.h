// The data pack's "POL.HAB", as the build wrote it, in a mounted folder, the model bank and the resource queue empty:
// for the tests that load the pack's own models through the bank as the game does.
#pragma once

#include "archive_loader.h"
#include "data_folder_fixture.h"
#include "model_bank.h"
#include "render_recorder.h"
#include "resource_queue.h"
#include "texture_table.h"

namespace wqtest {

class PackModels : public DataFolder {
protected:
    render_recorder::Install recorder;
    void SetUp() override {
        DataFolder::SetUp();
        model_bank_draw_reset();
        model_bank_shutdown();
        res_queue_reset();
        addBuiltArchive("POL.HAB");
        hab_open_archives();
    }
    void TearDown() override {
        res_queue_reset();
        model_bank_shutdown();
        tex_release_all();
        hab_close_archives();
        DataFolder::TearDown();
    }
};

} // namespace wqtest
