// The shader table on a real Direct3D 8 device when the device refuses one of the shaders:
// only the draws of that shader's kind and variant are refused, everything else draws, and a
// reset makes the whole table again.
#include <string>
#include <vector>

#include "draw_d3d8.h"
#include "wine_frame.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// The display's own shader creation, refusing one entry (entries are made in order from 1).
class RefusingOneShader final : public ShaderDevice {
public:
    RefusingOneShader(const Display& d, u32 refused) : real_(d), refused_(refused) {}
    bool createShader(const u32* declaration, const u32* program, u32& handle) override {
        do ++entry_; while (shaderEntryIsFixed(entry_));
        return entry_ != refused_ && real_.createShader(declaration, program, handle);
    }
    void deleteShader(u32 handle) override { real_.deleteShader(handle); }

private:
    DisplayShaderDevice real_;
    u32 refused_, entry_ = 0;
};

std::vector<std::string> g_traces;
void keepTrace(const char* text) { g_traces.emplace_back(text); }

struct LitVertex { f32 x, y, z, nx, ny, nz, u, v; };  // kind 1

// A 6 x 6 square facing the default light at z = 10, moved sideways by dx.
s32 litSquare(f32 dx) {
    wqInitMatrix();
    wqTranslate(dx, 0, 10);
    const LitVertex v[4] = {{-3, -3, 0, 0, 0, -1, 0, 0}, {3, -3, 0, 0, 0, -1, 1, 0},
                            {-3, 3, 0, 0, 0, -1, 0, 1}, {3, 3, 0, 0, 0, -1, 1, 1}};
    return wqDrawPrimitive(5, 1, v, 4, 0);
}

class Shaders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(initialiseWindow(), 0);
        wqDisable(19);
        wqSetTextureFunction(0, 1);  // vertex colours alone
        wqSetAmbientLight(0, 0, 0);
    }
    void TearDown() override { wqDrawTerminate(); }
};

TEST_F(Shaders, ARefusedShaderRefusesOnlyItsOwnDraws) {
    Display& d = display();
    shadersRelease(d);
    RefusingOneShader device(d, shaderEntryFor(1, 0));  // kind 1, no specular, one light
    g_traces.clear();
    const TraceProc previous = wqSetTraceProc(keepTrace);
    EXPECT_EQ(shaderTableCreate(d.shaders, device), 1u);
    wqSetTraceProc(previous);
    ASSERT_EQ(g_traces.size(), 1u);
    EXPECT_NE(g_traces[0].find("vertex shader 2 "), std::string::npos) << g_traces[0];

    beginFrame(0, 0, 0);
    EXPECT_EQ(litSquare(-4), -1001);  // its shader is missing: refused, nothing drawn
    wqEnable(3);                       // the specular variant has its own shader
    EXPECT_EQ(litSquare(4), 0);
    wqDisable(3);
    screenQuad(10, 10, 60, 60, 0.5f, 0xFF00FF00);  // the fixed-function kind
    ASSERT_EQ(wqEndScene(), 0);
    Frame f = capture();
    expectColour(f, 35, 35, {0, 255, 0});
    expectColour(f, 320 - 160, 240, {0, 0, 0});  // where the refused square would be
    EXPECT_GT(f.at(320 + 160, 240).r, 240);      // the lit, specular square
    wqFlip();

    // A reset makes every shader again.
    ASSERT_EQ(resetWindow(), 0);
    for (u32 entry = 0; entry < kShaderEntries; ++entry) EXPECT_NE(d.shaders.handle[entry], 0u) << entry;
    wqDisable(19);
    beginFrame(0, 0, 0);
    EXPECT_EQ(litSquare(-4), 0);
    ASSERT_EQ(wqEndScene(), 0);
    f = capture();
    EXPECT_GT(f.at(320 - 160, 240).r, 240);
    wqFlip();
}

}  // namespace
