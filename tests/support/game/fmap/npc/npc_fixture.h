// The field-map image of FieldFixture with its NPC, object, player-control,
// event and field-effect code: the registered bodies run at their real
// offsets, and every global or table of theirs whose offset the image does
// not know yet gets a fixture offset of its own (zeroed memory outside the
// image) for the length of a test. The field engine's functions are the
// real bodies too; fake the ones a test does not want to run.
//
//     class NpcIdTest : public NpcFixture {};
//     TEST_F(NpcIdTest, Kinds) {
//         EXPECT_EQ(run(N.FMAP_ChkID, {1107}), 8);
//         wr16(c, at(N.FMAP_CokpitBaseTbl1), ...);   // a table the image carries
//         fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, 0x1D00000u); });
//     }
#pragma once
#include <initializer_list>
#include <vector>

#include "game/fmap/npc/npc_rows.h"
#include "support/game/fmap/field/field_fixture.h"

// The NPC code's rows that need more than the default 0x100 bytes.
std::span<const FieldRowSize> npc_row_sizes();

class NpcFixture : public FieldFixture {
public:
    // The field-map image's layout of the NPC code (its field-engine rows
    // are R's).
    static const NpcLayout& N;

protected:
    // Where the fixture offsets of the unknown rows put them.
    static constexpr u32 NPC_GLOBALS = 0x1CA0000, NPC_GLOBALS_END = 0x1D00000;

    void fill_rows() override;
    void SetUp() override;
    void TearDown() override;
    // The VU0 library's routines of the main call table run as the game has them.
    void real_vu0();

    // An NPC chain node at `at` linked to `next`: a zeroed record of each
    // kind (kinds 0-2 of 172 bytes, others of 8), then `points` zeroed
    // placement points. The records' addresses.
    std::vector<u32> put_npc_node(u32 at, std::initializer_list<u16> kinds, u32 next = 0, s16 points = 0);

private:
    NpcRows saved_rows_{};
};
