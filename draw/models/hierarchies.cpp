/*
 * Walks trees of scene objects, puts their static transforms on the matrix stack, draws them and
 * makes separate copies of them. A walk visits an object, goes down to its first child and then on
 * along the sibling links; the draw step sends one object to the mesh code, a given drawer or the
 * translucent queue. The shortcuts in the transform and draw steps rest on flag bits derived from
 * the object's own fields, so a change of mesh or transform must be followed by
 * objectUpdateDerived. Copies hang in one global list, through which a mesh can be taken out of
 * all of them.
 */
#include "hierarchies.h"

#include <cstring>

#include "draw_context.h"
#include "draw_memory.h"
#include "meshes.h"
#include "wq_math.h"

namespace {

// Head of the list of live copies, linked through next_live. hierarchyInstantiate adds at the
// front and hierarchyInstanceRelease unlinks.
HierarchyInstance* g_instances = nullptr;

void rotate(MatrixStack& s, int axis, f32 angle) {
    if (angle == 0.0f) return;
    f32 sine = 0, cosine = 0;
    wqSinCos(&sine, &cosine, angle);
    matrixRotate(s, axis, sine, cosine);
}

// The comparison is exact, so a value merely close to 0 or 1 keeps its transform step.
bool allEqual(const f32 v[3], f32 value) { return v[0] == value && v[1] == value && v[2] == value; }

// Keeps sibling order by adding at the end, which last_child makes possible without walking the
// list. A null parent means the top level, whose two ends the caller holds.
void appendChild(SceneObject* parent, SceneObject* child, SceneObject*& top_first, SceneObject*& top_last) {
    SceneObject*& first = parent ? parent->first_child : top_first;
    SceneObject*& last = parent ? parent->last_child : top_last;
    if (last) last->next_sibling = child;
    else first = child;
    last = child;
}

struct Copier {
    SceneObject* slots;
    u32 capacity;
    u32 next = 0;
    SceneObject* top_first = nullptr;
    SceneObject* top_last = nullptr;

    // Fills the slots in pre-order, so a parent comes before its children. The capacity test keeps
    // the copy inside the allocated slots even if the links reach more objects than the source
    // counted.
    void copy(const SceneObject* source, SceneObject* parent) {
        for (; source && next < capacity; source = source->next_sibling) {
            SceneObject& o = slots[next++];
            o = *source;
            // The links still point into the source tree and must be cleared before appendChild
            // builds new ones. The mesh and bone matrix pointers stay shared with the source.
            o.first_child = o.next_sibling = o.last_child = nullptr;
            appendChild(parent, &o, top_first, top_last);
            copy(source->first_child, &o);
        }
    }
};

}  // namespace

void hierarchyWalk(SceneObject* object, HierarchyVisitor& visitor) {
    for (; object; object = object->next_sibling) {
        if (object->flags & OBJECT_HIDDEN) continue;  // with its whole subtree
        // A refused enter skips the object and its subtree but not its siblings, and leave is
        // called only after an enter that succeeded.
        if (!visitor.enter()) continue;
        visitor.visit(*object);
        hierarchyWalk(object->first_child, visitor);
        visitor.leave();
    }
}

void objectUpdateDerived(SceneObject& o) {
    // The five derived bits are cleared first, so a stale one cannot survive a change of the
    // fields.
    u32 f = o.flags & ~u32(OBJECT_TRANSFORM | OBJECT_DRAWABLE | OBJECT_NO_POSITION | OBJECT_NO_ROTATION |
                           OBJECT_UNIT_SCALING);
    const bool envelope = f & (OBJECT_ENVELOPE1 | OBJECT_ENVELOPE2);
    const bool shown = (f & OBJECT_DISPLAY) == 0;
    // An object needs its matrix when it has children, is a bone, or is shown without an envelope.
    // A set OBJECT_DISPLAY bit means not shown: a childless envelope mesh that is no bone and has
    // the bit clear becomes drawable but gets no OBJECT_TRANSFORM.
    if (o.first_child || (f & OBJECT_BONE) || (!envelope && shown)) f |= OBJECT_TRANSFORM;
    if (o.mesh && shown) f |= OBJECT_DRAWABLE;
    if (allEqual(o.position, 0.0f)) f |= OBJECT_NO_POSITION;
    if (allEqual(o.rotation, 0.0f)) f |= OBJECT_NO_ROTATION;
    if (allEqual(o.scaling, 1.0f)) f |= OBJECT_UNIT_SCALING;
    o.flags = f;
}

void objectStaticPosition(MatrixStack& s, const SceneObject& o) {
    if (!(o.flags & OBJECT_NO_POSITION)) matrixTranslate(s, o.position[0], o.position[1], o.position[2]);
}

void objectStaticRotation(MatrixStack& s, const SceneObject& o) {
    if (o.flags & OBJECT_NO_ROTATION) return;
    const f32* r = o.rotation;
    // Each call puts its turn in front: the last one called turns the vertex first.
    if (o.flags & OBJECT_ZXY_ORDER) {
        // A vertex is thus turned about z, then x, then y.
        rotate(s, 1, r[1]);
        rotate(s, 0, r[0]);
        rotate(s, 2, r[2]);
    } else {
        // A vertex is thus turned about x, then y, then z.
        rotate(s, 2, r[2]);
        rotate(s, 1, r[1]);
        rotate(s, 0, r[0]);
    }
}

void objectStaticScaling(MatrixStack& s, const SceneObject& o) {
    if (!(o.flags & OBJECT_UNIT_SCALING)) matrixScale(s, o.scaling[0], o.scaling[1], o.scaling[2]);
}

// By the same rule a vertex is scaled first, then turned, then moved; another order of calls would
// give another matrix.
void objectStaticTransform(MatrixStack& s, const SceneObject& o) {
    objectStaticPosition(s, o);
    objectStaticRotation(s, o);
    objectStaticScaling(s, o);
}

// Must follow the same order flag as objectStaticRotation, so that both describe one orientation.
// The result is stored as x, y, z, w.
void objectStaticQuaternion(const SceneObject& o, f32 out[4]) {
    Quaternion q;
    if (o.flags & OBJECT_ZXY_ORDER) wqSetZXYRotationQuaternion(&q, o.rotation[0], o.rotation[1], o.rotation[2]);
    else wqSetXYZRotationQuaternion(&q, o.rotation[0], o.rotation[1], o.rotation[2]);
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

void objectDrawStep(ModelState& state, SceneObject& o, ObjectDrawer draw, const void* context) {
    DrawCore& core = drawCore();
    const Matrix4* top = core.stack.top;
    // This comes before the drawable test because a bone without a mesh must still deliver its
    // matrix to the skinned meshes. The id is the index, so ids from the capacity up are left out.
    if (o.bone_matrix && o.id < kBoneMatrixCapacity && state.bones && top)
        multiply4(state.bones[o.id].m, o.bone_matrix, top->m);
    if (!(o.flags & OBJECT_DRAWABLE)) return;
    switch (drawFilter(state.mode, o)) {
    case FilterResult::skip: return;
    case FilterResult::queue:
        // A queued object is not counted in objects_drawn here.
        translucentAdd(core.translucent, &o, top ? top->m : nullptr);
        return;
    case FilterResult::draw: break;
    }
    const s32 r = draw ? draw(state, o, context) : meshDraw(state, o.mesh);
    if (r == 0) ++state.objects_drawn;
}

// Searches depth first, through the siblings of the start object as well, and returns the first
// match in pre-order.
SceneObject* objectFindById(SceneObject* o, u32 id) {
    for (; o; o = o->next_sibling) {
        if (o->id == id) return o;
        if (SceneObject* found = objectFindById(o->first_child, id)) return found;
    }
    return nullptr;
}

// Writes the objects from start down to the target, both included, and returns their number. With
// a null out it only counts; 0 means not found or too long for the capacity, and out may then be
// partly filled.
u32 objectPath(SceneObject* start, u32 id, u32 capacity, SceneObject** out) {
    if (!start) return 0;
    u32 length = 0;
    const auto visit = [&](SceneObject* o) {
        if (out && length < capacity) out[length] = o;
        ++length;
    };
    visit(start);
    // Ids grow in pre-order: the target lies under the last child whose id is below it.
    for (SceneObject* current = start; current->id != id;) {
        SceneObject* below = nullptr;
        SceneObject* hit = nullptr;
        for (SceneObject* c = current->first_child; c; c = c->next_sibling) {
            if (c->id == id) {
                hit = c;
                break;
            }
            // With children 1, 4 and 9 and target 6, the loop stops at 9 and goes down into 4.
            if (c->id > id) break;
            below = c;
        }
        if (hit) {
            visit(hit);
            break;
        }
        if (!below) return 0;
        visit(below);
        current = below;
    }
    return out && length > capacity ? 0 : length;
}

u32 objectEnvelopeType(const SceneObject& o) {
    return (o.flags & OBJECT_ENVELOPE2) ? 2 : (o.flags & OBJECT_ENVELOPE1) ? 1 : 0;
}

void hierarchyForgetMesh(Hierarchy& h, const MeshRenderer* mesh) {
    SceneObject* objects = hierarchyObjects(&h);
    for (u32 k = 0; k < h.object_count; ++k) {
        if (objects[k].mesh != mesh) continue;
        // The object falls back to its own mesh, and its drawable bit has to be worked out again
        // because that mesh may be null.
        objects[k].mesh = objects[k].own_mesh;
        objectUpdateDerived(objects[k]);
    }
}

HierarchyInstance* hierarchyInstantiate(Hierarchy* source) {
    if (!source || source->object_count == 0 || !source->root) return nullptr;
    // Instance, hierarchy and objects share one allocation, so a single drawFree releases them
    // all. The 64-bit sum is checked before it is cut to the allocator's 32 bits.
    const u64 bytes = sizeof(HierarchyInstance) + sizeof(Hierarchy) + u64(source->object_count) * sizeof(SceneObject);
    if (bytes > 0xFFFFFFFFu) return nullptr;
    void* memory = drawAllocate(u32(bytes));
    if (!memory) return nullptr;
    std::memset(memory, 0, size_t(bytes));
    static_assert(sizeof(HierarchyInstance) % alignof(Hierarchy) == 0);
    auto* instance = static_cast<HierarchyInstance*>(memory);
    auto* copy = reinterpret_cast<Hierarchy*>(instance + 1);
    Copier copier{hierarchyObjects(copy), source->object_count};
    copier.copy(source->root, nullptr);
    *copy = {copier.top_first, source->object_count, source->highest_id, source->file_word, source->box};
    instance->hierarchy = copy;
    instance->next_live = g_instances;
    g_instances = instance;
    return instance;
}

// Compares addresses without reading through the argument, so it may be asked about a copy already
// released.
bool hierarchyInstanceIsLive(const HierarchyInstance* instance) {
    for (const HierarchyInstance* i = g_instances; i; i = i->next_live)
        if (i == instance) return true;
    return false;
}

void hierarchyInstancesForgetMesh(const MeshRenderer* mesh) {
    for (HierarchyInstance* i = g_instances; i; i = i->next_live) hierarchyForgetMesh(*i->hierarchy, mesh);
}

void hierarchyInstanceRelease(HierarchyInstance* instance) {
    // Walking the address of the link lets the head and a later copy be unlinked alike. A pointer
    // that is not in the list, null included, is left alone.
    for (HierarchyInstance** at = &g_instances; *at; at = &(*at)->next_live) {
        if (*at != instance) continue;
        *at = instance->next_live;
        drawFree(instance);
        return;
    }
}
