// The stage's and the presentation control's rows in the real images: the
// battle image's live table runs a known function at its address and finds
// a label at its distance in the function; a battle-test row without an
// offset stops naming its layout.
#include "game/sento/sento_offsets.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
class StageLayoutTest : public StageFixture {};

TEST_F(StageLayoutTest, TheBattleImageRunsAKnownFunctionAtItsAddressAndFindsItsLabels) {
    constexpr u32 BASE = 0x1400000;  // in the heap region, which these tests leave alone
    FakeModule& m = fake_module("sento", 0x70000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    run(S.SEB_DrawBg);  // the fixture image's stage: the lights exist
    EXPECT_EQ(sento_offsets.SEB_SetBgLightColor.off, 0x056EE8u);
    run_at(BASE + 0x056EE8, {1, 2, 3, 4});
    EXPECT_EQ(rd32(c, light(0) + B3DLight::color), 0x04030201u);
    EXPECT_EQ(sento_units.label(c, sento_units.SEC_StartCameraMove_E4), BASE + 0x059968 + 0xE4);
    EXPECT_EQ(sento_units.label(c, sento_units.sef_effectMain_17E4), BASE + 0x05DA88 + 0x17E4);
    EXPECT_EQ(sento_units.label(c, sento_units.SES_EnshutsuDataAnalysis_CBC), BASE + 0x017C88 + 0xCBC);
    dll_sento_base = saved;
}

using StageLayoutDeathTest = StageLayoutTest;
TEST_F(StageLayoutDeathTest, ABattleTestRowStopsNamingItsLayout) {
    EXPECT_DEATH(SEB_InitBg_body(c, stest_units), "the stest layout lacks the offset of SebStageNo");
}
}  // namespace
