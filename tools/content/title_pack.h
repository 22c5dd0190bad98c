// The title stage (src/frontend/title_content.h): the title zombie's part models (group 146),
// the title set and the figure (group 312), kind 7's motions and the camera flight of path 18.
// Used by the data-pack generator and the tests; not part of the game.
//
// The set lies round the zombies' square (x -1400..-1000, z -560..-300): a ground of dark earth,
// rows of graves, a ruined chapel wall with an arch behind the figure and dead trees with a
// broken fence at the edges. Everything is untextured boxes in colours that still read once
// the logo's fade has dimmed the scene light to 0.6, 0.6, 0.7.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "camera_path_writer.h"
#include "scenery_pack.h"
#include "title_content.h"
#include "zombie_pack.h"

namespace wqcontent {

// ---- The title zombie: the common zombie's part models under the title's ids ---------------

WQ_CONTENT std::vector<std::vector<std::uint8_t>> titleZombieModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (s16 bone = 1; bone < s16(title_kind_bones); ++bone) models.push_back(writeModel(zombiePartModel(bone, 0, 1, false)));
    return models;
}
WQ_CONTENT wqfix::HabItemInput titleZombiePackItem() {
    return { title_zombie_pack_name, lzPackItem(writeModelPack(titleZombieModels())) };
}

// ---- The title set ---------------------------------------------------------------------------

constexpr float kTitleGroundX0 = -1750.0f, kTitleGroundX1 = -650.0f;
constexpr float kTitleGroundZ0 = -950.0f, kTitleGroundZ1 = 50.0f;

WQ_CONTENT ModelPlan titleGround() {
    std::vector<SceneryBox> boxes = { { { kTitleGroundX0, -2, kTitleGroundZ0 }, { kTitleGroundX1, 0, kTitleGroundZ1 }, 0.24f, 0.25f, 0.2f } };
    // Patches of grass and bare earth, in a fixed scatter.
    for (int i = 0; i < 40; ++i) {
        const float x = -1700.0f + float((i * 337) % 1000), z = -900.0f + float((i * 571) % 900);
        const float w = 20.0f + float((i * 13) % 30), d = 15.0f + float((i * 29) % 25);
        const bool grass = i % 3 != 0;
        boxes.push_back({ { x, 0, z }, { x + w, 0.05f, z + d }, grass ? 0.2f : 0.32f, grass ? 0.3f : 0.27f, grass ? 0.16f : 0.2f });
    }
    return sceneryModel(boxes);
}

// A headstone at (x, z): a slab with a rounded top step and a mound before it.
WQ_CONTENT void titleGrave(std::vector<SceneryBox>& boxes, float x, float z, float lean, int kind) {
    const float stone = 0.5f + 0.06f * float(kind % 3);
    const float h = 6.0f + float(kind % 4);
    boxes.push_back({ { x - 2.5f + lean, 0, z - 0.6f }, { x + 2.5f + lean, h, z + 0.6f }, stone, stone, stone + 0.04f });
    boxes.push_back({ { x - 1.6f + lean, h, z - 0.6f }, { x + 1.6f + lean, h + 1.0f, z + 0.6f }, stone, stone, stone + 0.04f });
    if (kind % 2 == 0)   // a cross on every second stone
        boxes.push_back({ { x - 0.3f + lean, h + 1.0f, z - 0.3f }, { x + 0.3f + lean, h + 4.0f, z + 0.3f }, stone * 0.9f, stone * 0.9f, stone });
    boxes.push_back({ { x - 2.2f, 0, z + 1.0f }, { x + 2.2f, 0.8f, z + 8.0f }, 0.3f, 0.24f, 0.18f });
}

WQ_CONTENT ModelPlan titleGraves() {
    std::vector<SceneryBox> boxes;
    int kind = 0;
    // Rows either side of the square and behind it, clear of the zombies and the camera's way.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            titleGrave(boxes, -1460.0f - 22.0f * float(row), -560.0f + 40.0f * float(col), float((kind * 7) % 3) - 1.0f, kind);
            ++kind;
        }
    for (int col = 0; col < 7; ++col) {
        titleGrave(boxes, -1250.0f + 30.0f * float(col), -665.0f, float((kind * 5) % 3) - 1.0f, kind);
        ++kind;
    }
    for (int col = 0; col < 5; ++col) {
        titleGrave(boxes, -990.0f + 26.0f * float(col % 2), -560.0f + 45.0f * float(col), 0.0f, kind);
        ++kind;
    }
    return sceneryModel(boxes);
}

// The chapel's broken front beyond the crowd, seen behind the figure in the last shot: wall
// stubs, an arch with a gap in its lintel round the figure's x, window slots and fallen blocks.
// Drawn at one and a half times the sizes below, about the figure's x.
WQ_CONTENT ModelPlan titleRuins() {
    const float z0 = -150.0f, z1 = -142.0f;
    const float r = 0.46f, g = 0.43f, b = 0.4f;
    std::vector<SceneryBox> boxes = {
        { { -1200, 0, z0 }, { -1110, 38, z1 }, r, g, b },     // left wall, its top broken in steps
        { { -1200, 38, z0 }, { -1150, 52, z1 }, r, g, b },
        { { -1200, 52, z0 }, { -1175, 60, z1 }, r, g, b },
        { { -1110, 0, z0 - 2 }, { -1096, 70, z1 }, r * 0.9f, g * 0.9f, b * 0.9f },   // the arch's pillars
        { { -1046, 0, z0 - 2 }, { -1032, 70, z1 }, r * 0.9f, g * 0.9f, b * 0.9f },
        { { -1110, 70, z0 - 2 }, { -1080, 80, z1 }, r, g, b },                      // the lintel, broken
        { { -1060, 70, z0 - 2 }, { -1032, 80, z1 }, r, g, b },
        { { -1032, 0, z0 }, { -960, 30, z1 }, r, g, b },      // right wall
        { { -1000, 30, z0 }, { -960, 44, z1 }, r, g, b },
        { { -1160, 20, z0 - 1 }, { -1150, 40, z0 }, 0.1f, 0.1f, 0.14f },   // dark window slots
        { { -1000, 12, z0 - 1 }, { -990, 26, z0 }, 0.1f, 0.1f, 0.14f },
        { { -1100, 0, z0 - 18 }, { -1088, 6, z0 - 8 }, r, g, b },          // fallen blocks
        { { -1020, 0, z0 - 20 }, { -1006, 5, z0 - 12 }, r, g, b },
        { { -1180, 0, z0 - 14 }, { -1168, 8, z0 - 4 }, r * 0.85f, g * 0.85f, b * 0.85f },
        { { -1260, 0, z0 - 6 }, { -1248, 90, z0 + 6 }, r, g, b },          // a lone tower stub
        { { -1262, 90, z0 - 8 }, { -1246, 96, z0 + 8 }, r * 0.8f, g * 0.8f, b * 0.8f },
    };
    for (SceneryBox& x : boxes) {
        for (float* v : { x.lo, x.hi }) {
            v[0] = -1070.0f + (v[0] + 1070.0f) * 1.5f;
            v[1] *= 1.5f;
        }
    }
    return sceneryModel(boxes);
}

// A dead tree at (x, z): a trunk and a few bare branches.
WQ_CONTENT void titleTree(std::vector<SceneryBox>& boxes, float x, float z, float h) {
    const float r = 0.22f, g = 0.17f, b = 0.13f;
    boxes.push_back({ { x - 1.5f, 0, z - 1.5f }, { x + 1.5f, h, z + 1.5f }, r, g, b });
    boxes.push_back({ { x, h * 0.6f, z - 0.6f }, { x + h * 0.35f, h * 0.6f + 1.2f, z + 0.6f }, r, g, b });
    boxes.push_back({ { x - h * 0.3f, h * 0.75f, z - 0.6f }, { x, h * 0.75f + 1.1f, z + 0.6f }, r, g, b });
    boxes.push_back({ { x + h * 0.33f, h * 0.6f, z - 0.5f }, { x + h * 0.33f + 1.0f, h * 0.85f, z + 0.5f }, r, g, b });
    boxes.push_back({ { x - 0.5f, h * 0.85f, z - h * 0.25f }, { x + 0.5f, h * 0.85f + 1.0f, z }, r, g, b });
}

WQ_CONTENT ModelPlan titleTrees() {
    std::vector<SceneryBox> boxes;
    const float trees[][3] = { { -1520, -300, 60 }, { -1400, -640, 70 }, { -930, -420, 55 }, { -900, -640, 75 },
                               { -1580, -520, 50 }, { -1230, -760, 80 }, { -960, -250, 45 } };
    for (const auto& t : trees) titleTree(boxes, t[0], t[1], t[2]);
    // A broken iron fence along the back, gaps where its bars fell.
    for (int i = 0; i < 60; ++i) {
        if (i % 11 == 7 || i % 13 == 4) continue;
        const float x = -1500.0f + 10.0f * float(i);
        boxes.push_back({ { x - 0.4f, 0, -741.0f }, { x + 0.4f, 18.0f + float(i % 3), -740.0f }, 0.12f, 0.12f, 0.14f });
    }
    boxes.push_back({ { -1500, 14, -741.2f }, { -1100, 15, -740 }, 0.12f, 0.12f, 0.14f });
    boxes.push_back({ { -1000, 14, -741.2f }, { -910, 15, -740 }, 0.12f, 0.12f, 0.14f });
    return sceneryModel(boxes);
}

// ---- The figure --------------------------------------------------------------------------------
// Built round its body bone: its feet stand kTitleFigureRoot + 0.4 below, so the standing motion
// carries the root at kTitleFigureRoot. About 30 units tall, half as tall again as a zombie.

constexpr float kTitleFigureRoot = 13.0f;

struct TitleBox {
    float lo[3], hi[3];
    float r, g, b;
};

// One chunk: a part whose blocks are the boxes, its sphere round all of them, in the first box's
// colour (a part has one).
WQ_CONTENT ModelPart titleChunk(const std::vector<TitleBox>& boxes) {
    ModelPart part;
    VertexBox all;
    for (const TitleBox& x : boxes) {
        part.blocks.push_back(boxBlock(x.lo, x.hi));
        all.add(part.blocks.back());
    }
    part.colour[1] = boxes[0].r, part.colour[2] = boxes[0].g, part.colour[3] = boxes[0].b;
    all.sphere(part.sphere);
    return part;
}

WQ_CONTENT ModelPlan titleFigure() {
    const float feet = -(kTitleFigureRoot + 0.4f);
    const float skin[3] = { 0.55f, 0.66f, 0.48f }, bone[3] = { 0.86f, 0.82f, 0.7f }, cloak[3] = { 0.36f, 0.12f, 0.3f };
    const float rag[3] = { 0.42f, 0.32f, 0.24f }, eye[3] = { 1.0f, 0.15f, 0.08f }, iron[3] = { 0.5f, 0.5f, 0.56f };
    auto box = [](float x0, float y0, float z0, float x1, float y1, float z1, const float* c) {
        return TitleBox{ { x0, y0, z0 }, { x1, y1, z1 }, c[0], c[1], c[2] };
    };
    ModelPlan plan;
    // The two chunks that are there from the start: the glowing eyes and heart, then the spine.
    // A chunk has one colour: the eyes float in the air until the head forms round them.
    plan.parts.push_back(titleChunk({ box(-1.2f, 3.0f, -1.6f, 1.2f, 5.4f, 0.4f, eye), box(-1.5f, 13.0f, -2.15f, -0.5f, 13.8f, -1.9f, eye),
                                      box(0.5f, 13.0f, -2.15f, 1.5f, 13.8f, -1.9f, eye) }));
    plan.parts.push_back(titleChunk({ box(-0.6f, -1.0f, 0.6f, 0.6f, 11.0f, 1.8f, bone) }));
    // 2: the cloak, the last part: hangs from the shoulders to the knees behind.
    plan.parts.push_back(titleChunk({ box(-5.0f, -6.0f, 2.2f, 5.0f, 10.5f, 3.2f, cloak), box(-5.6f, -8.0f, 2.6f, -3.0f, -5.0f, 3.4f, cloak),
                                      box(3.0f, -9.0f, 2.6f, 5.6f, -5.0f, 3.4f, cloak) }));
    // 3: the torso in its rags.
    plan.parts.push_back(titleChunk({ box(-3.6f, -1.0f, -1.8f, 3.6f, 10.0f, 2.0f, rag), box(-2.4f, 1.0f, -1.9f, -0.6f, 4.0f, -1.8f, skin) }));
    // 4: the head and its jaw, round the eyes.
    plan.parts.push_back(titleChunk({ box(-2.0f, 10.8f, -2.0f, 2.0f, 15.4f, 2.0f, skin), box(-1.4f, 10.2f, -1.8f, 1.4f, 11.2f, 0.6f, skin) }));
    // 5, 6: the arms, held out as the zombies hold theirs.
    plan.parts.push_back(titleChunk({ box(3.6f, 7.0f, -1.0f, 5.4f, 9.6f, 1.0f, rag), box(3.8f, 6.8f, -7.5f, 5.2f, 8.4f, -1.0f, skin) }));
    plan.parts.push_back(titleChunk({ box(-5.4f, 7.0f, -1.0f, -3.6f, 9.6f, 1.0f, rag), box(-5.2f, 6.8f, -7.5f, -3.8f, 8.4f, -1.0f, skin) }));
    // 7, 8: the hands with their claws.
    plan.parts.push_back(titleChunk({ box(3.6f, 6.4f, -9.6f, 5.4f, 8.8f, -7.5f, skin), box(3.7f, 6.0f, -11.0f, 4.1f, 7.0f, -9.6f, bone),
                                      box(4.9f, 6.0f, -11.0f, 5.3f, 7.0f, -9.6f, bone) }));
    plan.parts.push_back(titleChunk({ box(-5.4f, 6.4f, -9.6f, -3.6f, 8.8f, -7.5f, skin), box(-4.1f, 6.0f, -11.0f, -3.7f, 7.0f, -9.6f, bone),
                                      box(-5.3f, 6.0f, -11.0f, -4.9f, 7.0f, -9.6f, bone) }));
    // 9, 10: the legs, from the hips to the feet.
    plan.parts.push_back(titleChunk({ box(0.4f, feet + 1.0f, -1.2f, 3.0f, -0.5f, 1.2f, rag), box(0.2f, feet, -3.0f, 3.2f, feet + 1.0f, 1.2f, bone) }));
    plan.parts.push_back(titleChunk({ box(-3.0f, feet + 1.0f, -1.2f, -0.4f, -0.5f, 1.2f, rag), box(-3.2f, feet, -3.0f, -0.2f, feet + 1.0f, 1.2f, bone) }));
    // 11: the iron collar and shoulder plates with their spikes.
    plan.parts.push_back(titleChunk({ box(-4.4f, 9.6f, -2.2f, 4.4f, 11.0f, 2.4f, iron), box(-4.0f, 11.0f, -0.4f, -3.2f, 14.0f, 0.4f, iron),
                                      box(3.2f, 11.0f, -0.4f, 4.0f, 14.0f, 0.4f, iron) }));
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
    return plan;
}

WQ_CONTENT ModelPlan titleSetModel(std::uint32_t id) {
    switch (id) {
    case title_model_ground: return titleGround();
    case title_model_graves: return titleGraves();
    case title_model_ruins: return titleRuins();
    case title_model_trees: return titleTrees();
    default: return titleFigure();
    }
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> titleSetModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : title_set_model_ids) models.push_back(writeModel(titleSetModel(id)));
    return models;
}
WQ_CONTENT wqfix::HabItemInput titleSetPackItem() { return { title_set_pack_name, lzPackItem(writeModelPack(titleSetModels())) }; }

// ---- Kind 7's motions --------------------------------------------------------------------------

// The figure hangs in the air while it forms, bobbing and swaying on its body bone.
WQ_CONTENT MotionFrame titleFigureFormingFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = zombieStance(bones);
    const double s = std::sin(zombieTurn * double(d) / double(last));
    f.root[1] = kTitleFigureRoot + 0.6f * float(s);
    zombieAdd(f, zombie_bone_body, 1, 0.02 * s);
    zombieAdd(f, zombie_bone_body, 2, 0.01 * s);
    return f;
}

// Standing: it straightens, throws its head back in a roar and leans forward again.
WQ_CONTENT MotionFrame titleFigureStandingFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = zombieStance(bones);
    const double x = double(d) / double(last);
    const double roar = std::sin(zombieTurn * 0.5 * x);   // 0 .. 1 .. 0 over the motion
    f.root[1] = kTitleFigureRoot;
    zombieAdd(f, zombie_bone_body, 0, -0.03 * roar);
    zombieAdd(f, zombie_bone_body, 2, 0.008 * std::sin(zombieTurn * 2.0 * x));
    return f;
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> titleMotions() {
    auto last = [](std::uint16_t id) { return motion_data_frames(motionTableFrameCount(id)) - 1; };
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    const u16 kind = u16(title_kind);
    out[1081] = writeMotion(motionFrames(1081, kind, [=](std::uint32_t d, std::uint32_t b) { return zombieStandFrame(d, b, last(1081), 0.7); }));
    out[1002] = writeMotion(motionFrames(1002, kind, [=](std::uint32_t d, std::uint32_t b) { return titleFigureFormingFrame(d, b, last(1002)); }));
    out[1064] = writeMotion(motionFrames(1064, kind, [=](std::uint32_t d, std::uint32_t b) { return titleFigureStandingFrame(d, b, last(1064)); }));
    return out;
}
WQ_CONTENT wqfix::HabItemInput titleMotionSetItem() { return motionSetItem(motion_set_title, titleMotions()); }

// ---- Camera path 18 ----------------------------------------------------------------------------
// Low past the crowd (never nearer a zombie than 50), round the figure while it forms (the title
// holds the eye at 14.284 and level until frame 480), then up to frame the figure from in front
// with the crowd and the ruins behind it and the sky above, where the logo comes. Held from
// frame 800 on.

inline constexpr std::uint32_t kTitlePathId = 18;
struct TitleWaypoint {
    float t;
    float eye[3];
    float look[3];
};
inline constexpr TitleWaypoint kTitleFlight[] = {
    { 0, { -1260, 14, -190 }, { -1180, 12, -400 } },
    { 160, { -1225, 14, -300 }, { -1120, 12, -470 } },
    { 320, { -1188, 14, -428 }, { -1070, 16, -521 } },
    { 480, { -1135, 14, -565 }, { -1070, 18, -521 } },
    { 640, { -1095, 26, -605 }, { -1070, 20, -521 } },
    { 800, { -1072, 30, -600 }, { -1070, 22, -521 } },
};

// Hermite keys through the values at the waypoints' times, with Catmull-Rom slopes inside and
// level ends, so the flight neither jerks nor overshoots at its start and end.
WQ_CONTENT PathChannelKeys titleFlightChannel(int which, int axis) {
    PathChannelKeys keys;
    const std::size_t n = std::size(kTitleFlight);
    auto value = [&](std::size_t i) { return which == 0 ? kTitleFlight[i].eye[axis] : kTitleFlight[i].look[axis]; };
    for (std::size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) slope = (value(i + 1) - value(i - 1)) / (kTitleFlight[i + 1].t - kTitleFlight[i - 1].t);
        keys.push_back({ kTitleFlight[i].t, value(i), slope, slope });
    }
    return keys;
}

WQ_CONTENT PathInput titleFlightPath() {
    PathInput path;
    for (int axis = 0; axis < 3; ++axis) {
        path.channel[axis] = titleFlightChannel(0, axis);
        path.channel[3 + axis] = titleFlightChannel(1, axis);
    }
    path.channel[6] = path_constant(0.0f, kTitleFlight[std::size(kTitleFlight) - 1].t);
    return path;
}

}  // namespace wqcontent
