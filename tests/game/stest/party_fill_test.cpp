// The party member fill: members follow the slots up to the first empty
// one, at full TP and HP, character i in member i.
#include "support/game/main/core/glb_fixture.h"
#include "support/game/stest/stest_image_fixture.h"

class PartyFillTest : public StestImageFixture {
protected:
    void SetUp() override {
        StestImageFixture::SetUp();
        seed();
    }
    void seed() {
        glb_fx_blank(c);
        for (u32 i = 0; i < 6; i++) {
            glb_fx_pilot(c, i, {.maxTp = (s16)(i == 2 ? 999 : 10 + i)});
            glb_fx_unit(c, i, {.charge = (u8)(20 + i), .maxHp = (s16)(500 + i)});
            glb_fx_member(c, i, {.chara = 9, .charge = 1, .tp = 7, .hp = 8, .charJyotai = 3, .vrekJyotai = 4});
        }
    }
    void fill() { call(c, 0, at(L.STST_InitPartyMember)); }
    static GlbFxMember filled(u32 i) {
        return {.chara = (u8)i, .charge = (s8)(20 + i), .tp = (s16)(i == 2 ? 999 : 10 + i), .hp = (s16)(500 + i),
                .charJyotai = 3, .vrekJyotai = 4};
    }
    static constexpr GlbFxMember kept{.chara = 9, .charge = 1, .tp = 7, .hp = 8, .charJyotai = 3, .vrekJyotai = 4};
};

TEST_F(PartyFillTest, MembersFollowTheSlotsUpToTheFirstEmptyOne) {
    struct Case {
        std::vector<u8> slots;
        u32 filled;
    } cases[] = {
        {{0xFF, 1, 2, 3, 4, 5}, 0},
        {{0, 1, 0xFF, 3, 4, 5}, 2},
        {{0, 1, 2, 3, 4, 5}, 6},
        // A used slot gives member i character i whatever number it holds.
        {{5, 5, 5}, 3},
    };
    for (const Case& k : cases) {
        seed();
        glb_fx_slots(c, k.slots);
        fill();
        for (u32 i = 0; i < 6; i++)
            EXPECT_EQ(glb_fx_read_member(c, i), i < k.filled ? filled(i) : kept) << "member " << i;
        std::vector<u8> want = k.slots;
        want.resize(6, 0xFF);
        EXPECT_EQ(glb_fx_read_slots(c), want);
    }
}
