// The action-sequence frame's look-ups: an enemy's presentation flag by its
// model type through the image's 58-entry answer table, and a data pack's
// entry address.
#include "game/main/core/glb_data.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
// The real SES_EnemyTypeCheck, not the fixture's answer map.
class SeqFrameTest : public SequenceFixture {
protected:
    bool fake_playback() const override { return false; }
    // Enemy slot e (unit 6 + e) is enemy 40 + e, whose Vrek 90 + e has model type `type`.
    void enemy_type(u32 e, u16 type) {
        enemy(e, (u16)(40 + e), 1000, (u16)(90 + e));
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(90 + e), 0, type);
    }
};

TEST_F(SeqFrameTest, TheEnemyTypeCheckAnswersByModelTypeAndFlag) {
    u32 tbl = at(S.SesEnemyTypeAnswerTbl);
    for (u32 i = 0; i < 58; i++) wr32(c, tbl + 4 * i, at(S.SesEnemyTypeNo));
    wr32(c, tbl + 4 * 0, at(S.SesEnemyTypeYes));          // 293
    wr32(c, tbl + 4 * 1, at(S.SesEnemyTypeUnflagged));    // 294
    wr32(c, tbl + 4 * 2, 0x00123450);                     // 295: no answer of the table
    wr32(c, tbl + 4 * 57, at(S.SesEnemyTypeUnflagged));   // 350
    wr32(c, tbl - 4, at(S.SesEnemyTypeYes));              // before the table (292)
    wr32(c, tbl + 4 * 58, at(S.SesEnemyTypeYes));         // past it (351)
    struct Case {
        u16 type;
        u8 flag;
        s32 want;
    } cases[] = {
        {292, 0, 0}, {293, 0, 1}, {293, 1, 1}, {294, 0, 1}, {294, 1, 0}, {294, 2, 0}, {295, 0, 0},
        {296, 0, 0}, {350, 0, 1}, {350, 1, 0}, {351, 0, 0}, {0, 0, 0},   {0xFFFF, 0, 0},
    };
    for (const Case& k : cases) {
        enemy_type(2, k.type);
        EXPECT_EQ(run(S.SES_EnemyTypeCheck, {8, k.flag}), k.want) << k.type << " flag " << (int)k.flag;
    }
    // Only the low 8 bits of the unit and of the flag count.
    enemy_type(2, 294);
    EXPECT_EQ(run(S.SES_EnemyTypeCheck, {0x108, 0x100}), 1);
    // Player units answer 0 whatever the flag (unit 5 reads no enemy slot).
    enemy_type(0, 293);
    EXPECT_EQ(run(S.SES_EnemyTypeCheck, {6, 1}), 1);
    for (u32 u = 0; u < 6; u++)
        for (u32 flag : {0u, 1u}) EXPECT_EQ(run(S.SES_EnemyTypeCheck, {u, flag}), 0) << u;
}

TEST_F(SeqFrameTest, APackEntryIsThePackPlusItsOffset) {
    u32 pack = scratch(0x200);
    wr32(c, pack + 12, 0x40);
    wr32(c, pack + 16, 0x80);
    wr32(c, pack + 20, 0x1F0);
    EXPECT_EQ((u32)run(S.SES_GetPackDataAdr, {pack, 0}), pack + 0x40);
    EXPECT_EQ((u32)run(S.SES_GetPackDataAdr, {pack, 2}), pack + 0x1F0);
}
}  // namespace
