// Engine data files: the container (header, packed body, item table, stored pointers) and every
// format's walk, over files written by the project's writer; damaged files refused with the
// loader's codes and nothing left allocated.
#include <gtest/gtest.h>

#include <functional>

#include "../../tools/fixtures/data_file_writer.h"
#include "data_file.h"
#include "draw/model_fixture.h"
#include "hierarchy.h"
#include "motion_data.h"
#include "scenes.h"
#include "wq_draw.h"

namespace {

using namespace wqfix;
using model_fixture::ModelTest;

// Returns 0 for a file that loads, otherwise the loader's code. The code starts at 1, which no
// test here expects, so a refusal that forgets to set it shows up as a mismatch. The block is
// released before the return, which then just tests the pointer against null; for a refused file
// the release gets null.
s32 loadCode(const FormatHandler& handler, const Bytes& file) {
    s32 code = 1;
    DataBlock* block = dataFileLoadFromMemory(handler, file.data(), u32(file.size()), &code);
    dataBlockRelease(block);
    return block ? 0 : code;
}

// The argument becomes position[0], which lets a test tell which record it got back. The 500 in
// the last place is read back as far_z, so a record cut short or shifted would show there.
df::CameraRecord camera(float x) { return {{x, 2, 3}, {0, 0, 0}, 0.5f, 1.0f, 2.0f, 500.0f}; }

// One track over 30 frames. Channel 0 moves its third component from -10 at frame 0 to -40 at
// frame 30, which makes -25 the expected value halfway. Channel 3 has a single key, to show that
// one value holds for later frames too.
MotionInput cameraMotion() {
    MotionInput m{30, {}};
    TrackInput t;
    t.channels.push_back(vectorChannel(0, {{0, {0, 0, -10}}, {30, {0, 0, -40}}}));
    t.channels.push_back(scalarChannel(3, {{0, 1.0f}}));
    m.tracks.push_back(t);
    return m;
}

// A mesh of one raw kind-1 part of three vertices.
MeshInput triangle() {
    PartInput p;
    p.vertex_count = 3;
    // Eight floats for each of the three vertices, 96 bytes in all, copied byte for byte into the
    // part. The vertex count above has to agree with the number of rows.
    const float v[3][8] = {{0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 0, 1, 0, 1}};
    p.vertices.assign(reinterpret_cast<const std::uint8_t*>(v), reinterpret_cast<const std::uint8_t*>(v) + sizeof v);
    return {{p}};
}

// Builds a chain of root, child and grandchild, which the writer marks as object0, object1 and
// object2. The tree is put together from the bottom up because push_back stores a copy: a
// grandchild added to the local child after it was pushed into the root would not reach the file.
HierarchyInput threeObjects() {
    HierarchyInput h;
    ObjectInput root;
    root.mesh = triangle();
    ObjectInput child;
    child.position[0] = 5;
    child.children.push_back(ObjectInput{});
    root.children.push_back(child);
    h.top.push_back(root);
    return h;
}

class DataFiles : public ModelTest {};

TEST_F(DataFiles, PackedAndStoredBodiesLoadTheSameItems) {
    const DataFile f = writeCdb({camera(1), camera(7)}, {std::string("near"), std::nullopt});
    // The same input is written twice, so a difference between the two passes can come from the
    // packing alone.
    for (bool packed : {true, false}) {
        const Bytes file = f.bytes(packed);
        WqDataBlock* b = wqLoadCdbFromMemory(file.data(), u32(file.size()));
        ASSERT_NE(b, nullptr) << packed;
        EXPECT_EQ(wqGetDataCount(b), 2u);
        EXPECT_STREQ(wqGetDataName(b, 0), "near");
        EXPECT_EQ(wqGetDataName(b, 1), nullptr);
        EXPECT_EQ(wqGetDataName(b, 2), nullptr);  // index = count
        ASSERT_NE(wqGetCamera(b, 1), nullptr);
        EXPECT_FLOAT_EQ(wqGetCamera(b, 1)->position[0], 7.0f);
        EXPECT_FLOAT_EQ(wqGetCamera(b, 0)->far_z, 500.0f);
        EXPECT_EQ(wqGetCamera(b, 2), nullptr);
        EXPECT_EQ(wqGetLight(b, 0), nullptr);  // a camera file has no lights
        wqReleaseLdb(b);                       // another format's release leaves it alone
        // The count is still 2, which shows that the mismatched release neither freed nor emptied
        // the block.
        EXPECT_EQ(wqGetDataCount(b), 2u);
        wqReleaseCdb(b);
    }
    // A null block is accepted by both calls: the count is 0 and the release does nothing.
    EXPECT_EQ(wqGetDataCount(nullptr), 0u);
    wqReleaseCdb(nullptr);
}

TEST_F(DataFiles, StoredPointersIgnoreBitZero) {
    DataFile f = writeCdb({camera(3)});
    // Bit 0 is set in the item's stored pointer and in the header's table offset. Both targets are
    // at least 4-byte aligned, so dropping the bit gives the true address back. The loader has to
    // drop it before it checks alignment, or this valid file would be refused.
    f.put32(f.marks["items"], f.get32(f.marks["items"]) | 1);
    f.table |= 1;
    const Bytes file = f.bytes();
    WqDataBlock* b = wqLoadCdbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(wqGetCamera(b, 0)->position[0], 3.0f);
    wqReleaseCdb(b);
}

// A table with no entries is a valid file and gives a block that must still be released. This
// differs from a missing table, a table word of 0, which is refused.
TEST_F(DataFiles, AnEmptyItemTableGivesABlockWithoutItems) {
    const Bytes file = writeLdb({}).bytes();
    WqDataBlock* b = wqLoadLdbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wqGetDataCount(b), 0u);
    EXPECT_EQ(wqGetLight(b, 0), nullptr);
    wqReleaseLdb(b);
}

// Container damage, each applied to a small camera file.
struct ContainerCase {
    const char* what;
    // Gets the file before it is serialised, so a case can change fields and stored words first,
    // or cut and patch the finished bytes.
    std::function<Bytes(DataFile&)> damage;
    s32 code;
};

// Overwrites four bytes of a finished file. The file is taken by value, so the caller's bytes stay
// as they were. There is no bounds check: at + 4 must not exceed the file's size.
Bytes withHeader(Bytes file, std::size_t at, std::uint32_t value) {
    std::memcpy(file.data() + at, &value, 4);
    return file;
}

TEST_F(DataFiles, DamagedContainersAreRefusedWithTheirCodes) {
    // Header damage uses offset 8, the expanded size of the body, and the 32-byte header length. A
    // table word of 1 counts as 0 once bit 0 is dropped. Misalignment is made with 2 for the same
    // reason, since an added 1 would be ignored. The count 0x40000000 is chosen for overflow:
    // times 4 bytes an entry it is 2^32, which wraps to 0 in 32-bit arithmetic and would pass a
    // careless bounds check.
    const ContainerCase cases[] = {
        {"short header", [](DataFile& f) { Bytes b = f.bytes(); b.resize(31); return b; }, -1001},
        {"wrong magic", [](DataFile& f) { f.magic = "LDB0"; return f.bytes(); }, -1001},
        {"table word 0", [](DataFile& f) { f.table = 0; return f.bytes(); }, -1001},
        {"table word 1", [](DataFile& f) { f.table = 1; return f.bytes(); }, -1001},
        {"table outside", [](DataFile& f) { f.table = f.end(); return f.bytes(); }, -1001},
        {"table misaligned", [](DataFile& f) { f.table += 2; return f.bytes(); }, -1001},
        {"table in the header", [](DataFile& f) { f.table = 8; return f.bytes(); }, -1001},
        {"file shorter than stated", [](DataFile& f) { Bytes b = f.bytes(); b.pop_back(); return b; }, -1035},
        {"body larger than packing can give",
         [](DataFile& f) { Bytes b = f.bytes(); return withHeader(b, 8, u32(b.size() - 32) * 9 + 1); }, -1001},
        {"body expands past its size", [](DataFile& f) { return withHeader(f.bytes(), 8, u32(f.body.size() - 4)); }, -1001},
        {"name outside the body",
         [](DataFile& f) { f.put32(f.marks["names"], f.end() + 8); return f.bytes(); }, -1001},
        {"name runs off the body",
         [](DataFile& f) { f.body.push_back('x'); f.put32(f.marks["names"], f.end() - 1); return f.bytes(); }, -1001},
        {"count past the arrays",
         [](DataFile& f) { f.put32(f.table + 12, 0x40000000); return f.bytes(); }, -1001},
        {"item outside", [](DataFile& f) { f.put32(f.marks["items"], f.end() - 4); return f.bytes(); }, -1001},
        {"item misaligned", [](DataFile& f) { f.put32(f.marks["items"], f.get32(f.marks["items"]) + 2); return f.bytes(); }, -1001},
    };
    for (const ContainerCase& c : cases) {
        // Built anew for each case, because the damage functions change the file they are given.
        DataFile f = writeCdb({camera(1)}, {std::string("cam")});
        EXPECT_EQ(loadCode(cdbHandler(), c.damage(f)), c.code) << c.what;
    }
    // Ten zero bytes are shorter than the header, so the size has to be checked before header
    // fields are read.
    EXPECT_EQ(loadCode(cdbHandler(), Bytes(10, 0)), -1001);
    s32 code = 0;
    // A null buffer has its own code, -1005, even with a plausible size of 64.
    EXPECT_EQ(dataFileLoadFromMemory(cdbHandler(), nullptr, 64, &code), nullptr);
    EXPECT_EQ(code, -1005);
}

TEST_F(DataFiles, ABodyWithoutMemoryGivesNoMemoryAndLeavesNothing) {
    // A hundred records of at least ten 4-byte values expand to 4000 bytes or more, well over the
    // 1000-byte limit set below, while small allocations still succeed.
    std::vector<df::CameraRecord> many(100, camera(1));
    const Bytes file = writeCdb(many).bytes();
    // Both hooks pass through to the counted allocator, so a small block taken before the failure
    // still shows in the live count if it is not given back. The object is static, so the pointer
    // handed to drawSetMemory stays valid.
    static const DrawMemoryHooks kSmallOnly{
        [](u32 size) { return size > 1000 ? nullptr : model_fixture::kCountedMemory.allocate(size); },
        [](void* p) { model_fixture::kCountedMemory.release(p); }};
    // The baseline is taken before the failing load. Comparing with it, not with zero, leaves room
    // for blocks that the fixture itself holds.
    const size_t blocks = model_fixture::liveBlocks().size();
    drawSetMemory(&kSmallOnly);
    EXPECT_EQ(loadCode(cdbHandler(), file), -1007);
    // The normal hooks must be back before the second load, which needs the large body.
    drawSetMemory(&model_fixture::kCountedMemory);
    EXPECT_EQ(model_fixture::liveBlocks().size(), blocks);
    // The same bytes load now, which proves that the refusal came from the allocator and not from
    // the file.
    EXPECT_EQ(loadCode(cdbHandler(), file), 0);
}

TEST_F(DataFiles, MotionTracksBecomeChannelSetsWithKeysInTheBody) {
    const Bytes file = writeCmb({cameraMotion()}).bytes();
    WqDataBlock* b = wqLoadCmbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(b, nullptr);
    const auto* m = reinterpret_cast<const CameraMotion*>(wqGetCameraMotion(b, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(wqGetMotionFrameCount(wqGetCameraMotion(b, 0)), 30u);
    ASSERT_EQ(m->entry_count, 1u);
    EXPECT_EQ(m->kind, u32(MOTION_CAMERA));
    // Channels 0 and 3 set bits 0 and 3: 1 + 8 = 9.
    EXPECT_EQ(m->channels[0].mask, 0x9u);
    const ChannelDescriptor* fov = channelFor(m->channels, 3);
    ASSERT_NE(fov, nullptr);
    f32 v = 0;
    // The channel's single key is at frame 0, yet frame 5 still gets its value.
    EXPECT_TRUE(trackScalar(*fov, 5, v));
    EXPECT_FLOAT_EQ(v, 1.0f);
    f32 p[3];
    EXPECT_TRUE(trackVector(*channelFor(m->channels, 0), 15, p));
    // Frame 15 is halfway between the keys at 0 and 30: -10 + 0.5 * (-40 + 10) = -25.
    EXPECT_FLOAT_EQ(p[2], -25.0f);
    wqReleaseCmb(b);
}

// Bits 0 and 5: two channels, the second a shape channel only in motion tables.
TEST_F(DataFiles, ChannelBitFiveIsAShapeChannelOnlyInMotionTables) {
    MotionInput m{10, {}};
    TrackInput t;
    t.channels.push_back(vectorChannel(0, {{0, {1, 2, 3}}}));
    t.channels.push_back(scalarChannel(5, {{0, 900.0f}}));
    m.tracks.push_back(t);
    const Bytes cmb = writeCmb({m}).bytes();
    WqDataBlock* b = wqLoadCmbFromMemory(cmb.data(), u32(cmb.size()));
    ASSERT_NE(b, nullptr);
    const auto* motion = reinterpret_cast<const CameraMotion*>(wqGetCameraMotion(b, 0));
    // In a camera motion bit 5 is a plain scalar channel, so its key value of 900 comes back
    // unchanged.
    f32 far_z = 0;
    EXPECT_TRUE(trackScalar(*channelFor(motion->channels, 5), 0, far_z));
    EXPECT_FLOAT_EQ(far_z, 900.0f);
    wqReleaseCmb(b);
    // The same track in a motion table: word 1 is a shape count and word 2 no shape block.
    EXPECT_EQ(loadCode(mtbHandler(), writeMtb({m}).bytes()), -1001);
}

TEST_F(DataFiles, ATrackWithoutChannelsAnimatesNothing) {
    MotionInput m{10, {}};
    TrackInput t;
    t.channels.push_back(vectorChannel(0, {{0, {1, 2, 3}}}));
    // The track keeps its place in the file, but this flag withholds the channel added above. The
    // loader accepts such a track and gives it an empty mask, so code that reads channels must
    // test the mask first.
    t.null_channels = true;
    m.tracks.push_back(t);
    const Bytes file = writeLmb({m}).bytes();
    WqDataBlock* b = wqLoadLmbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(b, nullptr);
    const auto* motion = reinterpret_cast<const LightMotion*>(wqGetLightMotion(b, 0));
    EXPECT_EQ(motion->channels[0].mask, 0u);
    wqReleaseLmb(b);
}

// Damage inside each format's records, reached through the marks the writer leaves.
struct WalkCase {
    const char* what;
    // Takes no argument, unlike the container cases: each case builds its own input, since the
    // formats differ.
    std::function<Bytes()> file;
    // A function that returns the handler; the loop calls it when the case runs.
    const FormatHandler& (*handler)();
};

// Changes the input before it is written, so the writer lays out a file around the bad value.
// Cases that need a wrong offset patch the written DataFile through its marks instead.
DataFile mdbWith(std::function<void(HierarchyInput&)> change) {
    HierarchyInput h = threeObjects();
    change(h);
    return writeMdb({h});
}

TEST_F(DataFiles, DamagedRecordsOfEveryFormatAreRefused) {
    const WalkCase cases[] = {
        {"camera past the end", [] { DataFile f = writeCdb({camera(1)}); f.put32(f.marks["items"], f.end() - 16);
                                     return f.bytes(); }, cdbHandler},
        {"light misaligned", [] { DataFile f = writeLdb({{0, {}, {}, {}}});
                                  // Moves the pointer by 2, as 1 would vanish with the ignored bit
                                  // 0 and the light would load normally.
                                  f.put32(f.marks["items"], f.get32(f.marks["items"]) + 1 * 2); return f.bytes(); }, ldbHandler},
        {"camera keys past the body", [] {
             MotionInput m = cameraMotion();
             // The channel holds two keys but states 1000, so the key array would run far beyond
             // the body.
             m.tracks[0].channels[0].key_count = 1000;
             return writeCmb({m}).bytes(); }, cmbHandler},
        {"light motion tracks outside", [] {
             DataFile f = writeLmb({cameraMotion()});
             const std::uint32_t motion = f.get32(f.marks["items"]);
             // Word 8 of the motion record is the stored pointer to its tracks. It now points 64
             // bytes past the end of the body.
             f.put32(motion + 8, f.end() + 64);
             return f.bytes(); }, lmbHandler},
        {"shape targets miscounted", [] {
             MotionInput m{4, {}};
             TrackInput t;
             ShapeInput s{triangle(), {{DeltaListInput{0, {{0, 1, 0, 0}}}}}};
             ChannelInput c = shapeChannel(s);
             c.key_count = 3;  // says three shapes, has one target
             t.channels.push_back(c);
             m.tracks.push_back(t);
             return writeMtb({m}).bytes(); }, mtbHandler},
        {"delta list outside", [] {
             MotionInput m{4, {}};
             TrackInput t;
             ShapeInput s{triangle(), {{DeltaListInput{0, {{0, 1, 0, 0}}}}}};
             t.channels.push_back(shapeChannel(s));
             m.tracks.push_back(t);
             DataFile f = writeMtb({m});
             f.put32(f.marks.at("delta_lists") + 8, f.end() - 4);  // one 8-byte delta in 4 bytes
             return f.bytes(); }, mtbHandler},
        {"object cycle", [] {
             DataFile f = writeMdb({threeObjects()});
             // Offset 44 of an object record is its stored child pointer. Following children from
             // the root now leads back to the root, and a walk that did not notice would never
             // end.
             f.put32(f.marks["object2"] + 44, f.marks["object0"]);  // the grandchild's child is the root
             return f.bytes(); }, mdbHandler},
        {"shared subtree", [] {
             HierarchyInput h = threeObjects();
             h.top.push_back(ObjectInput{});
             DataFile f = writeMdb({h});
             // There is no cycle here: object1 is merely reached twice, from object0 and from
             // object3. A check that compares an object with its ancestors alone would miss it.
             f.put32(f.marks["object3"] + 44, f.marks["object1"]);  // two parents for one child
             return f.bytes(); }, mdbHandler},
        {"bone index past the table", [] { return mdbWith([](HierarchyInput& h) {
             // Two matrices allow the indices 0 and 1, so 2 is the first one out of range.
             h.bone_matrices.resize(2);
             h.top[0].flags = 0x10;
             h.top[0].bone_index = 2; }).bytes(); }, mdbHandler},
        {"weight index past the bone list", [] { return mdbWith([](HierarchyInput& h) {
             h.top[0].mesh.reset();
             h.top[0].flags = 0x8;
             h.top[0].bone_ids = {0, 1};
             // The weight entry's second index is 2, while the bone list has just the positions 0
             // and 1.
             h.top[0].weights = {{{0, 2, -1, -1}, {0.5f, 0.5f, 0, 0}}}; }).bytes(); }, mdbHandler},
        {"bone id past the bone buffer", [] { return mdbWith([](HierarchyInput& h) {
             h.top[0].mesh.reset();
             h.top[0].flags = 0x20;
             h.top[0].bone_ids = {512}; }).bytes(); }, mdbHandler},
        {"id past the id range", [] { return mdbWith([](HierarchyInput& h) { h.top[0].id_step = 0x10000; }).bytes(); }, mdbHandler},
        {"part vertices past the body", [] {
             // The path runs from the object to its mesh, then through the mesh's word at offset 8
             // to the part data, whose word at offset 4 is the vertex count. At 32 bytes a vertex,
             // 100000 would need 3.2 million bytes where 96 are stored.
             DataFile f = writeMdb({threeObjects()});
             const std::uint32_t mesh = f.get32(f.marks["object0"]);
             const std::uint32_t data = f.get32(mesh + 8);
             f.put32(data + 4, 100000);  // vertex count
             return f.bytes(); }, mdbHandler},
        {"chunk of an unknown kind", [] { return mdbWith([](HierarchyInput& h) {
             PartInput p;
             p.flags = df::kPartPacked | df::kPartStrip;
             p.chunks.push_back({1, {Bytes(12), Bytes(12), Bytes(8)}, 3});  // neither "more" nor "last"
             p.chunks.push_back({1, {Bytes(12), Bytes(12), Bytes(8)}});
             h.top[0].mesh = MeshInput{{p}}; }).bytes(); }, mdbHandler},
        {"packed part of a kind without a reader", [] { return mdbWith([](HierarchyInput& h) {
             PartInput p;
             p.flags = df::kPartPacked;
             p.textures = {{0, 0}, {1, 0}, {2, 0}};  // three textures: kind 38
             p.chunks.push_back({1, {Bytes(12), Bytes(12), Bytes(16)}});
             h.top[0].mesh = MeshInput{{p}}; }).bytes(); }, mdbHandler},
        {"bundle name leaving its folder", [] {
             BundleInput b;
             // Names in a bundle must stay below its folder. This one climbs out with a backslash
             // and the next case starts at the root with a forward slash, so both separators are
             // covered. A plain subfolder such as sub/camera.cdb is accepted further down.
             b.mdb = "..\\x";
             return writeScb(b).bytes(); }, scbHandler},
        {"bundle name from the root", [] {
             BundleInput b;
             b.bmr = "/images/a.bmr";
             return writeScb(b).bytes(); }, scbHandler},
        {"camera name array outside", [] {
             BundleInput b;
             b.scb0 = true;
             // Two cameras need two 4-byte name pointers, 8 bytes, and the patch below leaves room
             // for 4.
             b.camera_count = 2;
             b.cdb = {std::string("a.cdb"), std::string("b.cdb")};
             DataFile f = writeScb(b);
             f.put32(f.marks["bundle"] + 12, f.end() - 4);  // two names where one word is
             return f.bytes(); }, scbHandler},
    };
    for (const WalkCase& c : cases) EXPECT_EQ(loadCode(c.handler(), c.file()), -1001) << c.what;
}

TEST_F(DataFiles, ChunkLengthsBoundTheirStreams) {
    // A chunk whose stated length is shorter than its streams: the next header would start
    // inside them, so the chain is refused.
    DataFile f = mdbWith([](HierarchyInput& h) {
        PartInput p;
        p.flags = df::kPartPacked | df::kPartStrip;
        p.chunks.push_back({2, {Bytes(24), Bytes(24), Bytes(16)}});
        h.top[0].mesh = MeshInput{{p}};
    });
    // The undamaged file has to load first; otherwise the refusal below could have some other
    // cause than the changed length.
    EXPECT_EQ(loadCode(mdbHandler(), f.bytes()), 0);
    // Follows the stored pointers from object to mesh to part data to packed block. The first
    // chunk header comes right after the block's own header.
    const std::uint32_t mesh = f.get32(f.marks["object0"]);
    const std::uint32_t data = f.get32(mesh + 8);
    const std::uint32_t chunk = f.get32(data + 12) + df::kPackedBlockHeader;
    f.put32(chunk, df::chunkHeader(4, df::kChunkLast));  // 80 bytes for 64 + 24 + 4 + 24 + ...
    EXPECT_EQ(loadCode(mdbHandler(), f.bytes()), -1001);
}

TEST_F(DataFiles, ModelsLoadWithIdsInWalkOrderAndCopiedNames) {
    HierarchyInput h = threeObjects();
    // An object's id is the previous one in the walk plus 1 plus its own step. The child gets 0 +
    // 1 + 4 = 5, the grandchild 6 and the second top-level object 7. The ids 1 to 4 belong to no
    // object.
    h.top[0].children[0].id_step = 4;  // ids 0, 5, 6
    h.top.push_back(ObjectInput{});    // a second top-level object: 7
    h.file_word = 0x1234;
    h.box = std::array<float, 8>{-1, 1, -2, 2, -3, 3, 0, 0};
    const Bytes file = writeMdb({h}, {std::string("model")}, "MDB3").bytes();
    WqDataBlock* b = wqLoadMdbFromMemory(file.data(), u32(file.size()), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(wqGetDataName(b, 0), "model");
    auto* hierarchy = reinterpret_cast<Hierarchy*>(wqGetHierarchyInfo(b, 0));
    ASSERT_NE(hierarchy, nullptr);
    // Four objects but a highest id of 7: the two differ as soon as a step leaves a gap, so
    // neither can stand in for the other.
    EXPECT_EQ(hierarchy->object_count, 4u);
    EXPECT_EQ(hierarchy->highest_id, 7u);
    EXPECT_EQ(hierarchy->file_word, 0x1234u);
    EXPECT_FLOAT_EQ(hierarchy->box[5], 3.0f);
    WqObject* root = wqGetFirstRootObject(b);
    ASSERT_EQ(root, wqGetRootObject(wqGetHierarchyInfo(b, 0)));
    WqObject* child = wqGetObjectFirstChild(root);
    EXPECT_EQ(wqGetObjectId(child), 5u);
    EXPECT_EQ(wqGetObjectId(wqGetObjectFirstChild(child)), 6u);
    // Top-level objects are chained as siblings, which is how the second one is reached from the
    // first root.
    EXPECT_EQ(wqGetObjectId(wqGetObjectSibling(root)), 7u);
    EXPECT_EQ(wqGetObjectSibling(child), nullptr);
    // Room is made for the ids 0 to 7, gaps included, at 64 bytes for a 4 by 4 float matrix: 8 *
    // 64 = 512. Sizing by object count would give 256, and id 7 would fall outside.
    EXPECT_EQ(wqGetMotionMatrixSize(wqGetHierarchyInfo(b, 0)), 8u * 64u);
    wqReleaseMdb(b);
}

TEST_F(DataFiles, BundlesKeepTheirNamesAndCounts) {
    BundleInput in;
    in.frame_count = 90;
    in.camera_count = 1;
    // The counts are stored apart from the names: two lights are stated with no light file named,
    // and the bundle still loads.
    in.light_count = 2;
    in.hierarchy_count = 3;
    in.mdb = "scene.mdb";
    in.cdb = {std::string("sub/camera.cdb")};
    const Bytes file = writeScb(in).bytes();
    EXPECT_EQ(loadCode(scbHandler(), file), 0);
    WqSceneBundle* b = wqLoadScbFromMemory(file.data(), u32(file.size()));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wqScbGetHierarchyCount(b), 3u);
    EXPECT_EQ(wqScbGetCameraCount(b), 1u);
    EXPECT_EQ(wqScbGetLightCount(b), 2u);
    // Goes from the public handle to the internal record, because the names are checked there
    // directly.
    const SceneBundle* bundle = sceneBundleOf(dataBlockOf(b, DataFormat::scb));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->version, 1u);
    EXPECT_STREQ(bundle->mdb, "scene.mdb");
    EXPECT_STREQ(bundle->cdb[0], "sub/camera.cdb");
    // A name that was not given stays null rather than becoming an empty string, so test it before
    // use.
    EXPECT_EQ(bundle->mtb, nullptr);
    EXPECT_EQ(wqScbGetLightCount(nullptr), 0u);
    wqReleaseScb(b);
}

}  // namespace
