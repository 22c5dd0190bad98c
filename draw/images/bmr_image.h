// BMR images: the palettes, surfaces and chips of one BMR file, held in one record, and the
// fixed pool of image slots that loads and releases them.
#pragma once

#include "bmr_chips.h"
#include "bmr_format.h"
#include "data_stream.h"
#include "wq_draw.h"
#include "wq_types.h"

struct BmrImageSlot;

// One allocation: this head, then the surface table, the chip array, the chip table and the
// palette table. Entries stay null when their record could not be built.
struct BmrImage {
    WqSurface** surfaces;
    ImageChip* chips;
    WqBmrChip** chip_table;   // chip i's address, as a handle
    WqPalette** palettes;
    BmrImageSlot* slot;
    u32 surface_count, palette_count, chip_count;
};

struct BmrImageSlot {
    BmrImage* image;
    BmrImageSlot* next_free;
};

// Replaces the slot array (every loaded image is released first). 0 or -1007 (then empty).
s32 bmrImagePoolCreate(u32 capacity);
void bmrImagePoolReleaseAll();
void bmrImagePoolDestroy();
u32 bmrImageCount();
u32 bmrImagesInSlotOrder(WqBmrImage** out, u32 capacity);

// The draw library terminates: its surfaces and palettes go with it, so every chip in use
// and every loaded image is released now, while their handles are still good. The pools
// stay for the next initialise.
void bmrReleaseForDrawTerminate();

// The image behind a handle, null unless it is loaded in the pool.
BmrImage* bmrImageFromHandle(WqBmrImage* handle);
// The chip of a loaded image a handle points at, or null.
BmrChip* bmrImageChip(WqBmrChip* handle);

// Loads an image through the loader protocol (loadFromMemory or loadFromFile given as
// `run`): a slot is taken first and given back on any failure. Residency 1 and 2 keep a
// staging copy of each texture (and palettes keep converted entries).
struct BmrLoadRequest {
    u32 surface_type;
    u32 residency;
};
WqBmrImage* bmrLoadImage(const BmrLoadRequest& request, s32 (*run)(Loader& loader, const void* context),
                         const void* context, s32* code);
// Gives the slot back, releases every palette and surface and frees the record.
void bmrReleaseImage(BmrImage* image);

// The build step over a parsed description, reading palette entries and pixel data from
// the stream: 0; -1001 when the image record cannot be allocated or data run past their
// bounds. *out holds the image (not yet in a slot).
s32 bmrBuildImage(DataStream& stream, const BmrDescription& description, const BmrLoadRequest& request,
                  BmrImage** out);
