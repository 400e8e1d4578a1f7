// The fixed-function lighting on the real device: lights registered through
// the engine's light slots, the lit colour read back from the back buffer.
// The lit quad is small (corners 1.4 units off the axis, 10 ahead), so all
// its vertices share the case's situation.
#include "DisplayFixture.h"

#include <cctype>
#include <ostream>
#include <string>

using namespace displaytest;

namespace {

// With attenuation0 at 1 and the other terms left at their defaults, callers vary only the colours
// and the range.
LightRecord PointLight(ColorValue ambient, ColorValue diffuse, float range) {
    LightRecord light;
    light.type = LIGHT_POINT;
    light.ambient = ambient;
    light.diffuse = diffuse;
    light.range = range;
    light.attenuation0 = 1.0f;
    return light;
}

constexpr ColorValue NONE{0, 0, 0, 1};
constexpr ColorValue RED{1, 0, 0, 1};
constexpr ColorValue WHITE{1, 1, 1, 1};

struct LightCase {
    const char* name;
    LightRecord light;
    bool enabled;
    // Matters only to diffuse light; the ambient cases pass a zero vector.
    Vector3 normal;
    uint32_t expected;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LightCase& c, std::ostream* out) { *out << c.name; }

LightCase Halved() {
    LightRecord light = PointLight(RED, NONE, 100);
    // Dividing by 2 gives half of full red, 255 / 2 = 127.5, which the expected 0x80 matches
    // within NearColor's tolerance.
    light.attenuation0 = 2.0f;
    return {"attenuation 1 / a0 halves", light, true, {}, 0x800000};
}

// The light travels along +z, away from the viewer, so a normal of (0, 0, -1) faces it and gets
// the full diffuse, while (0, 0, 1) gives a negative product that clamps to black.
LightCase Directional(Vector3 normal, uint32_t expected, const char* name) {
    LightRecord light;
    light.type = LIGHT_DIRECTIONAL;
    light.diffuse = WHITE;
    light.direction = Vector3{0, 0, 1};
    return {name, light, true, normal, expected};
}

// The colour is ambient, so these cases check that the cone limits ambient light as well. Aimed
// along +z, the quad's corners lie about 1.4 / 10 = 0.14 radians off the axis, inside even half of
// theta; aimed along +y, the quad is far outside phi.
LightCase Spot(Vector3 direction, uint32_t expected, const char* name) {
    LightRecord light = PointLight(RED, NONE, 100);
    light.type = LIGHT_SPOT;
    light.direction = direction;
    light.theta = 0.5f;
    light.phi = 1.0f;
    light.falloff = 1.0f;
    return {name, light, true, {}, expected};
}

class LightingTest : public DisplayTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightingTest, LitColourOfAQuadTenUnitsAhead) {
    const LightCase& c = GetParam();
    LookAlongZ();
    platform::Renderer& renderer = *engine->Renderer;
    // With the global ambient at zero, the slot under test is what colours the quad.
    renderer.SetAmbientLight(0);
    MaterialRecord material;
    material.ambient = WHITE;
    material.diffuse = WHITE;
    renderer.SetMaterial(material);
    const int16_t slot = engine->AddLight(c.light);
    // Called for both values, so the disabled case covers a slot that is registered and then
    // switched off.
    engine->EnableLight(slot, c.enabled);

    DrawScene(Quad(-1, -1, 1, 1, 10, c.normal));

    const uint32_t lit = BackBufferPixels().At(320, 240);
    EXPECT_TRUE(NearColor(lit, c.expected)) << std::hex << lit << " instead of " << c.expected;
}

// The ranges 20 and 5 lie on either side of the quad's distance of about 10, so the same light
// reaches it in one case and not in the other.
INSTANTIATE_TEST_SUITE_P(
    Lights, LightingTest,
    ::testing::Values(LightCase{"red ambient within range", PointLight(RED, NONE, 20), true, {}, 0xFF0000},
                      LightCase{"red ambient beyond range", PointLight(RED, NONE, 5), true, {}, 0x000000},
                      LightCase{"disabled slot", PointLight(RED, NONE, 20), false, {}, 0x000000}, Halved(),
                      Directional(Vector3{0, 0, -1}, 0xFFFFFF, "directional diffuse on a facing normal"),
                      Directional(Vector3{0, 0, 1}, 0x000000, "directional diffuse on a turned-away normal"),
                      Directional(Vector3{0, 0, 0}, 0x000000, "zero normal gets no diffuse"),
                      Spot(Vector3{0, 0, 1}, 0xFF0000, "spot cone on the quad"),
                      Spot(Vector3{0, 1, 0}, 0x000000, "spot cone turned away")),
    [](const ::testing::TestParamInfo<LightCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must stay
        // unique after the replacement. "attenuation 1 / a0 halves" becomes
        // "attenuation_1___a0_halves".
        std::string name = info.param.name;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST_F(DisplayTest, GlobalAmbientIsReadAsARGBAndLightsMaterialAmbient) {
    LookAlongZ();
    MaterialRecord material;
    material.ambient = WHITE;
    engine->Renderer->SetMaterial(material);
    // Red 00, green 80 and blue FF all differ, so a swapped channel order would change the result.
    engine->Renderer->SetAmbientLight(0xFF0080FF);

    DrawScene(Quad(-1, -1, 1, 1, 10));

    EXPECT_TRUE(NearColor(BackBufferPixels().At(320, 240), 0x0080FF));
}

// Every game registers one more flash slot; old ones may stay enabled. The
// device shades only so many lights, and the newest must be among them.
class ManyLightsTest : public DisplayTest {
protected:
    // Registers `count` enabled slots: all dark but `lit`, a full light of
    // the colour `color`. Returns the colour of the quad drawn after.
    uint32_t DrawWithSlots(int count, int lit, ColorValue color) {
        LookAlongZ();
        engine->Renderer->SetAmbientLight(0);
        MaterialRecord material;
        material.ambient = WHITE;
        engine->Renderer->SetMaterial(material);
        for (int slot = 0; slot < count; ++slot) {
            // ASSERT_EQ would not compile in a function that returns a value, hence EXPECT_EQ.
            // Slots must be numbered from 0 in order of registration, or `lit` would name another
            // light. The dark lights add no colour but still take up enabled slots.
            EXPECT_EQ(engine->AddLight(PointLight(slot == lit ? color : NONE, NONE, 100)), slot);
        }
        DrawScene(Quad(-1, -1, 1, 1, 10));
        return BackBufferPixels().At(320, 240);
    }
};

TEST_F(ManyLightsTest, WithSeventySlotsEnabledTheNewestLightsTheScene) {
    // Slot 69 is the last of the 70, and the only one with a colour.
    const uint32_t lit = DrawWithSlots(70, 69, WHITE);
    EXPECT_TRUE(NearColor(lit, 0xFFFFFF))
        << std::hex << lit << ": the newest of 70 enabled lights does not shade";
}

TEST_F(ManyLightsTest, WithAHundredSlotsEnabledTheNewestStillLightsAndTheOthersKeepDrawing) {
    LookAlongZ();
    engine->Renderer->SetAmbientLight(0);
    MaterialRecord material;
    material.ambient = WHITE;
    engine->Renderer->SetMaterial(material);
    // 99 faint red lights, then one green one.
    for (int slot = 0; slot < 99; ++slot) {
        ASSERT_EQ(engine->AddLight(PointLight(ColorValue{0.01f, 0, 0, 1}, NONE, 100)), slot);
    }
    ASSERT_EQ(engine->AddLight(PointLight(ColorValue{0, 1, 0, 1}, NONE, 100)), 99);

    DrawScene(Quad(-1, -1, 1, 1, 10));

    const uint32_t lit = BackBufferPixels().At(320, 240);
    // Only the newest light has any green, so this channel shows it on its own.
    EXPECT_GT((lit >> 8) & 0xFF, 250u) << std::hex << lit << ": the newest light does not shade";
    // All 99 faint lights together would give about 0.99 of full red. The bound of 100 out of 255
    // asks for roughly 40 of them, which leaves room for a cap but not for dropping the older
    // lights.
    EXPECT_GT(lit >> 16, 100u) << std::hex << lit << ": the older lights went dark";
}

TEST_F(ManyLightsTest, BelowTheCapTheOldestSlotStillShades) {
    // The colour sits in slot 0 this time, so favouring the newest lights must not push out an old
    // one while there is room for all six.
    const uint32_t lit = DrawWithSlots(6, 0, RED);
    EXPECT_TRUE(NearColor(lit, 0xFF0000))
        << std::hex << lit << ": the oldest of 6 enabled lights does not shade";
}

}  // namespace
