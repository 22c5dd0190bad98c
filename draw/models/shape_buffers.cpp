/*
 * Keeps private, writable copies of the base mesh of a shape channel and blends shape targets into
 * them. Creation puts the buffer and its part array in one allocation and links it into g_buffers,
 * the list that release and the liveness test go by. Reset and blend work on the copy's parts with
 * data read through the sequence pointer, so the motion records must still be loaded when they
 * run. Release unlinks the buffer, then detaches its objects, then releases the mesh, and frees
 * the memory last.
 */
#include "shape_buffers.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "data_file.h"
#include "data_format.h"
#include "draw_memory.h"
#include "hierarchies.h"
#include "model_draw_state.h"

namespace {

ShapeBuffer* g_buffers = nullptr;

// The parts start right after the ShapeBuffer in the same block, so freeing the buffer frees them
// too; the static_assert in shapeBufferCreate keeps them aligned.
MeshPart* partsOf(ShapeBuffer* b) { return reinterpret_cast<MeshPart*>(b + 1); }

// Objects live only in loaded models and in instances: every one of them still drawing the
// buffer is set back to its own mesh.
void detachObjects(const ShapeBuffer& buffer) {
    const MeshRenderer* mesh = &buffer.renderer;
    dataBlocksForEach(
        DataFormat::mdb,
        [](DataBlock& block, void* context) {
            for (u32 i = 0; i < block.count; ++i) {
                auto* h = static_cast<Hierarchy*>(const_cast<void*>(block.items[i].item));
                if (h) hierarchyForgetMesh(*h, static_cast<const MeshRenderer*>(context));
            }
        },
        const_cast<MeshRenderer*>(mesh));
    hierarchyInstancesForgetMesh(mesh);
}

}  // namespace

const ShapeSequence* shapeSequenceOf(const ChannelSet* entry) {
    const ChannelDescriptor* d = channelFor(entry, 5);  // the shape channel's bit, 0x20
    return d ? static_cast<const ShapeSequence*>(d->keys) : nullptr;
}

ShapeBuffer* shapeBufferCreate(const Motion* motion, u32 id) {
    const ShapeSequence* seq = shapeSequenceOf(motionEntry(motion, id));
    if (!seq || !seq->base) return nullptr;
    const u32 parts = seq->base->part_count;
    static_assert(sizeof(ShapeBuffer) % alignof(MeshPart) == 0);
    // Summed in 64 bits so that a huge part count cannot wrap to a small size before the check
    // below.
    const u64 bytes = sizeof(ShapeBuffer) + u64(parts) * sizeof(MeshPart);
    if (bytes > 0xFFFFFFFFu) return nullptr;
    void* memory = drawAllocate(u32(bytes));
    if (!memory) return nullptr;
    auto* buffer = new (memory) ShapeBuffer{};
    MeshPart* part = partsOf(buffer);
    for (u32 k = 0; k < parts; ++k) {
        new (&part[k]) MeshPart{};
        meshBuildPart(modelState().device, part[k], seq->base->parts[k]);
    }
    buffer->copy = MeshRenderer{MeshType::plain, parts, part, 0, nullptr, 0, nullptr, nullptr, nullptr};
    // Both renderers point into this same block, so a buffer must stay at its address and not be
    // copied.
    buffer->renderer = MeshRenderer{MeshType::instance, 0, nullptr, 0, nullptr, 0, nullptr, &buffer->copy, seq};
    buffer->sequence = seq;
    buffer->next_live = g_buffers;
    g_buffers = buffer;
    return buffer;
}

// Compares addresses without reading through the argument, so a pointer already released may be
// asked about.
bool shapeBufferIsLive(const ShapeBuffer* buffer) {
    for (const ShapeBuffer* b = g_buffers; b; b = b->next_live)
        if (b == buffer) return true;
    return false;
}

void shapeBufferRelease(ShapeBuffer* buffer) {
    // Walks the links themselves, so the head and a middle buffer are unlinked by the same
    // assignment.
    for (ShapeBuffer** at = &g_buffers; *at; at = &(*at)->next_live) {
        if (*at != buffer) continue;
        *at = buffer->next_live;
        // Must come before the mesh is released and the memory freed, as objects may still point
        // at the renderer inside it.
        detachObjects(*buffer);
        if (MeshDevice* device = modelState().device) meshRelease(*device, &buffer->copy);
        drawFree(buffer);
        return;
    }
}

void shapeBuffersReleaseWithin(const void* records, u32 size) {
    if (!records) return;
    const auto first = reinterpret_cast<std::uintptr_t>(records);
    for (ShapeBuffer* b = g_buffers; b;) {
        // Read first, because the release frees b.
        ShapeBuffer* next = b->next_live;
        const auto at = reinterpret_cast<std::uintptr_t>(b->sequence);
        // Subtracting avoids first + size, which could wrap. With first 0x1000 and size 0x100, a
        // sequence at 0x10FF is inside and one at 0x1100 is not.
        if (at >= first && at - first < size) shapeBufferRelease(b);
        b = next;
    }
}

void shapeBufferReset(ShapeBuffer& b) {
    MeshDevice* device = modelState().device;
    if (!device) return;
    for (u32 k = 0; k < b.copy.part_count && k < b.sequence->base->part_count; ++k)
        meshRebuildPart(*device, b.copy.parts[k], b.sequence->base->parts[k]);
}

void shapeBufferBlend(ShapeBuffer& b, u32 target, f32 weight) {
    MeshDevice* device = modelState().device;
    if (!device || target >= b.sequence->target_count || !b.sequence->targets) return;
    const ShapeTarget& t = b.sequence->targets[target];
    // A target may have fewer parts than the copy; the parts beyond it keep their present
    // vertices.
    for (u32 k = 0; k < b.copy.part_count && k < t.part_count; ++k)
        meshApplyShapes(*device, b.copy.parts[k], &t.parts[k], weight, nullptr, 0.0f);
}
