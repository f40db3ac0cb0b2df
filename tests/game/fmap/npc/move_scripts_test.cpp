// The NPC movement scripts: the command-length step, binding, the
// interpreter's frames and waits, its commands and the preload.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/fmap/npc/npc_records.h"
#include "support/game/fmap/npc/npc_world.h"

namespace {
using H = FMAP_IdoScriptHeader;
using NR = FMAP_NpcRec;
// Bits of an NPC's flag word as the checks below read them. A script is not stepped while its NPC
// has HOLD, TURN or 0x0020 set, and the walk test shows the same for WALK.
constexpr u16 TURN = 0x0002, WALK = 0x0004, PLACED = 0x0200, HOLD = 0x0800;
}  // namespace

// Builds scripts as raw bytes in emulated memory and runs the NPC routines on them. Their callees
// are fakes that record each call or give a chosen answer, so a test can tell which commands ran
// in which frame.
class ScriptTest : public NpcWorld {
protected:
    // SetUp clears 0x2000 bytes from CHUNK, which covers CHUNK2 as well. POINTS lies beyond that
    // range.
    static constexpr u32 CHUNK = MAP_DATA + 0x10000, CHUNK2 = MAP_DATA + 0x11000, POINTS = MAP_DATA + 0x14000;

    void SetUp() override {
        NpcWorld::SetUp();
        // The command lengths as the image's table gives them.
        std::map<u32, u32> len = {{16, 12}, {64, 20}, {80, 20}, {83, 20}, {86, 20}, {96, 20}, {100, 12},
                                  {65, 8},  {66, 8},  {81, 8},  {82, 8},  {84, 8},  {85, 8},  {87, 8},
                                  {88, 8},  {97, 8},  {228, 8}, {229, 8}, {1, 0}};
        // The table holds jump targets, not lengths: an entry is the address of the label that
        // adds the length. Opcode 64 is 20 bytes long, for example, so the word 4 * 64 = 256 bytes
        // into the table gets the address of the _2c label.
        const std::map<u32, const Off*> label = {{20, &N.FMAP_getIdoNextCmd_2c}, {12, &N.FMAP_getIdoNextCmd_34},
                                                 {4, &N.FMAP_getIdoNextCmd_3c},  {8, &N.FMAP_getIdoNextCmd_44},
                                                 {0, &N.FMAP_getIdoNextCmd_48}};
        // Opcodes 0 to 245 have an entry. One that len does not list gets the 4-byte label, which
        // matches the default length of op().
        for (u32 op = 0; op < 246; op++)
            wr32(c, at(N.FMAP_idoCmdLenTbl) + 4 * op, fn(*label.at(len.count(op) ? len[op] : 4)));
        // The word at +140 of the area points at the first script chunk. Commands start 24 bytes
        // into a chunk.
        wr32(c, AREA + 140, CHUNK);
        for (u32 k = 0; k < 0x2000; k += 4) wr32(c, CHUNK + k, 0);
        cur_ = CHUNK + 24;
        // Answers 0 for a model without a point, which the commands take as "no placement".
        fake(fn(N.FMAP_SerchModelID), [this](EeCtx* c) {
            auto p = points_.find(arg<s16>(c, 1));
            ret(c, p == points_.end() ? 0u : p->second);
        });
        for (const Off* row : {&N.FMAP_setNpcAnime, &N.FMAP_PreloadObj, &N.FMAP_IventOpenDoor,
                               &N.FMAP_effect_town_ev_camera_set, &R.FMAP_EncountReset, &R.FMAP_EncountSetFlag,
                               &R.FMAP_initEventArea})
            fake(fn(*row));
        fake(addr_of::SNDDRV_StartSound);
        fake(addr_of::SNDDRV_StopSound);
        fake(fn(R.FMAP_getDoorChunk), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 9 ? 1 : 0); });
    }

    // The command stream of the chunk being written.
    u32 header(s16 no, s16 model) {
        // A header is itself a command, opcode 16 with a length of 12, so a scan can step over it
        // with the same table. The zeros behind the number and the model start the script at its
        // first command with no wait pending.
        u32 h = cur_;
        st<u16>(c, h, 16), st<s16>(c, h + 2, no), st<s16>(c, h + 4, model);
        wr16(c, h + 6, 0), wr32(c, h + 8, 0);
        cur_ += 12;
        return h;
    }
    u32 op(u16 code, s16 a = 0, std::initializer_list<float> f = {}, u32 length = 4) {
        // The floats go from +4 on, and the cursor moves by length, which must agree with the
        // table or a scan would miss the next command. For op(64, 0, {1, 2, 3}, 20) the floats
        // fill +4 to +15 and the last four bytes stay untouched.
        u32 at = cur_;
        st<u16>(c, at, code), st<s16>(c, at + 2, a);
        u32 k = 4;
        for (float v : f) st<float>(c, at + k, v), k += 4;
        cur_ += length;
        return at;
    }
    void next_chunk() {
        // The word at +8 of a chunk links to the next one. Headers and commands written after this
        // call land in CHUNK2.
        wr32(c, CHUNK + 8, CHUNK2);
        for (u32 k = 0; k < 0x1000; k += 4) wr32(c, CHUNK2 + k, 0);
        cur_ = CHUNK2 + 24;
    }
    void point(s16 model, float x, float y, float z) {
        // Entries are 28 bytes apart, with x, y and z at +4, +8 and +12. The index is the number
        // of points so far, so a test gives each model one point only.
        u32 p = POINTS + 28 * (u32)points_.size();
        st<float>(c, p + 4, x), st<float>(c, p + 8, y), st<float>(c, p + 12, z);
        points_[model] = p;
    }
    void frame() { run(N.FMAP_NpcIdoScriptExec); }
    // The offset counts from the first command, at h + 12, not from the header.
    u16 offset(u32 h) { return H::cmdOffset.get(c, h); }
    float pos(u32 r, u32 i) { return NR::pos.get(c, r, i); }
    size_t count(u32 addr) { return calls_to(addr).size(); }

    u32 cur_ = 0;
    std::map<s16, u32> points_;
};

TEST_F(ScriptTest, TheNextCommandComesFromTheLengthTable) {
    // 246 is the first opcode past the table and 0xFFFF the highest possible one; both give a
    // length of 0. Opcode 240 shows the default of 4.
    const std::pair<u16, u32> cases[] = {{16, 12}, {64, 20}, {82, 8}, {240, 4}, {1, 0}, {246, 0}, {0xFFFF, 0}};
    for (auto [code, length] : cases) {
        st<u16>(c, CHUNK, code);
        EXPECT_EQ((u32)run(N.FMAP_getIdoNextCmd, {CHUNK}), CHUNK + length) << code;
    }
    // Each label entered by its jump adds its own length.
    const std::pair<const Off*, u32> labels[] = {{&N.FMAP_getIdoNextCmd_2c, 20}, {&N.FMAP_getIdoNextCmd_34, 12},
                                                 {&N.FMAP_getIdoNextCmd_3c, 4},  {&N.FMAP_getIdoNextCmd_44, 8},
                                                 {&N.FMAP_getIdoNextCmd_48, 0}};
    for (auto [row, length] : labels) EXPECT_EQ((u32)run(*row, {CHUNK}), CHUNK + length) << row->name;
    // Any other word is a jump to it.
    wr32(c, at(N.FMAP_idoCmdLenTbl) + 4 * 7, 0x1B0000);
    // The 77 comes back unchanged, so the result is whatever the entry's target returns, with no
    // length added afterwards.
    fake(0x1B0000, [](EeCtx* c) { ret(c, 77); });
    st<u16>(c, CHUNK, 7);
    EXPECT_EQ(run(N.FMAP_getIdoNextCmd, {CHUNK}), 77);
}

TEST_F(ScriptTest, AWalkAndWaitLoopRunsOnlyWhileTheNpcIsFree) {
    u32 r = npc(12, 12, 0.0f, 0.0f);
    point(12, 5.0f, 0.0f, 5.0f);
    u32 h = header(1, 12);
    // Counted from the first command, 64 is at 0, 82 at 20, 48 at 28, 241 at 32 and 240 at 36. The
    // checks below follow the script by these offsets.
    op(64, 0, {1.0f, 2.0f, 3.0f}, 20);
    op(82, 0, {0.5f}, 8);
    op(48, 30);
    op(241);
    op(240);
    frame();  // placed on (1, 2, 3), the walk set, the script yields
    EXPECT_EQ(pos(r, 0), 1.0f);
    EXPECT_EQ(pos(r, 2), 3.0f);
    EXPECT_EQ(offset(h), 20);
    EXPECT_EQ(flags(r), PLACED | WALK);  // the script lifts the hold of its own command
    EXPECT_EQ(NR::movePos.get(c, r, 0), 5.0f);
    frame();  // walking: not stepped
    EXPECT_EQ(offset(h), 20);
    // The NPC step ends the walk at the point.
    NR::x.set(c, r, 5.0f), NR::z.set(c, r, 5.0f);
    set_flags(r, PLACED);
    frame();  // the walk ends at once now, and the wait starts
    // The offset already stands behind the wait command, at 28 + 4 = 32, and stays there while the
    // count runs down.
    EXPECT_EQ(offset(h), 32);
    EXPECT_EQ(H::wait.get(c, h), 30);
    for (int k = 0; k < 30; k++) {
        if (k == 10) {  // a frame in which the NPC turns does not count
            set_flags(r, PLACED | TURN);
            frame();
            // Ten counted frames leave 30 - 10 = 20, and the turning frame takes nothing off.
            EXPECT_EQ(H::wait.get(c, h), 20);
            set_flags(r, PLACED);
        }
        frame();
        EXPECT_EQ(offset(h), 32);
    }
    // The thirtieth counted frame brings the count to 0 but does not run 241 yet; that takes one
    // more frame.
    EXPECT_EQ(H::wait.get(c, h), 0);
    frame();  // loop: placed again and walking again, in this one frame
    EXPECT_EQ(offset(h), 20);
    EXPECT_EQ(pos(r, 0), 1.0f);
    EXPECT_EQ(flags(r) & WALK, WALK);
}

TEST_F(ScriptTest, StartingAScriptUnbindsTheNpcsOthersAndRestartsIt) {
    npc(12, 12);
    u32 h3 = header(3, 12);
    op(240);
    u32 h5 = header(5, 40);
    op(32, 5100);
    op(240);
    u32 h7 = header(7, 13);
    op(32, 5200);
    op(240);
    // Puts script 5 in the middle of a wait, so the zeros checked below can only come from the
    // restart.
    H::cmdOffset.set(c, h5, 4), H::wait.set(c, h5, 3);
    EXPECT_EQ(run(N.FMAP_setIdoScript, {5, 12}), 1);
    EXPECT_EQ(H::modelId.get(c, h3), -1);
    EXPECT_EQ(H::modelId.get(c, h5), 12);
    EXPECT_EQ(offset(h5), 0);
    EXPECT_EQ(H::wait.get(c, h5), 0);
    EXPECT_EQ(H::modelId.get(c, h7), 13);
    // Only the animations of the started script are preloaded.
    auto pre = calls_to(fn(N.FMAP_PreloadObj));
    ASSERT_EQ(pre.size(), 1u);
    EXPECT_EQ((s16)pre[0].a[0], 5100);
    EXPECT_EQ((s8)pre[0].a[1], 2);
    // A number no header has: 0, and nothing is unbound.
    EXPECT_EQ(run(N.FMAP_setIdoScript, {8, 13}), 0);
    EXPECT_EQ(H::modelId.get(c, h7), 13);
    // Off by number whatever the NPC, then everything.
    run(N.FMAP_setIdoScriptOff, {7, (u32)-1});
    // An NPC of -1 matches any binding, so script 7 is unbound although it belonged to NPC 13.
    EXPECT_EQ(H::modelId.get(c, h7), -1);
    EXPECT_EQ(H::modelId.get(c, h5), 12);
    // Number and NPC must both match. 40 was the NPC of script 5 only until it was started on 12.
    run(N.FMAP_setIdoScriptOff, {5, 40});  // script 5 is not bound to 40
    EXPECT_EQ(H::modelId.get(c, h5), 12);
    run(N.FMAP_setIdoScriptOff, {(u32)-1, (u32)-1});
    EXPECT_EQ(H::modelId.get(c, h5), -1);
}

TEST_F(ScriptTest, NoAreaOrScriptsOffStopsEverything) {
    u32 r = npc(12, 12);
    u32 h = header(1, 12);
    op(225, 300);
    op(32, 5100);
    op(240);
    // With 0 in this word, starting, unbinding, stepping and preloading do nothing: the header
    // keeps its NPC and no fake is called.
    wr32(c, work() + 104, 0);
    EXPECT_EQ(run(N.FMAP_setIdoScript, {1, 12}), 0);
    run(N.FMAP_setIdoScriptOff, {(u32)-1, (u32)-1});
    frame();
    run(N.FMAP_PreloadScriptObj, {(u32)-1});
    EXPECT_EQ(H::modelId.get(c, h), 12);
    EXPECT_TRUE(calls.empty());
    wr32(c, work() + 104, 7);
    // The word is set again, so here the 0x40 bit alone stops the interpreter and the preload.
    st<u8>(c, work() + 1, 0x40);
    frame();
    run(N.FMAP_PreloadScriptObj, {(u32)-1});
    EXPECT_EQ(offset(h), 0);
    EXPECT_EQ(flags(r), 0);
    EXPECT_EQ(count(fn(N.FMAP_PreloadObj)), 0u);
}

TEST_F(ScriptTest, ScriptsWhoseNpcIsAbsentHeldOrBusyAreNotStepped) {
    u32 held = npc(12, 12), turning = npc(13, 13), moving = npc(14, 14);
    set_flags(held, HOLD), set_flags(turning, TURN), set_flags(moving, 0x0020);
    std::vector<u32> hs;
    // 12 is held, 13 turns, 14 has the 0x0020 bit, 15 has no NPC and -1 is bound to none. Each
    // script begins with a sound, so a single step would show in the offset and in the sound
    // count.
    for (s16 model : {12, 13, 14, 15, -1}) {
        hs.push_back(header(1, model));
        op(225, 300);
        op(240);
    }
    frame();
    for (u32 h : hs) EXPECT_EQ(offset(h), 0);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 0u);
}

TEST_F(ScriptTest, CommandsRunBackToBackUntilOneYields) {
    u32 r = npc(12, 12);
    point(12, 1.0f, 2.0f, 3.0f);
    point(40, 4.0f, 5.0f, 6.0f);
    u32 w = work();
    // Command 245 takes its door number from this halfword, while 242 carries its own.
    st<s16>(c, w + 262, 9);
    st<s16>(c, w + 64, -1), st<s16>(c, w + 66, -1);
    st<u8>(c, w + 1, 0x10);
    u32 h = header(1, 12);
    op(66, 0, {}, 8);  // own placement
    op(242, 8);        // no such door
    op(245);           // door 9, from the work
    op(243, 500);      // the first event slot
    op(244, 0), op(244, 1);
    op(224, 3);
    op(230, 0), op(230, 1);
    op(225, 300), op(226, 301);
    op(227, 11);
    u32 start = op(229, 6, {}, 8);
    // The script number is at +2 and the NPC at +4. op() writes only floats there, so the NPC is
    // stored by hand.
    st<s16>(c, start + 4, 40);
    op(112, 0);         // hidden (the animation has ended)
    op(65, 40, {}, 8);  // placement of 40
    u32 wait = op(48, 0);  // a wait of 0 frames stays here
    header(6, -1);
    op(240);
    st<u16>(c, r + NR::anime, 1);
    frame();
    // The placement of 40 comes later in the script, so it replaces the (1, 2, 3) set by the first
    // command.
    EXPECT_EQ(pos(r, 0), 4.0f);
    EXPECT_EQ(pos(r, 2), 6.0f);
    EXPECT_EQ(flags(r), PLACED);
    EXPECT_EQ(NR::condFlags.get(c, r), 0x8000);
    EXPECT_EQ(ld<u8>(c, w + 24), 0x05);
    EXPECT_EQ(ld<s16>(c, w + 72), 9);
    EXPECT_EQ(ld<s16>(c, w + 64), 500);
    EXPECT_EQ(ld<s16>(c, w + 66), -1);
    EXPECT_EQ(ld<u8>(c, w + 1), 0x10);
    EXPECT_EQ(count(fn(R.FMAP_initEventArea)), 1u);
    EXPECT_EQ(count(fn(R.FMAP_EncountReset)), 1u);
    EXPECT_EQ(count(fn(R.FMAP_EncountSetFlag)), 1u);
    EXPECT_EQ((s16)calls_to(fn(N.FMAP_effect_town_ev_camera_set))[0].a[0], 3);
    EXPECT_EQ((u16)calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 300);
    EXPECT_EQ((u16)calls_to(addr_of::SNDDRV_StopSound)[0].a[0], 301);
    auto door = calls_to(fn(N.FMAP_IventOpenDoor));
    ASSERT_EQ(door.size(), 1u);
    EXPECT_EQ((s16)door[0].a[0], 11);
    EXPECT_EQ((u32)door[0].a[1], 0u);
    auto doors = calls_to(fn(R.FMAP_getDoorChunk));
    // Both door commands ask for a chunk, but only door 9 has one, which is why +72 of the work
    // holds 9.
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ((u32)doors[1].a[1], w + 28);
    EXPECT_EQ(H::modelId.get(c, wait + 4), 40);  // script 6 started on NPC 40
    // Three 8-byte and twelve 4-byte commands ran in this one frame, so the offset is 24 + 48 =
    // 72.
    EXPECT_EQ(offset(h), wait - (h + 12));
    frame();
    EXPECT_EQ(offset(h), wait - (h + 12));  // for good
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
}

TEST_F(ScriptTest, TheEventCommandFillsTheFreeSlotElseTheSecond) {
    struct Case {
        s16 first, second, want_first, want_second;
    };
    // -1 marks a free slot. The second slot is written even when it is taken: 7 and 8 become 7 and
    // 500.
    const Case cases[] = {{-1, -1, 500, -1}, {7, -1, 7, 500}, {7, 8, 7, 500}, {-1, 8, 500, 8}};
    u32 w = work();
    for (const Case& k : cases) {
        clear_area();
        npc(12, 12);
        cur_ = CHUNK + 24;
        u32 h = header(1, 12);
        op(243, 500);
        op(240);
        st<s16>(c, w + 64, k.first), st<s16>(c, w + 66, k.second);
        frame();
        EXPECT_EQ(ld<s16>(c, w + 64), k.want_first);
        EXPECT_EQ(ld<s16>(c, w + 66), k.want_second);
        EXPECT_EQ(offset(h), 4);
    }
}

TEST_F(ScriptTest, ScanningStopsAtALengthZeroOpcode) {
    u32 a = header(1, 12);
    op(1);  // length 0: the rest of this chunk cannot be reached
    u32 b = header(2, 12);
    op(240);
    next_chunk();
    u32 cc = header(3, 12);
    op(240);
    run(N.FMAP_setIdoScriptOff, {(u32)-1, (u32)-1});
    // A step of 0 bytes cannot move on, so the scan leaves the first chunk at opcode 1 and
    // continues with the linked one. Scripts 1 and 3 are unbound, and script 2 keeps its NPC.
    EXPECT_EQ(H::modelId.get(c, a), -1);
    EXPECT_EQ(H::modelId.get(c, b), 12);
    EXPECT_EQ(H::modelId.get(c, cc), -1);
}

TEST_F(ScriptTest, ALoopWithoutAYieldRunsOncePerFrame) {
    u32 r = npc(12, 12);
    u32 h = header(1, 12);
    op(64, 0, {1.0f, 2.0f, 3.0f}, 20);
    op(225, 300);
    op(241);
    frame();
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 2u);  // through the body, round once more, then stop
    EXPECT_EQ(offset(h), 0);
    EXPECT_EQ(pos(r, 1), 2.0f);
    frame();
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 4u);
}

TEST_F(ScriptTest, MissingPlacementsSkipTheirCommands) {
    u32 r = npc(12, 12, 7.0f, 7.0f);
    u32 h = header(1, 12);
    // Neither 12 nor 40 has a point here, so three commands are passed over in one frame and the
    // sound behind them still plays.
    op(66, 0, {}, 8);
    op(82, 0, {0.5f}, 8);
    op(97, 40, {0.1f}, 8);  // no NPC 40 and no point for it
    op(225, 300);
    op(240);
    frame();
    EXPECT_EQ(pos(r, 0), 7.0f);
    EXPECT_EQ(flags(r), PLACED);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
    EXPECT_EQ(offset(h), 8 + 8 + 8 + 4);
}

TEST_F(ScriptTest, AnOpcodeTheInterpreterDoesNotKnowHoldsTheScript) {
    npc(12, 12);
    u32 h = header(1, 12);
    op(225, 300);
    // Opcode 7 has a length of 4 in the table, yet the interpreter does not step over it.
    op(7);
    op(226, 301);
    op(240);
    frame();
    frame();
    EXPECT_EQ(offset(h), 4);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
    EXPECT_EQ(count(addr_of::SNDDRV_StopSound), 0u);
}

TEST_F(ScriptTest, TurnsEndByTheTurnTest) {
    u32 r = npc(12, 12, 0.0f, 0.0f, 0.0f);
    point(40, 10.0f, 0.0f, 0.0f);
    u32 h = header(1, 12);
    op(100, 0, {0.0f, 0.1f}, 12);  // already facing heading 0
    op(97, 40, {0.1f}, 8);         // no NPC 40: toward its point, a quarter turn
    op(240);
    frame();
    EXPECT_EQ(offset(h), 12);
    EXPECT_EQ(flags(r), PLACED | TURN);
    EXPECT_EQ(NR::lookTarget.get(c, r), -1);
    EXPECT_EQ(NR::lookPos.get(c, r, 0), 10.0f);
    NR::heading.set(c, r, 1.5707964f);  // the NPC step has turned it
    set_flags(r, PLACED);
    // With TURN cleared the script is stepped again and 97 is tested anew. The heading is now the
    // quarter turn it asked for, so the offset moves on to 12 + 8 = 20.
    frame();
    EXPECT_EQ(offset(h), 20);
}

TEST_F(ScriptTest, AnimationCommandsWaitForTheAnimationsEnd) {
    u32 r = npc(12, 12);
    u32 h = header(1, 12);
    op(32, 5100);
    op(225, 300);
    op(240);
    frame();
    // Without the animation's end bit the command stays where it is and is tried again in the next
    // frame.
    EXPECT_EQ(offset(h), 0);
    EXPECT_TRUE(calls_to(fn(N.FMAP_setNpcAnime)).empty());
    st<u16>(c, r + NR::anime, 1);
    set_flags(r, 0);
    frame();  // played, and the script yields after it
    auto anime = calls_to(fn(N.FMAP_setNpcAnime));
    ASSERT_EQ(anime.size(), 1u);
    EXPECT_EQ((u32)anime[0].a[0], r);
    EXPECT_EQ((s16)anime[0].a[1], 5100);
    EXPECT_EQ((u32)anime[0].a[2], 1u);
    EXPECT_EQ(anime[0].f[0], 1.0f);
    EXPECT_EQ(anime[0].f[1], 999.0f);
    EXPECT_EQ(offset(h), 4);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 0u);
}

TEST_F(ScriptTest, StartCommandsAndNegativeWaits) {
    npc(12, 12);
    u32 h = header(1, 12);
    op(48, -5);
    u32 start = op(228, 2, {}, 8);
    st<s16>(c, start + 4, 12);
    u32 h2 = header(2, -1);
    op(225, 300);
    op(240);
    frame();  // a negative count yields once, without counting
    EXPECT_EQ(offset(h), 4);
    EXPECT_EQ(H::wait.get(c, h), -5);
    // 228 starts script 2 on this NPC (unbinding this one) and yields; the
    // started script's header comes later, so it runs in this frame too.
    frame();
    // The old script stops at the 228 itself; its offset is not moved on to 12.
    EXPECT_EQ(offset(h), 4);
    EXPECT_EQ(H::modelId.get(c, h), -1);
    EXPECT_EQ(H::modelId.get(c, h2), 12);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
    EXPECT_EQ(offset(h2), 4);
}

TEST_F(ScriptTest, PreloadFollowsTheBodiesOfTheModelsScripts) {
    header(1, 12);
    op(32, 5100);
    op(229, 9, {}, 8);
    op(32, 5101);
    op(240);
    op(32, 5999);  // after the body's end
    header(2, 13);
    op(32, 5200);
    header(3, 12);
    op(32, 5300);
    run(N.FMAP_PreloadScriptObj, {12});
    std::vector<s16> got;
    for (const FakeCall& k : calls_to(fn(N.FMAP_PreloadObj))) got.push_back((s16)k.a[0]);
    EXPECT_EQ(got, (std::vector<s16>{5100, 5101, 5300}));
    calls.clear();
    run(N.FMAP_PreloadScriptObj, {(u32)-1});
    // Script 2 has no 240, so its body ends at the next header. Running on into script 3 would
    // preload 5300 twice and give five calls instead of four.
    EXPECT_EQ(count(fn(N.FMAP_PreloadObj)), 4u);
}
