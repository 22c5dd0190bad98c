// Loading data files and scene files by name: kept apart from the other exports because it
// needs the platform's whole-file read, which programs linking only the pure library do not
// have.
#include <cstring>

#include "data_file.h"
#include "draw_codes.h"
#include "file_load.h"
#include "scenes.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

// The public handle is the block's own address under another type, so there is no wrapper to free.
WqDataBlock* asBlock(DataBlock* b) { return reinterpret_cast<WqDataBlock*>(b); }

constexpr u32 kPathSize = 260;

// The folder of the bundle's file (none for a bundle loaded from memory) and a name joined to
// it: names that would leave the folder, or do not fit, are refused.
struct Folder {
    char text[kPathSize] = {};
    // Turns false when the stream name cannot be split. Every join then fails, and the problem
    // surfaces as a file that was not loaded.
    bool ok = true;
    explicit Folder(const char* stream_name) {
        if (stream_name && wqSplitPath(stream_name, text, kPathSize, nullptr, 0, nullptr, 0) != 0) ok = false;
    }
    bool join(const char* name, char (&out)[kPathSize]) const {
        // An empty folder is passed as null, which is the case for a bundle loaded from memory.
        return ok && wqJoinDataPath(text[0] ? text : nullptr, name, out, kPathSize) == 0;
    }
};

// Callers pass a slot of the scene's file table, so a block that loaded is already held by the
// scene when a later file fails. The loader's own code is dropped: a refused path and a damaged
// file give the same error.
s32 loadNamed(const Folder& folder, const FormatHandler& handler, const char* name, DataBlock** out) {
    char path[kPathSize];
    if (!folder.join(name, path)) return DRAW_ERR_FILE_NOT_LOADED;
    *out = dataFileLoadByName(handler, path);
    return *out ? 0 : DRAW_ERR_FILE_NOT_LOADED;
}

// An index past the end gives null, so a file with fewer items than expected yields a missing item
// instead of a read beyond the table.
const void* item(const DataBlock* block, u32 i) { return block && i < block->count ? block->items[i].item : nullptr; }

// SCB0 names: a missing array, an index past it or a null entry is a missing name.
s32 nameAt(const char* const* names, u32 count, u32 i, const char** out) {
    if (!names || i >= count || !names[i]) return DRAW_ERR_NO_FILE_NAME;
    *out = names[i];
    return 0;
}

}  // namespace

// loadFromFile feeds the loader and take hands the finished block to the caller. Any result from 0
// up is a success and is reported as 0.
DataBlock* dataFileLoadByName(const FormatHandler& handler, const char* name, s32* code) {
    DataFileLoader loader(handler);
    const s32 result = loadFromFile(loader, name);
    if (code) *code = result < 0 ? result : 0;
    return result < 0 ? nullptr : loader.take();
}

// Loads the files whose mask bit is set and hooks their items into the scene: 0x1 mdb, 0x2 mtb,
// 0x4 cdb, 0x8 cmb, 0x10 ldb, 0x20 lmb, 0x40 bmr. The first failure returns at once and undoes
// nothing; wqCreateScene then releases the whole scene.
s32 sceneLoadFiles(Scene& scene, const DataBlock& bundle_block, u32 first, u32 mask) {
    const SceneBundle* b = sceneBundleOf(&bundle_block);
    if (!b) return DRAW_ERR_BAD_ARGUMENT;
    const Folder folder(bundle_block.stream_name);
    SceneFiles& f = scene.files;
    if ((mask & 0x1) && b->mdb) {
        if (const s32 e = loadNamed(folder, mdbHandler(), b->mdb, &f.mdb)) return e;
        // The sum is compared in 64 bits, so a large first cannot wrap round to a valid entry.
        // With 8 entries, first 5 and 10 models, entries 5, 6 and 7 take models 0, 1 and 2.
        for (u32 i = 0; u64(first) + i < scene.entry_count && i < f.mdb->count; ++i)
            sceneSetHierarchy(scene, first + i, static_cast<Hierarchy*>(const_cast<void*>(item(f.mdb, i))));
    }
    if ((mask & 0x2) && b->mtb) {
        if (const s32 e = loadNamed(folder, mtbHandler(), b->mtb, &f.mtb)) return e;
        // Motions use the same offset as the models, so motion i lands on the entry that took
        // model i.
        for (u32 i = 0; u64(first) + i < scene.entry_count && i < f.mtb->count; ++i)
            sceneSetMotion(scene, first + i, static_cast<const Motion*>(item(f.mtb, i)));
    }
    if (b->version == 1) {
        // An SCB1 bundle has its single name of each kind in element 0. A null name just means
        // there is no such file, whereas for SCB0 nameAt makes it an error.
        const char* cdb = b->cdb[0];
        const char* cmb = b->cmb[0];
        const char* ldb = b->ldb[0];
        const char* lmb = b->lmb[0];
        if ((mask & 0x4) && cdb) {
            if (const s32 e = loadNamed(folder, cdbHandler(), cdb, &f.cdb[0])) return e;
            // A file without cameras leaves the scene's camera as it was.
            if (f.cdb[0]->count) scene.camera = static_cast<const CameraSetup*>(item(f.cdb[0], 0));
        }
        if ((mask & 0x8) && cmb) {
            if (const s32 e = loadNamed(folder, cmbHandler(), cmb, &f.cmb[0])) return e;
            scene.camera_motion = static_cast<const CameraMotion*>(item(f.cmb[0], 0));
        }
        if ((mask & 0x10) && ldb) {
            if (const s32 e = loadNamed(folder, ldbHandler(), ldb, &f.ldb[0])) return e;
            // One file holds all the lights: item i goes to light i, up to the smaller of the two
            // counts.
            for (u32 i = 0; i < f.ldb[0]->count && i < scene.light_count; ++i)
                sceneSetLight(scene, i, static_cast<const LightInit*>(item(f.ldb[0], i)));
        }
        if ((mask & 0x20) && lmb) {
            if (const s32 e = loadNamed(folder, lmbHandler(), lmb, &f.lmb[0])) return e;
            for (u32 i = 0; i < f.lmb[0]->count && i < scene.light_count; ++i)
                sceneSetLightMotion(scene, i, static_cast<const LightMotion*>(item(f.lmb[0], i)));
        }
    } else {
        const char* name = nullptr;
        if (mask & 0x4)
            for (u32 i = 0; i < f.camera_files; ++i) {
                // The loop runs over the scene's slots while nameAt checks the index against the
                // bundle's own count. All the files are loaded, but only the first one sets the
                // scene's camera.
                if (const s32 e = nameAt(b->cdb, b->camera_files, i, &name)) return e;
                if (const s32 e = loadNamed(folder, cdbHandler(), name, &f.cdb[i])) return e;
                if (i == 0) scene.camera = static_cast<const CameraSetup*>(item(f.cdb[0], 0));
            }
        if (mask & 0x8)
            for (u32 i = 0; i < f.camera_files; ++i) {
                if (const s32 e = nameAt(b->cmb, b->camera_files, i, &name)) return e;
                if (const s32 e = loadNamed(folder, cmbHandler(), name, &f.cmb[i])) return e;
                if (i == 0) scene.camera_motion = static_cast<const CameraMotion*>(item(f.cmb[0], 0));
            }
        if (mask & 0x10)
            for (u32 i = 0; i < f.light_files; ++i) {
                if (const s32 e = nameAt(b->ldb, b->light_files, i, &name)) return e;
                if (const s32 e = loadNamed(folder, ldbHandler(), name, &f.ldb[i])) return e;
                // Here light i takes item 0 of file i, where SCB1 takes item i of its single file.
                sceneSetLight(scene, i, static_cast<const LightInit*>(item(f.ldb[i], 0)));
            }
        if (mask & 0x20)
            for (u32 i = 0; i < f.light_files; ++i) {
                if (const s32 e = nameAt(b->lmb, b->light_files, i, &name)) return e;
                if (const s32 e = loadNamed(folder, lmbHandler(), name, &f.lmb[i])) return e;
                sceneSetLightMotion(scene, i, static_cast<const LightMotion*>(item(f.lmb[i], 0)));
            }
    }
    if ((mask & 0x40) && b->bmr) {
        char path[kPathSize];
        if (!folder.join(b->bmr, path)) return DRAW_ERR_FILE_NOT_LOADED;
        // This file has a loader of its own and does not become a data block, so the path is
        // joined here rather than in loadNamed.
        f.bmr = wqLoadBmr(path, 2, 0);
        if (!f.bmr) return DRAW_ERR_FILE_NOT_LOADED;
    }
    return 0;
}

// The second argument is accepted and ignored.
WQ_API WqDataBlock* wqLoadMdb(const char* name, u32) { return asBlock(dataFileLoadByName(mdbHandler(), name)); }
WQ_API WqDataBlock* wqLoadCdb(const char* name) { return asBlock(dataFileLoadByName(cdbHandler(), name)); }
WQ_API WqDataBlock* wqLoadCmb(const char* name) { return asBlock(dataFileLoadByName(cmbHandler(), name)); }
WQ_API WqDataBlock* wqLoadLdb(const char* name) { return asBlock(dataFileLoadByName(ldbHandler(), name)); }
WQ_API WqDataBlock* wqLoadLmb(const char* name) { return asBlock(dataFileLoadByName(lmbHandler(), name)); }
WQ_API WqDataBlock* wqLoadMtb(const char* name) { return asBlock(dataFileLoadByName(mtbHandler(), name)); }
WQ_API WqSceneBundle* wqLoadScb(const char* name) {
    // The handle is the data block, not a SceneBundle; wqCreateScene gets the block back through
    // dataBlockOf.
    return reinterpret_cast<WqSceneBundle*>(dataFileLoadByName(scbHandler(), name));
}

WQ_API WqScene* wqCreateScene(WqSceneBundle* handle, u32 entry_count, u32 first_entry, u32 file_mask) {
    const DataBlock* block = dataBlockOf(handle, DataFormat::scb);
    // The block is dereferenced only after a scene has been made from its bundle.
    Scene* scene = sceneCreate(sceneBundleOf(block), entry_count, file_mask);
    if (!scene) return nullptr;
    if (const s32 e = sceneLoadFiles(*scene, *block, first_entry, file_mask)) {
        wqTrace("Draw: a scene of %s could not load its files (%d)\n", block->stream_name ? block->stream_name : "memory", e);
        // Releasing the scene also covers a load that stopped halfway, so the caller gets either a
        // fully loaded scene or null.
        sceneRelease(scene);
        return nullptr;
    }
    return reinterpret_cast<WqScene*>(scene);
}
