// The collision manager's lists, contact sort, mesh sets and mesh queries.
#include "collision_manager.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_meshes.h"
#include "event_tables.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "player_shots.h"
#include "row_vectors.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

// Filled during a frame by collide_register_body, then filtered into g_bodies and emptied by
// collide_end_frame. The queries read g_bodies alone, so a body registered now is first met by the
// queries that run after the next collide_end_frame.
collide_entry g_registrations[collide_list_capacity];
u32 g_registration_count = 0;
collide_entry g_bodies[collide_list_capacity];
u32 g_body_count = 0;

// Contacts of the current query in order of arrival. Sorting does not move them: it moves the
// small key and index pairs in g_sort, whose first g_contact_count entries refer back into this
// array.
collide_contact g_contacts[collide_list_capacity];
u32 g_contact_count = 0;
constexpr u32 collide_sort_insertion_limit = 16;
collide_sort_entry g_sort[collide_list_capacity];
// Receives the first and third counting passes; its content has no meaning outside
// collide_sort_contacts.
collide_sort_entry g_sort_scratch[collide_list_capacity];

// Not reset by collide_clear_lists, so the last matrix set stays in force after the lists are
// emptied.
f32 g_camera_world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
void* g_last_object = nullptr;

// Holds a copy of the source's ids, so queries never read the source itself. A difference between
// source and seen is the signal for collide_mesh_sets_update to copy again.
struct mesh_list {
    s32 ids[collide_mesh_list_capacity];
    u8 count;
    const s32* source;
    const s32* seen;
};
mesh_list g_mesh_lists[2];

f32 distance(const f32 a[3], const f32 b[3]) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The actor now running is left out so that it cannot hit itself. Both actor_mesh_body and
// actor_solid must be set, hence the comparison with the full mask: a plain non-zero test would
// let a body with just one of them through.
bool solid_mesh_body(const actor* body) {
    if (!body || body == g_current_actor || body->mesh_id == collide_mesh_none) return false;
    if (body->flags & (actor_ended | actor_no_collision)) return false;
    return (body->flags & (actor_mesh_body | actor_solid)) == (actor_mesh_body | actor_solid);
}

// Copies the shared result of the mesh test just made, so it has to run before the next mesh test
// overwrites g_collision_hit. The sort key is the distance from the query's reference point to the
// hit point.
void add_mesh_hit(const f32 from[3], u32 flags, actor* body) {
    collide_contact contact{};
    std::memcpy(contact.point, g_collision_hit.point, sizeof contact.point);
    std::memcpy(contact.normal, g_collision_hit.normal, sizeof contact.normal);
    contact.object = body;
    contact.flags = flags;
    contact.hit_id = g_collision_hit.hit_id;
    contact.distance_sq = g_collision_hit.distance_sq;
    collide_contact_add(contact, distance(from, contact.point));
}

// A hit found in a body's own frame, taken back into the world.
void add_body_hit(const f32 from[3], actor* body) {
    // The locals are needed because g_collision_hit is both source and target. The point is back
    // in world space before add_mesh_hit measures it, so keys of bodies and of stage meshes can be
    // compared.
    f32 point[3], normal[3];
    point_times(g_collision_hit.point, body->matrix, point);
    vector_times(g_collision_hit.normal, body->matrix, normal);
    std::memcpy(g_collision_hit.point, point, sizeof point);
    std::memcpy(g_collision_hit.normal, normal, sizeof normal);
    add_mesh_hit(from, body->flags | collide_contact_object | collide_contact_polygon, body);
}

// The nearest contact into the shared result; its hit id.
u32 take_nearest() {
    // With no contacts, the shared result and g_last_object keep what they held before.
    if (collide_sort_contacts() == 0) return 0;
    const collide_contact& nearest = g_contacts[g_sort[0].contact];
    // After several mesh tests g_collision_hit describes the last mesh tested, not the nearest, so
    // the winning contact is copied back over it.
    std::memcpy(g_collision_hit.point, nearest.point, sizeof nearest.point);
    std::memcpy(g_collision_hit.normal, nearest.normal, sizeof nearest.normal);
    g_collision_hit.distance_sq = nearest.distance_sq;
    g_collision_hit.hit_id = nearest.hit_id;
    g_last_object = nearest.object;
    return nearest.hit_id;
}

}  // namespace

namespace {

// The tasks keep their state in the manager's globals: their work areas stay empty.
struct collide_task_work {
    u32 unused;
};

void collide_mesh_manager_update(task_header*) { collide_mesh_sets_update(); }

// Runs ahead of the actors: this frame's registrations come after it, so the shots test the
// bodies of the frame before and the queries of a frame read them too.
void collide_task_update(task_header*) {
    shot_test_players();
    collide_end_frame();
}

}  // namespace

// The mesh sets and lists are emptied even when a task could not be created, so the queries still
// start from empty lists.
void collide_create_task() {
    task_header* manager = task_create(collide_mesh_manager_update, task_size_with<collide_task_work>());
    if (manager) task_clear_work(manager);
    collide_clear_mesh_sets();
    task_header* task = task_create(collide_task_update, task_size_with<collide_task_work>());
    if (task) task_clear_work(task);
    collide_clear_lists();
}

void collide_clear_lists() {
    g_registration_count = 0;
    g_body_count = 0;
    g_contact_count = 0;
    g_last_object = nullptr;
}

void collide_set_camera_world(const f32 matrix[16]) { std::memcpy(g_camera_world, matrix, sizeof g_camera_world); }

// The refusals come before any write, so a refused body keeps its matrix as it was. A sphere body
// whose view z is exactly 0 is still accepted.
void collide_register_body(actor* object) {
    if (!object || (object->flags & actor_no_collision)) return;
    if (!(object->flags & actor_mesh_body) && object->view_pos[2] > 0.0f) return;   // behind the eye
    if (g_registration_count >= collide_list_capacity) {
        wqTrace("collision: more than %u bodies this frame, one left out\n", collide_list_capacity);
        return;
    }
    // The matrix is rewritten in place, so it must be built anew before the actor registers again,
    // or the camera's matrix would be applied twice. The mesh queries later invert this world
    // matrix to bring their points into the body's frame.
    if (object->flags & actor_mesh_body) {
        f32 world[16];
        matrix_product(object->matrix, g_camera_world, world);
        std::memcpy(object->matrix, world, sizeof world);
    }
    collide_entry& entry = g_registrations[g_registration_count++];
    entry.object = object;
    std::memcpy(entry.position, object->hit_pos, sizeof entry.position);
    // Lets collide_end_frame tell this task from a later one that has taken the same address.
    entry.serial = object->task.serial;
}

// Survivors keep their registration order, which later decides between contacts with equal keys.
// The kept count cannot exceed the registration count, so g_bodies needs no bound check of its
// own.
void collide_end_frame() {
    u32 kept = 0;
    for (u32 i = 0; i < g_registration_count; ++i) {
        const collide_entry& entry = g_registrations[i];
        // Searched for in the task heap by address before anything is read through it.
        if (entry.serial != 0 && !task_checked(&entry.object->task, entry.serial)) continue;
        g_bodies[kept++] = entry;
    }
    g_body_count = kept;
    g_registration_count = 0;
}

u32 collide_registration_count() { return g_registration_count; }
u32 collide_body_count() { return g_body_count; }
// The pointer is good until the next collide_end_frame, which writes over the list.
const collide_entry* collide_body(u32 index) { return index < g_body_count ? &g_bodies[index] : nullptr; }
const collide_entry* collide_registration(u32 index) {
    return index < g_registration_count ? &g_registrations[index] : nullptr;
}

void collide_contacts_clear() { g_contact_count = 0; }

// Returns the contact's index in g_contacts. Keys resolve a tenth of a unit: distances 12.31 and
// 12.37 both give 123, and such contacts then keep their order of arrival.
s32 collide_contact_add(const collide_contact& contact, f32 key_value) {
    if (g_contact_count >= collide_list_capacity) {
        wqTrace("collision: more than %u contacts in one test, one left out\n", collide_list_capacity);
        return -1;
    }
    // 2147483520 is the largest float below 2^31 and equals 0x7FFFFF80. A value that is not a
    // number fails both range comparisons and the test against itself, so it also gets the largest
    // positive key and sorts with the farthest contacts.
    const f32 scaled = key_value * 10.0f;
    // Keys outside the i32 range (or not numbers) would make the conversion undefined.
    const s32 key = scaled >= 2147483520.0f ? 0x7FFFFF80 : scaled <= -2147483520.0f ? -0x7FFFFF80
                    : scaled == scaled                    ? s32(scaled)
                                                          : 0x7FFFFF80;
    const u32 index = g_contact_count++;
    g_contacts[index] = contact;
    g_sort[index] = {key, s32(index)};
    return s32(index);
}

u32 collide_contact_count() { return g_contact_count; }

u32 collide_sort_contacts() {
    const u32 n = g_contact_count;
    // A query meets a handful of contacts: inserting them, equal keys staying in the order
    // they came, costs far less than the counting passes' 256 counters each.
    if (n <= collide_sort_insertion_limit) {
        for (u32 i = 1; i < n; ++i) {
            const collide_sort_entry entry = g_sort[i];
            u32 j = i;
            // Strictly greater, so an entry stops behind its equals and the sort stays stable. The
            // unsigned comparison puts negative keys after the positive ones: -1 counts as
            // 0xFFFFFFFF.
            for (; j > 0 && u32(g_sort[j - 1].key) > u32(entry.key); --j) g_sort[j] = g_sort[j - 1];
            g_sort[j] = entry;
        }
        return n;
    }
    // Four stable counting passes, low byte first, over the whole key as unsigned.
    collide_sort_entry* from = g_sort;
    collide_sort_entry* to = g_sort_scratch;
    for (u32 shift = 0; shift < 32; shift += 8) {
        u32 counts[257] = {};
        // Counting one slot up makes the running sum yield the first output position of each byte
        // value. For bytes 5, 2, 5 the 2 starts at position 0 and the 5s at 1.
        for (u32 i = 0; i < n; ++i) ++counts[((u32(from[i].key) >> shift) & 0xFF) + 1];
        for (u32 b = 0; b < 256; ++b) counts[b + 1] += counts[b];
        // Reading the input forwards while each position advances keeps entries with equal bytes
        // in order. Each later pass relies on that to preserve the order made by the lower bytes.
        for (u32 i = 0; i < n; ++i) to[counts[(u32(from[i].key) >> shift) & 0xFF]++] = from[i];
        collide_sort_entry* swap = from;
        from = to;
        to = swap;
    }
    // An even number of passes leaves the result in g_sort.
    return n;
}

// Goes through g_sort, so until collide_sort_contacts has run, a position means order of arrival.
// The contact's slot is reused by the next query.
const collide_contact* collide_contact_sorted(u32 position) {
    return position < g_contact_count ? &g_contacts[g_sort[position].contact] : nullptr;
}
s32 collide_contact_sorted_key(u32 position) { return position < g_contact_count ? g_sort[position].key : 0; }

void collide_clear_mesh_sets() {
    for (mesh_list& list : g_mesh_lists) {
        for (s32& id : list.ids) id = collide_mesh_none;
        list.count = 0;
        list.source = nullptr;
        list.seen = nullptr;
    }
}

// Takes effect at the next collide_mesh_sets_update, so the array must stay readable until then.
// List numbers other than 0 and 1 are ignored.
void collide_set_mesh_source(u32 list, const s32* source) {
    if (list < 2) g_mesh_lists[list].source = source;
}

void collide_mesh_sets_update() {
    for (u32 l = 0; l < 2; ++l) {
        mesh_list& list = g_mesh_lists[l];
        // A copy leaves both pointers beyond the ids it took. Setting the same start address again
        // therefore differs from seen and loads the list afresh.
        if (list.source == list.seen) continue;
        for (s32& id : list.ids) id = collide_mesh_none;
        list.count = 0;
        const s32* at = list.source;
        // The list is already empty here; recording the null as seen keeps later updates from
        // clearing it again.
        if (!at) {
            list.seen = nullptr;
            continue;
        }
        while (*at != collide_mesh_none && list.count < collide_mesh_list_capacity) {
            // An id that is not loaded is traced but still copied. The queries look the id up each
            // time and skip it while the lookup gives null.
            if (!collide_mesh_by_id(*at))
                wqTrace("collision: mesh list %u names mesh 0x%x, which is not loaded\n", l, u32(*at));
            list.ids[list.count++] = *at++;
        }
        if (*at != collide_mesh_none) {
            // The script's list is longer than the active list: keep the first eight and do
            // not read on past the bound looking for its end.
            wqTrace("collision: mesh list %u has more than %u meshes, the rest left out\n", l,
                    collide_mesh_list_capacity);
            list.source = list.seen = at;
            continue;
        }
        // For the ids 3, 0x10002, -1 two are copied, the walk rests on the -1, and both pointers
        // become the start plus 3. Being equal, they make the next update do nothing.
        list.source = list.seen = at + 1;
    }
}

u32 collide_mesh_count(u32 list) { return list < 2 ? g_mesh_lists[list].count : 0; }
s32 collide_mesh_id(u32 list, u32 index) {
    return list < 2 && index < g_mesh_lists[list].count ? g_mesh_lists[list].ids[index] : collide_mesh_none;
}

// Negative ids go first, since as unsigned numbers they would look huge. Id 5 is stage mesh 5,
// 0x10002 is common mesh 2, and 0x20000 or above names nothing.
const u8* collide_mesh_by_id(s32 mesh_id) {
    if (mesh_id < 0) return nullptr;
    const u32 id = u32(mesh_id);
    const u32 base = u32(collide_common_mesh_base);
    if (id < base) return collision_table_mesh(collision_stage_table(), id);
    if (id - base < base) return collision_table_mesh(collision_common_table(), id - base);
    return nullptr;
}

void* collide_last_object() { return g_last_object; }

// Tests the solid bodies first, then mesh list 0; list 1 is left to the segment query. On equal
// keys a body therefore wins over the stage. Returns 1 for a hit, while the polygon's id is left
// in g_collision_hit.
u32 collide_sphere_vs_meshes(const f32 centre[3], f32 radius) {
    collide_contacts_clear();
    g_collision_hit.hit_id = 0;
    for (u32 b = 0; b < g_body_count; ++b) {
        actor* body = g_bodies[b].object;
        if (!solid_mesh_body(body)) continue;
        const u8* mesh = collide_mesh_by_id(body->mesh_id);
        if (!mesh) continue;
        f32 inverse[16];
        std::memcpy(inverse, body->matrix, sizeof inverse);
        // The sphere is taken into the body's frame so that the mesh can be tested as stored. A
        // matrix that cannot be inverted leaves the body out. The radius is passed on unchanged,
        // which relies on the matrix having no scale.
        if (matrix_invert(inverse) == 0.0f) continue;
        f32 local[3];
        point_times(centre, inverse, local);
        if (collide_sphere_vs_mesh(local[0], local[1], local[2], radius, mesh)) add_body_hit(centre, body);
    }
    for (u32 i = 0; i < g_mesh_lists[0].count; ++i) {
        const u8* mesh = collide_mesh_by_id(g_mesh_lists[0].ids[i]);
        if (mesh && collide_sphere_vs_mesh(centre[0], centre[1], centre[2], radius, mesh)) {
            add_mesh_hit(centre, collide_contact_polygon, nullptr);
        }
    }
    if (g_contact_count == 0) return 0;
    take_nearest();
    // Replaces the plane value left by the mesh test with the depth of penetration: radius 5 and a
    // squared distance of 9 give 2.
    g_collision_hit.side = radius - std::sqrt(g_collision_hit.distance_sq);
    math_normalize(g_collision_hit.normal);   // a zero vector stays as it is
    return 1;
}

// Contacts are keyed by distance from the segment's end, p1, the same measure
// collide_segment_vs_mesh uses within one mesh. The hit nearest the end wins, not the first one
// met from p0.
u32 collide_segment_vs_meshes(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
    collide_contacts_clear();
    g_collision_hit.hit_id = 0;
    const f32 p0[3] = {x0, y0, z0};
    const f32 p1[3] = {x1, y1, z1};
    for (u32 b = 0; b < g_body_count; ++b) {
        actor* body = g_bodies[b].object;
        if (!solid_mesh_body(body)) continue;
        const u8* mesh = collide_mesh_by_id(body->mesh_id);
        if (!mesh) continue;
        f32 inverse[16];
        std::memcpy(inverse, body->matrix, sizeof inverse);
        if (matrix_invert(inverse) == 0.0f) continue;
        f32 a[3], e[3];
        point_times(p0, inverse, a);
        point_times(p1, inverse, e);
        if (collide_segment_vs_mesh(a[0], a[1], a[2], e[0], e[1], e[2], mesh)) add_body_hit(p1, body);
    }
    for (u32 l = 0; l < 2; ++l) {
        for (u32 i = 0; i < g_mesh_lists[l].count; ++i) {
            const u8* mesh = collide_mesh_by_id(g_mesh_lists[l].ids[i]);
            if (mesh && collide_segment_vs_mesh(x0, y0, z0, x1, y1, z1, mesh)) {
                add_mesh_hit(p1, collide_contact_polygon, nullptr);
            }
        }
    }
    // take_nearest writes nothing when there are no contacts, so the id must already be 0 for a
    // miss.
    g_collision_hit.hit_id = 0;
    return take_nearest();
}

// Contacts are keyed by the distance between centres, so the nearest body is the one pushed, even
// if another overlaps more deeply.
u32 collide_sphere_vs_bodies(const f32 centre[3], f32 radius) {
    collide_contacts_clear();
    for (u32 b = 0; b < g_body_count; ++b) {
        actor* body = g_bodies[b].object;
        if (!body || body == g_current_actor) continue;
        if (body->flags & (actor_ended | actor_no_collision | actor_mesh_body)) continue;
        const f32* p = g_bodies[b].position;
        // A body that set no body radius is pushed at its collision radius, and keeps it.
        if (body->body_radius == 0.0f) body->body_radius = body->radius;
        const f32 body_radius = body->body_radius;
        const f32 d = distance(centre, p);
        if (!(d < body_radius + radius)) continue;   // touching is not overlapping
        f32 toward[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        math_normalize(toward);   // concentric spheres keep a zero direction
        collide_contact contact{};
        f32 b_point[3];
        // Takes the point of each surface that lies furthest towards the other centre. With the
        // query at x = 0, radius 3, and a body at x = 4, radius 2, the points are 3 and 2, the
        // normal is -1 and the overlap 1.
        for (u32 k = 0; k < 3; ++k) {
            contact.point[k] = centre[k] + radius * toward[k];
            b_point[k] = p[k] - body_radius * toward[k];
            contact.normal[k] = b_point[k] - contact.point[k];
        }
        contact.hit_id = 1;
        contact.distance_sq = distance(centre, b_point);   // not squared: the depth below reads it so
        contact.overlap = distance(contact.point, b_point);
        contact.object = body;
        contact.flags = body->flags;
        collide_contact_add(contact, d);
    }
    if (collide_sort_contacts() == 0) return 0;
    const collide_contact& nearest = g_contacts[g_sort[0].contact];
    actor* body = static_cast<actor*>(nearest.object);
    // The push is the whole overlap of the two spheres, R + r - d. Measured as r - |C - B| it
    // turns negative when the query's centre lies inside the body further out than r, and the
    // body would be pulled toward the query instead of pushed away.
    const f32 depth = nearest.overlap;
    f32 normal[3] = {nearest.normal[0], nearest.normal[1], nearest.normal[2]};
    // Concentric spheres give no direction to push in, so the query reports no hit and leaves the
    // shared result and the body untouched.
    if (normal[0] == 0.0f && normal[1] == 0.0f && normal[2] == 0.0f) return 0;
    std::memcpy(g_collision_hit.point, nearest.point, sizeof nearest.point);
    g_collision_hit.distance_sq = nearest.distance_sq;
    g_collision_hit.hit_id = nearest.hit_id;
    g_last_object = body;
    math_normalize(normal);
    std::memcpy(g_collision_hit.normal, normal, sizeof normal);
    body->hitter = actor_ref_to(g_current_actor);
    body->hitter_depth = depth;
    // The normal points from the body towards the query, so its negative drives the body away.
    for (u32 k = 0; k < 3; ++k) body->hitter_direction[k] = -normal[k];
    return 1;
}

u32 camera_is_sphere_visible(f32 x, f32 y, f32 z, f32 r) {
    // Half the view's opening angle across its width of 640; the next line does the same for the
    // height of 480. A focal scale of 320 would give 45 degrees here.
    const s32 hx = angle_from_radians(std::atan(320.0f / g_focal_scale));
    const s32 hy = angle_from_radians(std::atan(240.0f / g_focal_scale));
    const f32 centre[3] = {x, y, z};
    f32 v[3];
    point_times(centre, camera_displayed_view(), v);
    // v turned so that each edge plane of the view becomes an axis plane.
    f32 q[4][3];
    const s32 turns[4] = {-hx, hx, -hy, hy};
    // The turns are built on the shared matrix stack, so the current matrix is saved first and
    // restored by the pop once all four copies of the centre are made.
    matrix_push(nullptr);
    for (u32 i = 0; i < 4; ++i) {
        matrix_identity();
        if (i < 2)
            matrix_rotate_y(turns[i]);
        else
            matrix_rotate_x(turns[i]);
        matrix_transform_vector(v, q[i]);
    }
    matrix_pop(1);
    // The sphere lies wholly beyond one edge plane, touching included, so it cannot show. The loop
    // after it rejects spheres wholly behind the eye in any of the turned frames.
    if (q[0][0] <= -r || q[1][0] >= r || q[2][1] >= r || q[3][1] <= -r) return 0;
    for (const auto& qi : q)
        if (qi[2] >= r) return 0;
    // Bit 1 means the centre is on the inner side of this edge plane, bit 2 that it is behind in
    // the turned frame. The other three codes follow the same pattern with the sign suited to
    // their edge.
    const u32 k1 = (q[0][0] > 0 ? 1u : 0u) + (0 < q[0][2] ? 2u : 0u);
    const u32 k2 = (q[1][0] < 0 ? 1u : 0u) + (0 < q[1][2] ? 2u : 0u);
    const u32 k3 = (q[2][1] < 0 ? 1u : 0u) + (0 < q[2][2] ? 2u : 0u);
    const u32 k4 = (q[3][1] > 0 ? 1u : 0u) + (0 < q[3][2] ? 2u : 0u);
    // A product of 0 or 1 passes at once. A product of 4 or 6 means behind for both edges and
    // outside at least one, which passes only if the eye is less than r from the centre in that
    // plane.
    const auto pass = [r](u32 k, f32 a, f32 b) {
        return k <= 1 || ((k == 4 || k == 6) && std::sqrt(a * a + b * b) < r);
    };
    return pass(k1 * k2, v[0], v[2]) && pass(k3 * k4, v[1], v[2]) ? 1 : 0;
}
