// Hierarchies and their objects: derived flags, the static object transform, the walk every
// visitor uses (enter pushes the matrix stack, leave pops it), the draw step of an object,
// searches by id and by path, and instances (private copies of a hierarchy's objects).
#pragma once

#include "hierarchy.h"
#include "matrix_stack.h"
#include "model_draw_state.h"
#include "wq_types.h"

class HierarchyVisitor {
public:
    virtual void visit(SceneObject& object) = 0;
    // false when the subtree cannot be walked (the matrix stack is full): it is skipped and
    // leave is not called.
    virtual bool enter() = 0;
    virtual void leave() = 0;

protected:
    ~HierarchyVisitor() = default;
};

// Walks object and its following siblings: each not hidden (display 0x20000) is entered,
// visited, its children walked, then left.
void hierarchyWalk(SceneObject* object, HierarchyVisitor& visitor);

// Recomputes the derived bits: transform node, drawable, and the three identity bits.
void objectUpdateDerived(SceneObject& object);
// The static transform, in front of the stack's top (local), unless an identity bit says the
// step does nothing: translate, rotate (Z, Y, X calls; or Y, X, Z with flag 0x2), scale.
void objectStaticTransform(MatrixStack& stack, const SceneObject& object);
void objectStaticPosition(MatrixStack& stack, const SceneObject& object);
void objectStaticRotation(MatrixStack& stack, const SceneObject& object);
void objectStaticScaling(MatrixStack& stack, const SceneObject& object);
// The static rotation as a quaternion in the object's own Euler order.
void objectStaticQuaternion(const SceneObject& object, f32 out[4]);

// The object draw step after its transform: the bone matrix (bone x top) into the bone-matrix
// buffer, then, for a drawable object the filter accepts, the mesh's draw (or `draw` when
// given: the shape draws of motions). Translucent objects of mode 3 are queued instead.
using ObjectDrawer = s32 (*)(ModelState& state, SceneObject& object, const void* context);
void objectDrawStep(ModelState& state, SceneObject& object, ObjectDrawer draw = nullptr, const void* context = nullptr);

SceneObject* objectFindById(SceneObject* object, u32 id);  // object, its children, then its siblings
// The path from object to the object with id (both included) through the children whose ids
// lie below the target: its length, or 0 when not found. out (when given) takes at most
// capacity entries; a longer path gives 0.
u32 objectPath(SceneObject* object, u32 id, u32 capacity, SceneObject** out);
u32 objectEnvelopeType(const SceneObject& object);  // 2 with flag 0x20, 1 with 0x8, else 0
// Every object of the hierarchy whose current mesh is `mesh` goes back to its own mesh: the
// release of a shape buffer, so that no object draws from freed memory.
void hierarchyForgetMesh(Hierarchy& hierarchy, const MeshRenderer* mesh);

// An instance: the copy's header in its first word, then the header and its objects, in one
// allocation; objects share the source's meshes, bone matrices and boxes.
struct HierarchyInstance {
    Hierarchy* hierarchy;
    HierarchyInstance* next_live;  // every live instance, so that a handle is looked up first
};
HierarchyInstance* hierarchyInstantiate(Hierarchy* source);  // null: null or empty source, no memory
void hierarchyInstanceRelease(HierarchyInstance* instance);   // not an instance of ours: nothing
bool hierarchyInstanceIsLive(const HierarchyInstance* instance);
void hierarchyInstancesForgetMesh(const MeshRenderer* mesh);  // hierarchyForgetMesh on every live instance
