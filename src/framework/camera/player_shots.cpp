// Shot rays, the shot test against the frame's registrations and the stage meshes, and what
// the nearest contact marks.
#include "player_shots.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "row_vectors.h"
#include "stage_services.h"
#include "typing_records.h"
#include "typing_services.h"
#include "wq_kernel.h"

// Turns each player's aim into a ray and finds what it strikes first. collide_set_shot_ray stores
// the ray; shot_test_players later has test_player gather contacts from the registered bodies and
// both stage mesh lists, and resolve sorts them and acts on the first alone. Spheres are tested in
// view space with the ray's stored sines and cosines, meshes with a world segment moved into the
// mesh's frame; both use view depth as the sort key, which makes them comparable. g_collision_hit
// is shared, so a mesh hit must be copied into a contact before the next query.
shot_ray g_shot_rays[2] = {};
u32 g_shot_hit[2] = {};
// Filled by impact, so a hit that makes no impact, such as one on a sphere, leaves the player's
// previous record standing.
shot_impact g_shot_impacts[2] = {};

namespace {

// Depth in the displayed camera's view: nearer contacts in front get smaller keys.
f32 depth_key(const f32 world_point[3]) {
    f32 v[3];
    point_times(world_point, camera_displayed_view(), v);
    // The camera looks down -Z, so a point at view z -50 gets the key 50.
    return -v[2];
}

struct shot_segment {
    f32 p0[3];   // far end: polygons facing the shooter are crossed from behind toward p1
    f32 p1[3];   // the shooter
};

shot_segment segment_of(u32 player) {
    const shot_ray& r = g_shot_rays[player];
    shot_segment s{};
    for (u32 k = 0; k < 3; ++k) {
        s.p0[k] = r.origin[k] + shot_length * r.direction[k];
        s.p1[k] = r.origin[k];
    }
    return s;
}

// The polygon found last (g_collision_hit) as a contact, its point and normal already in the world.
void add_polygon_contact(const f32 point[3], const f32 normal[3], void* object, actor* owner, u32 flags) {
    collide_contact c{};
    std::memcpy(c.point, point, sizeof c.point);
    std::memcpy(c.normal, normal, sizeof c.normal);
    c.object = object;
    c.owner = owner;
    c.flags = flags | collide_contact_polygon;
    // Read from the last query, so no other mesh query may run between the hit and this call.
    // distance_sq is measured in that query's own frame, while the key is a depth from the world
    // point.
    c.hit_id = g_collision_hit.hit_id;
    c.distance_sq = g_collision_hit.distance_sq;
    collide_contact_add(c, depth_key(point));
}

// The segment in the frame of a world matrix against a mesh; on a hit the point comes back into
// the world and 1 is returned.
u32 segment_in_frame(const shot_segment& s, const f32 world[16], s32 mesh_id, f32 out_point[3]) {
    const u8* mesh = collide_mesh_by_id(mesh_id);
    if (!mesh) return 0;
    // The inversion works in place, so a copy is inverted and world is kept for the way back. A
    // result of 0 counts as no inverse, and the mesh is then not hit. The hit's normal stays in
    // the mesh's frame for the caller to turn.
    f32 inverse[16];
    std::memcpy(inverse, world, sizeof inverse);
    if (matrix_invert(inverse) == 0.0f) return 0;
    f32 a[3], b[3];
    point_times(s.p0, inverse, a);
    point_times(s.p1, inverse, b);
    if (!collide_segment_vs_mesh(a[0], a[1], a[2], b[0], b[1], b[2], mesh)) return 0;
    point_times(g_collision_hit.point, world, out_point);
    return 1;
}

void mesh_body_test(const shot_segment& s, actor* body) {
    f32 point[3];
    if (!segment_in_frame(s, body->matrix, body->mesh_id, point)) return;
    // The normal turns with the body's own angles, as its mesh does.
    f32 turn[16];
    matrix_push(nullptr);
    matrix_identity();
    matrix_rotate_z(s32(body->angle_z));
    matrix_rotate_y(s32(body->angle_y));
    matrix_rotate_x(s32(body->angle_x));
    matrix_get(turn);
    matrix_pop(1);
    f32 normal[3];
    vector_times(g_collision_hit.normal, turn, normal);
    // The object bit keeps this contact from passing for stage geometry in resolve, and the null
    // owner marks it as a whole body rather than a part.
    add_polygon_contact(point, normal, body, nullptr, body->flags | collide_contact_object);
}

const bone_tree_node* tree_of(const actor& a) {
    const s16 kind = actor_kind(a);
    // With null here, sphere_body_test takes the body's sphere itself as the target.
    if (kind < 0 || u32(kind) >= bone_tree_kind_count) return nullptr;
    return g_bone_tree_table[kind];
}

// Tests children only, so the root's own bone is never tried. A child without a model, or with a
// bone id outside the parts, is not tested itself, but the walk still goes on below it.
void part_walk(u32 player, const shot_segment& s, actor* a, const bone_tree_node* node, u32 depth) {
    if (depth > actor_bone_count) return;   // a tree deeper than the bones is damaged program data
    for (s16 i = 0; i < node->child_count; ++i) {
        const bone_tree_node* child = node->children[i];
        if (!child) continue;
        const s16 id = child->bone_id;
        if (id >= 0 && u32(id) < std::size(a->parts) && a->parts[id].part_model != 0) {
            actor_part& part = a->parts[id];
            // The object of a part contact is its tree node, from which resolve reads the bone id;
            // the actor travels in owner. The cast only fits the void pointer, and resolve reads
            // the node as const again.
            void* object = const_cast<bone_tree_node*>(child);
            if (!(part.part_flags & actor_part_mesh)) {
                // A part of size 0 can't be hit. The comparison with 1 is needed because a miss
                // returns -1, which would also count as true.
                if (part.part_size != 0.0f && collide_line_hits_sphere(player, part.part_view_pos[0],
                                                                    part.part_view_pos[1], part.part_view_pos[2],
                                                                    part.part_size) == 1) {
                    collide_contact c{};
                    c.object = object;
                    c.owner = a;
                    c.flags = part.part_flags;
                    c.hit_id = 1;
                    // The key is the depth of the sphere's centre, not of its near surface. Point
                    // and normal stay zero, so this contact has no place for an impact.
                    collide_contact_add(c, -part.part_view_pos[2]);
                }
            } else if (part.collision_mesh_id != collide_mesh_none) {
                f32 world[16], point[3];
                // With row vectors the left matrix acts first: the bone matrix leads into view
                // space, and the camera's world matrix from there into the world, where the shot
                // segment lies.
                matrix_product(part.bone_matrix, camera_displayed_world(), world);
                if (segment_in_frame(s, world, part.collision_mesh_id, point)) {
                    f32 normal[3];
                    vector_times(g_collision_hit.normal, world, normal);
                    add_polygon_contact(point, normal, object, a, part.part_flags | collide_contact_object);
                }
            }
        }
        part_walk(player, s, a, child, depth + 1);
    }
}

void sphere_body_test(u32 player, const shot_segment& s, actor* body) {
    // A first filter: when the line misses the body's sphere, none of its parts are tested.
    if (collide_line_hits_sphere(player, body->view_pos[0], body->view_pos[1], body->view_pos[2],
                                 body->radius) != 1)
        return;
    const bone_tree_node* root = tree_of(*body);
    // From here the parts alone decide, so a shot that passes through the sphere but misses every
    // part leaves no contact.
    if ((body->flags & actor_has_parts) && root && root->child_count > 0 && !(body->flags & actor_no_collision)) {
        actor* const saved = g_current_actor;
        g_current_actor = body;
        part_walk(player, s, body, root, 0);
        g_current_actor = saved;
        return;
    }
    collide_contact c{};
    c.object = body;
    c.flags = body->flags;
    c.hit_id = 1;
    collide_contact_add(c, -body->view_pos[2]);
}

void impact(u32 player, const collide_contact& c) {
    s32 x_angle = 0, y_angle = 0;
    math_vector_to_angles_yx(c.normal[0], c.normal[1], c.normal[2], &x_angle, &y_angle);
    shot_impact& record = g_shot_impacts[player];
    std::memcpy(record.point, c.point, sizeof record.point);
    record.hit_id = c.hit_id;
    std::memcpy(record.normal, c.normal, sizeof record.normal);
    effect_place place{};
    std::memcpy(place.position, c.point, sizeof place.position);
    place.angle_x = x_angle;
    place.angle_y = y_angle;
    // A splash on water faces the camera; other impacts lie along the surface they struck.
    effect_spawn_impact_at(place, c.hit_id, c.hit_id == 5 || c.hit_id == 0x37 ? 1 : 0, player);
}

// A word keeps its priority: an actor carrying one counts as hit only once its word marked it.
bool word_blocks(const actor& a) {
    return target_is_word_actor(&a.task) && !(a.flags & actor_hit_this_frame);
}

void resolve(u32 player) {
    // Player 0 gets the value 2 and player 1 gets 4, on the actor and on the part alike.
    const u32 bits = 1u << (player + 1);
    collide_sort_contacts();
    // Read without a check, so the caller must have seen at least one contact. If this nearest one
    // is blocked by its word, nothing behind it is tried.
    const collide_contact& c = *collide_contact_sorted(0);
    // Only part contacts have an owner; not every part's flags carry the body-part bit (a lost
    // part's are 0x100 alone), and the node of a part contact must never be taken for an actor.
    if ((c.flags & actor_part_body) || c.owner) {
        actor* a = c.owner;
        const bone_tree_node* node = static_cast<const bone_tree_node*>(c.object);
        if (!a || !node || node->bone_id < 0 || u32(node->bone_id) >= std::size(a->parts)) return;
        if (word_blocks(*a)) return;
        actor_part& part = a->parts[node->bone_id];
        a->flags |= bits | actor_hit_this_frame;
        part.part_flags |= bits | actor_part_hit_this_frame;
        // An odd word_class keeps its old part_hit, though the hit flags above are still set.
        if (!(a->word_class & 1u)) a->part_hit[player] = s8(node->bone_id);
        // Only mesh parts carry a point and a normal, so a hit on a sphere part makes no impact.
        if (part.part_flags & actor_part_mesh) impact(player, c);
        return;
    }
    // A polygon without the object bit belongs to the stage: its object is null, so there is no
    // actor to mark and only the impact follows.
    const bool stage_geometry = (c.flags & collide_contact_polygon) && !(c.flags & collide_contact_object);
    if (!stage_geometry) {
        actor* o = static_cast<actor*>(c.object);
        if (!o || word_blocks(*o)) return;
        o->flags |= bits | actor_hit_this_frame;
        o->part_hit[player] = 1;
    }
    if (c.flags & collide_contact_polygon) impact(player, c);
}

void test_player(u32 player) {
    collide_contacts_clear();
    // Lowered before the request is looked at, so a run without a shot reads 0.
    g_shot_hit[player] = 0;
    player_record& r = g_players[player];
    if (!r.shot_request) return;
    const shot_segment s = segment_of(player);
    for (u32 i = 0; i < collide_registration_count(); ++i) {
        actor* body = collide_registration(i)->object;
        if (!body) continue;
        if (body->flags & actor_mesh_body)
            mesh_body_test(s, body);
        else
            sphere_body_test(player, s, body);
    }
    for (u32 list = 0; list < 2; ++list) {
        for (u32 i = 0; i < collide_mesh_count(list); ++i) {
            const u8* mesh = collide_mesh_by_id(collide_mesh_id(list, i));
            if (mesh && collide_segment_vs_mesh(s.p0[0], s.p0[1], s.p0[2], s.p1[0], s.p1[1], s.p1[2], mesh))
                add_polygon_contact(g_collision_hit.point, g_collision_hit.normal, nullptr, nullptr, 0);
        }
    }
    // Taken down before the test for contacts, so a miss uses up the request too.
    r.shot_request = 0;
    if (collide_contact_count() == 0) return;
    resolve(player);
    // Set even when resolve marked nothing because a word blocked the hit.
    g_shot_hit[player] = 1;
}

}  // namespace

void collide_set_shot_ray(u32 player, f32 aim_x, f32 aim_y) {
    if (player > 1) {
        wqTrace("shots: no player %u\n", player);
        return;
    }
    shot_ray& r = g_shot_rays[player];
    // The aim point is placed g_focal_scale in front of the eye, in the same screen units: aim (0,
    // 0) normalises to (0, 0, -1), straight ahead.
    f32 view[3] = {aim_x, aim_y, -g_focal_scale};
    math_normalize(view);
    s32 a = 0, b = 0;
    math_vector_to_angles_yx(view[0], view[1], view[2], &a, &b);
    const f32* world = camera_displayed_world();
    // Elements 12 to 14 of a row-vector matrix are its translation, here the eye's place in the
    // world.
    std::memcpy(r.origin, world + 12, sizeof r.origin);
    vector_times(view, world, r.direction);
    // Negated because the sphere test turns points back by the ray's own angles, which lays the
    // ray along the depth axis.
    r.neg_x_angle = -a;
    r.neg_y_angle = -b;
    const f32 ra = angle_to_radians(-a), rb = angle_to_radians(-b);
    r.sin_x = std::sin(ra);
    r.cos_x = std::cos(ra);
    r.sin_y = std::sin(rb);
    r.cos_y = std::cos(rb);
    std::memset(r.view_origin, 0, sizeof r.view_origin);
    std::memcpy(r.view_direction, view, sizeof view);
}

s32 collide_line_hits_sphere(u32 player, f32 x, f32 y, f32 z, f32 radius) {
    if (player > 1) return -1;
    const shot_ray& r = g_shot_rays[player];
    const f32 s1 = r.sin_x, c1 = r.cos_x, s2 = r.sin_y, c2 = r.cos_y;
    // f1 and f2 are the point's two coordinates across the ray, so their length is its distance
    // from the line. With both sines 0 and both cosines 1, the point (3, 4, z) gives f1 = -4, f2 =
    // -3 and a distance of 5, which a radius of 5 still touches.
    const f32 f1 = z * s1 * c2 - x * s1 * s2 - y * c1;
    const f32 f2 = -x * c2 - z * s2;
    return std::sqrt(f1 * f1 + f2 * f2) <= radius ? 1 : -1;
}

void shot_test_players() {
    // The players must take turns, since both tests fill the one contact list that test_player
    // empties at its start.
    for (u32 p = 0; p < 2; ++p) test_player(p);
}
