/*
 * Drives the party face loader against faked disc, FIFO and texture calls and checks which
 * textures it keeps, drops and reads. A test sets the wanted party in the member records, calls
 * CHARFACE_LoadStart, then runs frames until CHARFACE_IsEndLoad answers nonzero. The queues
 * requests and polls script the disc's answers, so they must be filled before the frames that
 * consume them. Position i owns two texture table entries, i and 6 + i.
 */
#include <gtest/gtest.h>

#include <deque>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

// Starts with nothing loaded and no party: -1 marks an empty texture entry, and 0xFF an empty
// position in both the loader's table and the member records.
class CharFaceTest : public EventFixture {
protected:
    static constexpr u32 MERGE = 0x1A05000, FILE_ADDR = 0x1A08000;
    static constexpr s32 BASE_SLOT = 100, BLOCK = 5;
    // What the disc layer answers: the request of each queued read, and
    // each poll of a read (1 = in place once the list runs out).
    std::deque<s32> requests, polls;

    void SetUp() override {
        EventFixture::SetUp();
        b3d_fakes();
        init_tasks();
        st<s32>(c, at(E.CHARFACE_TexBase), BASE_SLOT);
        for (u32 n = 0; n < 12; n++) st<s32>(c, at(E.CHARFACE_TexTbl) + 4 * n, -1);
        for (u32 i = 0; i < 6; i++) wr8(c, at(E.CHARFACE_CharaTbl) + i, 0xFF), party(i, 0xFF);
        // An exhausted queue answers request 3, so a test that scripts nothing gets its read
        // accepted.
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) {
            s32 q = requests.empty() ? 3 : requests.front();
            if (!requests.empty()) requests.pop_front();
            ret(c, q);
        });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) {
            s32 r = polls.empty() ? 1 : polls.front();
            if (!polls.empty()) polls.pop_front();
            ret(c, r);
        });
        fake(addr_of::DISC_ReadCancel);
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, BLOCK); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, FILE_ADDR); });
        fake(addr_of::FIFO_OpenMemory);
        put_jal(at(E.WINCMN_GetMergeFileAdr_jal), MERGE);
        // Entry n of a merged file is put at base + 0x100 * n, so the two faces of a file come
        // from 0x1A08000 and 0x1A08100.
        fake(MERGE, [](EeCtx* c) { ret(c, arg(c, 0) + 0x100 * arg(c, 1)); });
    }
    void party(u32 i, u8 chara) { GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(i), chara); }
    s32 tex(u32 n) const { return ld<s32>(c, at(E.CHARFACE_TexTbl) + 4 * n); }
    // A party whose faces are loaded: character 10 + i in position i.
    void loaded_party() {
        // Party and loaded table are set alike, so a following LoadStart finds no difference.
        // Position 1, for example, holds character 11 with textures 101 and 107.
        for (u32 i = 0; i < 6; i++) {
            party(i, (u8)(10 + i));
            wr8(c, at(E.CHARFACE_CharaTbl) + i, (u8)(10 + i));
            for (u32 k : {i, 6 + i}) {
                st<s32>(c, at(E.CHARFACE_TexTbl) + 4 * k, BASE_SLOT + (s32)k);
                live.textures.insert(BASE_SLOT + (s32)k);
            }
        }
    }
    // Frames until the loader has ended; their number.
    int load() {
        // The limit of 50 keeps a loader that does not end from hanging the test; a result below
        // 50 means it ended.
        int frames = 0;
        while (run(E.CHARFACE_IsEndLoad) == 0 && frames < 50) frame(), frames++;
        return frames;
    }
};

TEST_F(CharFaceTest, AnUnchangedPartyReadsNothing) {
    EXPECT_EQ(run(E.CHARFACE_IsEndLoad), 1);
    loaded_party();
    run(E.CHARFACE_LoadStart);
    EXPECT_EQ(run(E.CHARFACE_IsEndLoad), 0);
    EXPECT_EQ(load(), 7);  // one frame a position, one to end
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    EXPECT_EQ(live.textures.size(), 12u);
    EXPECT_EQ(rd32(c, at(E.CHARFACE_TaskRec)), 0u);
}

TEST_F(CharFaceTest, AReplacedMemberIsReadIntoItsSlotsAndARemovedOneLosesItsFaces) {
    loaded_party();
    party(1, 9);
    party(4, 0xFF);
    run(E.CHARFACE_LoadStart);
    // No frame has run yet, so the start call itself must have freed both textures of positions 1
    // and 4, replaced and removed alike.
    for (s32 s : {1, 7, 4, 10}) EXPECT_FALSE(live.textures.count(BASE_SLOT + s)) << s;
    EXPECT_EQ(rd8(c, at(E.CHARFACE_CharaTbl) + 4), 0xFF);
    load();
    auto reads = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ((u32)reads[0].a[0], 499u);
    EXPECT_EQ((u32)reads[0].a[1], 4u);
    EXPECT_EQ((s32)reads[0].a[2], -1);
    auto made = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(made.size(), 2u);
    for (u32 k = 0; k < 2; k++) {
        EXPECT_EQ((u32)made[k].a[0], FILE_ADDR + 0x100 * k);
        EXPECT_EQ(made[k].a[1], 1u);
        EXPECT_EQ(made[k].a[2], 0u);
        EXPECT_EQ((s32)made[k].a[3], -1);
        // Faces 0 and 1 of position 1 go to slots 101 and 107, the ones its old textures held.
        EXPECT_EQ((s32)made[k].a[4], BASE_SLOT + 1 + 6 * (s32)k);
    }
    EXPECT_EQ(tex(1), BASE_SLOT + 1);
    EXPECT_EQ(tex(7), BASE_SLOT + 7);
    EXPECT_EQ(tex(4), -1);
    EXPECT_EQ(tex(10), -1);
    EXPECT_EQ(rd8(c, at(E.CHARFACE_CharaTbl) + 1), 9);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_LockMemory.addr).size(), 1u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr).size(), 1u);
    EXPECT_EQ((s32)calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], BLOCK);
}

TEST_F(CharFaceTest, ARestartCancelsOnlyAPendingRead) {
    party(0, 2);
    run(E.CHARFACE_LoadStart);
    run(E.CHARFACE_LoadStart);  // nothing queued yet
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadCancel).empty());
    requests = {6};
    // Zeros hold the read pending across the frames below; an empty queue would answer 1 and leave
    // nothing to cancel.
    polls = {0, 0, 0};
    frame();  // queues position 0
    frame();  // still pending
    run(E.CHARFACE_LoadStart);
    auto cancels = calls_to(addr_of::DISC_ReadCancel);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ((s32)cancels[0].a[0], 6);
    // The cancelled position is read again from the start.
    polls.clear();
    load();
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    EXPECT_EQ(tex(0), BASE_SLOT);
}

// A refused request (-1) is tried again, so two refusals and one acceptance count as 3 reads,
// while a pending read (0) is polled again without a new request. A -2 from either the request or
// the poll gives the position up after one read and leaves its entry at -1.
TEST_F(CharFaceTest, ReadsThatFailMoveOnAndBusyOnesWait) {
    struct Case {
        const char* name;
        std::deque<s32> requests, polls;
        size_t reads;   // queued reads in all
        s32 face;       // position 0's slot afterwards
    };
    for (const Case& k : {Case{"no free request, then one", {-1, -1, 2}, {}, 3, BASE_SLOT},
                          Case{"pending twice", {}, {0, 0}, 1, BASE_SLOT},
                          Case{"read error", {}, {-2}, 1, -1},
                          Case{"bad file", {-2}, {}, 1, -1}}) {
        calls.clear();
        for (u32 n = 0; n < 12; n++) st<s32>(c, at(E.CHARFACE_TexTbl) + 4 * n, -1);
        live.textures.clear();
        wr8(c, at(E.CHARFACE_CharaTbl), 0xFF);
        party(0, 1);
        requests = k.requests;
        polls = k.polls;
        run(E.CHARFACE_LoadStart);
        EXPECT_LT(load(), 50) << k.name;  // the loader ends
        EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), k.reads) << k.name;
        EXPECT_EQ(tex(0), k.face) << k.name;
    }
}

}  // namespace
