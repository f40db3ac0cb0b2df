/*
 * Drives three picture loaders, for the battle menu, the sub-game menu and the battle end, frame
 * by frame over a faked disc and FIFO layer. A start registers a task; its frames queue a file,
 * poll the read and put the new texture ids into slot tables, the two menus going on with a file
 * per party member. The tests script the disc's answers through requests and polls, then compare
 * the files asked for, the frames used and the slots filled. Resets, read-ahead without
 * registering and the stops on failed reads are covered too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

using W = SubPicLoadWork;

class SubPicLoaderTest : public MapStateFixture {
protected:
    static constexpr u32 MERGE = 0x1A05000, FILE_ADDR = 0x1A08000;
    // Slot numbers stay below 100, so ids built as base + slot cannot overlap: 1xx is a picture of
    // a main file, 2xx a member's first picture, 3xx a member's second.
    static constexpr s32 PIC_BASE = 100, MEMBER_BASE0 = 200, MEMBER_BASE1 = 300, BLOCK = 5;
    // In requests, -1 means refused for now and is tried again, while -2 stops the game. In polls,
    // 0 means still reading, 1 means done, and -1 or -2 is a failed read that stops the game.
    std::vector<s32> requests, polls;  // the disc layer's answers, in turn; then 3 and 1

    void SetUp() override {
        MapStateFixture::SetUp();
        init_tasks();
        // Picture numbers i + 2; no texture registered anywhere.
        tables(M.SMENU_PicNoTbl, M.SMENU_TexIdTbl, M.SMENU_MemberTexIdTbl, M.SMENU_TexBase, M.SMENU_MemberTexBase0,
               M.SMENU_MemberTexBase1, 57);
        tables(M.SUBGAMEN_PicNoTbl, M.SUBGAMEN_TexIdTbl, M.SUBGAMEN_MemberTexIdTbl, M.SUBGAMEN_TexBase,
               M.SUBGAMEN_MemberTexBase0, M.SUBGAMEN_MemberTexBase1, 43);
        st<s32>(c, at(M.SMENU_LoadIndex), 2);
        // Byte 280 is entry 70 (70 * 4), the slot of the battle-end picture.
        st<s32>(c, at(M.SNTEND_TexIdTbl) + 280, -1);
        st<s32>(c, at(M.SNTEND_TexBase), PIC_BASE);
        for (u32 i = 0; i < 6; i++) party(i, 0xFF);
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, next(requests, 3)); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, next(polls, 1)); });
        fake(addr_of::DISC_ReadCancel);
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, BLOCK); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, FILE_ADDR); });
        fake(addr_of::FIFO_OpenMemory);
        fake(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });  // the slot's id is the slot
        fake(addr_of::B3D_DelTexture);
        // Points the call that finds an entry's address at the fake below, which places entry n at
        // 0x100 * n past the file, so a texture's source address tells its entry.
        put_jal(at(M.SUBPIC_WINCMN_GetMergeFileAdr_jal), MERGE);
        fake(MERGE, [](EeCtx* c) { ret(c, arg(c, 0) + 0x100 * arg(c, 1)); });
    }
    // Takes the oldest scripted answer. Once the list is empty, further calls get the default, so
    // a test lists answers only up to the last unusual one.
    static s32 next(std::vector<s32>& v, s32 otherwise) {
        if (v.empty()) return otherwise;
        s32 r = v.front();
        v.erase(v.begin());
        return r;
    }
    // File entry i belongs in slot i + 2, so 57 entries fill slots 2 to 58, and slots 0 and 1 stay
    // at -1, the mark of an empty slot. The 12 member slots hold two per member: member k has k
    // and k + 6.
    void tables(const Off& pics, const Off& ids, const Off& members, const Off& base, const Off& base0,
                const Off& base1, u32 n) {
        for (u32 i = 0; i < n; i++) st<s32>(c, at(pics) + 4 * i, (s32)i + 2);
        for (u32 p = 0; p < 64; p++) st<s32>(c, at(ids) + 4 * p, -1);
        for (u32 k = 0; k < 12; k++) st<s32>(c, at(members) + 4 * k, -1);
        st<s32>(c, at(base), PIC_BASE);
        st<s32>(c, at(base0), MEMBER_BASE0);
        st<s32>(c, at(base1), MEMBER_BASE1);
    }
    void party(u32 i, u8 chara) { GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(i), chara); }
    s32 word(const Off& table, u32 n) const { return ld<s32>(c, at(table) + 4 * n); }
    // Frames until the loader's IsEnd answers 1; their number.
    int load(const Off& is_end) {
        // The limit of 40 keeps a loader that never ends from hanging the test. IsEnd is asked
        // before the first frame, so a loader that has already finished counts 0.
        int frames = 0;
        while (run(is_end) == 0 && frames < 40) frame(), frames++;
        return frames;
    }
    // Refused requests are listed too, so a file that had to be asked for again appears twice.
    std::vector<u32> files_read() const {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(addr_of::_DISC_RegistReadFile)) v.push_back((u32)k.a[0]);
        return v;
    }
};

TEST_F(SubPicLoaderTest, TheBattleMenuPicturesAndTheMembersPicturesGoToTheirSlots) {
    run(M.SMENU_LoadInit);
    EXPECT_EQ(run(M.SMENU_IsEndLoad), 1);
    party(0, 3), party(2, 5), party(5, 9);
    st<s32>(c, at(M.SMENU_MemberTexIdTbl) + 4 * 2, 42);  // member 2's pictures are there already
    requests = {4, -1, 6};                                // member 0's read is refused once
    run(M.SMENU_LoadStart, {1});
    EXPECT_EQ(run(M.SMENU_IsEndLoad), 0);
    // The file queued and registered, member 0 refused, queued and
    // registered, members 1-4 passed (2's pictures are there), member 5
    // queued and registered in the frame the task ends.
    EXPECT_EQ(load(M.SMENU_IsEndLoad), 11);
    // A member's file is 490 plus the character: 3 gives 493, listed twice because of the refusal,
    // and 9 gives 499. Member 2's 495 does not appear.
    EXPECT_EQ(files_read(), (std::vector<u32>{674, 493, 493, 499}));
    for (const FakeCall& k : calls_to(addr_of::_DISC_RegistReadFile)) EXPECT_EQ((s32)k.a[2], -1);

    auto made = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(made.size(), 57u + 4u);
    for (u32 i = 0; i < 57; i++) {
        EXPECT_EQ((u32)made[i].a[0], FILE_ADDR + 0x100 * i);
        EXPECT_EQ(made[i].a[1], 1u);
        EXPECT_EQ(made[i].a[2], 0u);
        EXPECT_EQ((s32)made[i].a[3], -1);
        EXPECT_EQ(word(M.SMENU_TexIdTbl, i + 2), PIC_BASE + (s32)i + 2) << i;
    }
    EXPECT_EQ(word(M.SMENU_TexIdTbl, 1), -1);
    EXPECT_EQ((u32)made[58].a[0], FILE_ADDR + 0x100);  // a member's second entry
    // Member 2 is passed over although its second slot, 8, is still -1: an id in the first slot is
    // enough.
    for (auto [n, id] : std::vector<std::pair<u32, s32>>{{0, MEMBER_BASE0}, {6, MEMBER_BASE1 + 6},
                                                         {2, 42}, {8, -1},
                                                         {5, MEMBER_BASE0 + 5}, {11, MEMBER_BASE1 + 11},
                                                         {1, -1}, {7, -1}})
        EXPECT_EQ(word(M.SMENU_MemberTexIdTbl, n), id) << n;
    EXPECT_EQ(rd8(c, at(M.SMENU_MemberCharaTbl)), 3);
    EXPECT_EQ(rd8(c, at(M.SMENU_MemberCharaTbl) + 5), 9);
    // One lock, one unlock and one opened memory for each of the three files read; the refused
    // request adds none.
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_LockMemory.addr).size(), 3u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr).size(), 3u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 3u);
    EXPECT_EQ((s32)calls_to(addr_of::FIFO_GetHandle).at(0).a[0], 674 + 26000);

    // With the pictures there, a start does nothing.
    calls.clear();
    run(M.SMENU_LoadStart, {1});
    EXPECT_EQ(run(M.SMENU_IsEndLoad), 1);
    EXPECT_TRUE(calls.empty());
}

// Mode 0 leaves a read file in the cache, mode 1 also makes its textures. The switch counts for
// files still to come: member 0, passed in mode 0, is not gone back to and keeps -1, while member
// 1 gets its slots.
TEST_F(SubPicLoaderTest, ReadAheadOnlyCachesUntilAStartInFinalModeTakesOver) {
    party(0, 1), party(1, 2);
    run(M.SMENU_LoadStart, {0});
    frame(), frame();  // the picture file, cached only
    frame(), frame();  // member 0, cached only
    EXPECT_TRUE(calls_to(addr_of::B3D_SetImageTexture).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.FIFO_LockMemory.addr).empty());
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 2u);
    // The character is not noted for a file that is only cached, unlike in the sub-game menu
    // loader, which notes it before queueing.
    EXPECT_EQ(rd8(c, at(M.SMENU_MemberCharaTbl)), 0);
    u32 rec = rd32(c, at(M.SMENU_LoadTaskRec));
    run(M.SMENU_LoadStart, {1});  // running: only the mode changes
    EXPECT_EQ(rd32(c, at(M.SMENU_LoadTaskRec)), rec);
    load(M.SMENU_IsEndLoad);
    EXPECT_EQ(files_read(), (std::vector<u32>{674, 491, 492}));
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 2u);  // member 1 only
    EXPECT_EQ(word(M.SMENU_MemberTexIdTbl, 0), -1);
    EXPECT_EQ(word(M.SMENU_MemberTexIdTbl, 1), MEMBER_BASE0 + 1);
    EXPECT_EQ(rd8(c, at(M.SMENU_MemberCharaTbl) + 1), 2);

    // Nothing of the picture file was registered: the next start reads it all again.
    calls.clear();
    run(M.SMENU_LoadStart, {1});
    load(M.SMENU_IsEndLoad);
    // Member 1's file, 492, is not asked for, since its slots were filled after the takeover.
    EXPECT_EQ(files_read(), (std::vector<u32>{674, 491}));
    EXPECT_EQ(word(M.SMENU_TexIdTbl, 2), PIC_BASE + 2);
}

TEST_F(SubPicLoaderTest, AResetStopsTheLoaderAndCancelsItsPendingRead) {
    run(M.SMENU_LoadReset);  // no loader: nothing
    EXPECT_TRUE(calls.empty());
    requests = {0x87};
    polls = {0};
    run(M.SMENU_LoadStart, {1});
    frame(), frame();
    run(M.SMENU_LoadReset);
    EXPECT_EQ(run(M.SMENU_IsEndLoad), 1);
    ASSERT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    // The handle reaches the cancel call as a signed byte: 0x87 arrives as -121.
    EXPECT_EQ((s32)calls_to(addr_of::DISC_ReadCancel)[0].a[0], (s32)(s8)0x87);
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    // polls is used up, so a poll would now answer 1, and a task still alive would go on to make
    // textures.
    frame();  // the task is gone
    EXPECT_TRUE(calls_to(addr_of::B3D_SetImageTexture).empty());
}

TEST_F(SubPicLoaderTest, TheSubGameMenuLoaderKeepsTheCharacterItQueuesAndItsResetFreesAll) {
    run(M.SUBGAME_LoadReset);  // nothing loaded, no task: nothing freed
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    party(3, 7);
    requests = {4, -1};  // member 3's first queueing is refused
    run(M.SUBGAMEN_LoadStart);
    // Two frames for the menu file, one for each of the empty members 0 to 2, and in the sixth
    // member 3 is refused.
    frame(), frame(), frame(), frame(), frame(), frame();
    EXPECT_EQ(rd8(c, at(M.SUBGAMEN_MemberCharaTbl) + 3), 7);  // kept before the read was queued
    // The cell holds the task record's address, and the record's word at offset 4 holds the
    // address of the loader's work.
    EXPECT_EQ(W::state.get(c, rd32(c, rd32(c, at(M.SUBGAMEN_LoadTaskRec)) + 4)), 2);
    load(M.SUBGAMEN_IsEndLoad);
    EXPECT_EQ(files_read(), (std::vector<u32>{449, 497, 497}));
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 43u + 2u);
    EXPECT_EQ(word(M.SUBGAMEN_TexIdTbl, 44), PIC_BASE + 44);
    EXPECT_EQ(word(M.SUBGAMEN_MemberTexIdTbl, 9), MEMBER_BASE1 + 9);

    run(M.SUBGAME_LoadReset);
    auto freed = calls_to(addr_of::B3D_DelTexture);
    // 43 menu pictures in slot order, then member 3's two; empty slots cause no delete call.
    ASSERT_EQ(freed.size(), 45u);
    EXPECT_EQ((s32)freed[0].a[0], PIC_BASE + 2);
    EXPECT_EQ((s32)freed[43].a[0], MEMBER_BASE0 + 3);
    EXPECT_EQ((s32)freed[44].a[0], MEMBER_BASE1 + 9);
    for (u32 p = 0; p < 64; p++) EXPECT_EQ(word(M.SUBGAMEN_TexIdTbl, p), -1) << p;
    EXPECT_EQ(word(M.SUBGAMEN_MemberTexIdTbl, 3), -1);
    EXPECT_EQ(word(M.SUBGAMEN_MemberTexIdTbl, 9), -1);

    // No task record left: the game stops with the image's text.
    put_text(at(M.SUBGAMEN_RgstErrMsg), "no task for the sub-game menu pictures");
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0u); });
    try {
        run(M.SUBGAMEN_LoadStart);
        ADD_FAILURE() << "no stop";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.text, "no task for the sub-game menu pictures");
    }
}

TEST_F(SubPicLoaderTest, TheBattleEndPictureAndItsReset) {
    run(M.SNTEND_LoadStart);
    EXPECT_EQ(run(M.SNTEND_IsEndLoad), 0);
    run(M.SNTEND_LoadReset);  // no picture yet: the load goes on
    EXPECT_EQ(load(M.SNTEND_IsEndLoad), 2);
    EXPECT_EQ(files_read(), (std::vector<u32>{450}));
    EXPECT_EQ((u32)calls_to(addr_of::B3D_SetImageTexture).at(0).a[0], FILE_ADDR);
    EXPECT_EQ(word(M.SNTEND_TexIdTbl, 70), PIC_BASE + 70);
    run(M.SNTEND_LoadReset);
    EXPECT_EQ((s32)calls_to(addr_of::B3D_DelTexture).at(0).a[0], PIC_BASE + 70);
    EXPECT_EQ(word(M.SNTEND_TexIdTbl, 70), -1);
}

TEST_F(SubPicLoaderTest, AFileThatCannotBeReadStopsTheGameNamingIt) {
    struct Case {
        const char* name;
        const Off& start;
        u8 member;  // party member 0's character, 0xFF none
        std::vector<s32> requests, polls;
        u32 file;
        s32 value;
    };
    // The stop carries the file number and the failing answer, whether it came from queueing or
    // polling. In the third case the 1 lets file 674 finish first, so the -2 falls on member file
    // 490 + 4.
    const Case cases[] = {
        {"battle menu file refused", M.SMENU_LoadStart, 0xFF, {-2}, {}, 674, -2},
        {"battle menu file read error", M.SMENU_LoadStart, 0xFF, {}, {-1}, 674, -1},
        {"member file read error", M.SMENU_LoadStart, 4, {}, {1, -2}, 494, -2},
        {"member file refused", M.SUBGAMEN_LoadStart, 4, {3, -2}, {}, 494, -2},
        {"sub-game menu file read error", M.SUBGAMEN_LoadStart, 0xFF, {}, {-2}, 449, -2},
        {"battle-end file read error", M.SNTEND_LoadStart, 0xFF, {}, {-1}, 450, -1},
    };
    for (const Case& k : cases) {
        // The case before ended in a throw out of its task. Tasks and record cells start afresh so
        // that a start does not take that task for one still running.
        init_tasks();
        for (const Off* cell : {&M.SMENU_LoadTaskRec, &M.SUBGAMEN_LoadTaskRec, &M.SNTEND_LoadTaskRec})
            wr32(c, at(*cell), 0);
        party(0, k.member);
        requests = k.requests, polls = k.polls;
        run(k.start, {1});
        try {
            // Ten frames are ample: the longest case, a member file's failed read, stops in the
            // fourth.
            for (int n = 0; n < 10; n++) frame();
            ADD_FAILURE() << k.name << ": no stop";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.values, (std::vector<u32>{k.file, (u32)k.value})) << k.name;
        }
    }
}

}  // namespace
