/*
 * Checks the event commands that answer a question by writing script variables and array elements:
 * who is in the party, which unit is in stock, where the player stands, whether two arrays are
 * fully set. The setters are fakes that log their arguments, so a case compares lines such as "var
 * 6 1". Array reads are answered by a fake that returns 7 except at one chosen index, which lets a
 * test place a single 0 and see where the reading stops.
 */
#include "evt_cmd_table.h"

#include <bit>

namespace {
using EL = EventLayout;

// The player work record the fake field engine gives; the element of
// arrays 103 or 104 that reads 0 (-1 none).
constexpr u32 PLAYER = 0x1A10000;
s32 zero_in_103 = -1, zero_in_104 = -1;

void player_at(EeCtx* c, float x, float y, float z) {
    wr32(c, PLAYER + 32, std::bit_cast<u32>(x));
    wr32(c, PLAYER + 36, std::bit_cast<u32>(y));
    wr32(c, PLAYER + 40, std::bit_cast<u32>(z));
}
// The guest list row depends on this value: 5 and 8 carry it and are listed, while 3 is in the
// party without it.
void guest(EeCtx* c, u32 chara) { GlbPilotRec::flags.set(c, GlbPilotRec::at(chara), 0x8001); }

class QueryCmdTest : public EvtCmdTableFixture {
protected:
    void SetUp() override {
        EvtCmdTableFixture::SetUp();
        zero_in_103 = zero_in_104 = -1;
        named(dll_main_calls.EvtSetHensu.addr, "var", 2);
        named(dll_main_calls.EvtSetHairetsu.addr, "elem", 3);
        named(at(E.FMAP_PlayerWorkGet), "player", 0, [](EeCtx* c) { ret(c, PLAYER); });
        fake(dll_main_calls.EvtGetHairetsu.addr, [](EeCtx* c) {
            // The value -2 marks an array other than 103 and 104 and fails the test; -1 matches no
            // index, so each element then reads 7.
            s32 zero = arg(c, 0) == 103 ? zero_in_103 : arg(c, 0) == 104 ? zero_in_104 : -2;
            EXPECT_NE(zero, -2) << "array " << arg(c, 0);
            ret(c, arg<s32>(c, 1) == zero ? 0 : 7);
        });
    }
};

// The party test writes 0 before it searches, hence "var 6 0" ahead of "var 6 1". A stock body is
// stored less 1050: 1094 gives 44, and the free mark 65535 gives 64485. Positions are truncated,
// then cut to a signed 16-bit value: 40000 becomes -25536 and 70000.7 becomes 4464. Beyond the
// 32-bit range they saturate first, so 3.0e9 ends in 0xFFFF, or -1, and -3.0e9 in 0. The zeros at
// 13 and 255 sit on the last elements of their arrays.
const EvtCmdCase QUERY_CASES[] = {
    {"slot character", &EL::EVENT_funcM_2038, {0x10005, 1}, [](EeCtx* c) { evt_party(c, {3, 6}); }, {"var 5 6"}},
    {"slot character of an empty slot", &EL::EVENT_funcM_2038, {5, 2}, [](EeCtx* c) { evt_party(c, {3, 6}); },
     {"var 5 255"}},

    {"in party behind empty slots", &EL::EVENT_funcM_2ae0, {8, 0x10006},
     [](EeCtx* c) { evt_party(c, {3, -1, -1, -1, -1, 8}); }, {"var 6 0", "var 6 1"}},
    {"in party twice answers once", &EL::EVENT_funcM_2ae0, {3, 6}, [](EeCtx* c) { evt_party(c, {3, 3}); },
     {"var 6 0", "var 6 1"}},
    {"not in party", &EL::EVENT_funcM_2ae0, {9, 6}, [](EeCtx* c) { evt_party(c, {3, 8}); }, {"var 6 0"}},

    {"party list stops at the first empty slot", &EL::EVENT_funcM_2c78, {},
     [](EeCtx* c) { evt_party(c, {3, 5, -1, 8}); }, {"elem 93 0 3", "elem 93 1 5", "var 29 2"}},
    {"party list of a party with slot 0 empty", &EL::EVENT_funcM_2c78, {},
     [](EeCtx* c) { evt_party(c, {-1, 5}); }, {"var 29 0"}},
    {"guest list", &EL::EVENT_funcM_2be4, {},
     [](EeCtx* c) {
         evt_party(c, {3, 5, 8});
         guest(c, 5);
         guest(c, 8);
     },
     {"elem 93 0 5", "elem 93 1 8", "var 29 2"}},

    {"pilot byte", &EL::EVENT_funcM_2d00, {4, 0x10007},
     [](EeCtx* c) { wr8(c, GlbPilotRec::at(4) + 15, 0xC8); }, {"var 7 200"}},

    {"stock unit body", &EL::EVENT_funcM_2a9c, {2, 8},
     [](EeCtx* c) { GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(2), 1094); }, {"var 8 44"}},
    {"stock unit body of a free record", &EL::EVENT_funcM_2a9c, {2, 8},
     [](EeCtx* c) { GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(2), 0xFFFF); }, {"var 8 64485"}},

    {"player position: low 16 bits of the truncated value", &EL::EVENT_funcM_2b64, {0x10001, 2, 3},
     [](EeCtx* c) { player_at(c, 40000.0f, -0.9f, 70000.7f); }, {"player", "var 1 -25536", "var 2 0", "var 3 4464"}},
    {"player position: saturated", &EL::EVENT_funcM_2b64, {1, 2, 3},
     [](EeCtx* c) { player_at(c, 3.0e9f, -3.0e9f, -2.5f); }, {"player", "var 1 -1", "var 2 0", "var 3 -2"}},

    {"all set", &EL::EVENT_funcM_2e6c, {0x10009}, {}, {"var 9 1"}},
    {"one zero in array 104", &EL::EVENT_funcM_2e6c, {9}, [](EeCtx*) { zero_in_104 = 13; }, {"var 9 0"}},
    {"one zero in array 103", &EL::EVENT_funcM_2e6c, {9}, [](EeCtx*) { zero_in_103 = 255; }, {"var 9 0"}},
};

TEST_F(QueryCmdTest, EveryLabel) {
    for (const EvtCmdCase& k : QUERY_CASES) run_case(k);
}

// Array 104 is read only after all 256 elements of array 103, and each
// array no further than its first 0.
TEST_F(QueryCmdTest, TheAllSetTestReadsArray103ThenArray104) {
    struct Case {
        s32 zero_103, zero_104;
        size_t reads_103, reads_104;
    };
    for (Case k : {Case{-1, -1, 256, 14}, Case{-1, 13, 256, 14}, Case{-1, 0, 256, 1}, Case{40, -1, 41, 0}}) {
        zero_in_103 = k.zero_103;
        zero_in_104 = k.zero_104;
        // The log must be emptied for each round, or the reads of earlier rounds would be counted
        // again.
        calls.clear();
        table(COMMAND, E.EVENT_funcM_2e6c);
        command(COMMAND, {9});
        size_t a = 0, b = 0;
        for (const FakeCall& f : calls_to(dll_main_calls.EvtGetHairetsu.addr)) {
            // Each array has its own counter, so its indices must rise from 0 without a gap or a
            // repeat.
            EXPECT_EQ(f.a[1], f.a[0] == 103 ? a++ : b++);
        }
        EXPECT_EQ(a, k.reads_103);
        EXPECT_EQ(b, k.reads_104);
    }
}

}  // namespace
