// The unit-swap load: the entering unit's list (parts, weapons by mount
// position, extra parts, then 16743), its queue rounds and its ending.
#include <algorithm>

#include "game/main/core/sys_task.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
constexpr u32 UNIT = 3, MEMBER = 3, CHARA = 2;
constexpr u16 NO = 0xFFFF, SWAP_FILE = 16743;

class SwapLoadTest : public PlaybackFixture {
protected:
    u32 v = GlbVrekRec::at(CHARA);
    std::map<u32, u32> kakuto;  // SES_KakutoFileLoadCheck's answers by item (0 unless set)

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) {
            auto it = kakuto.find(arg<u16>(c, 0));
            ret(c, it == kakuto.end() ? 0u : it->second);
        }, "SES_KakutoFileLoadCheck");
        fake(fn(S.SES_MakeUnitModel), {}, "SES_MakeUnitModel");
        wr8(c, at(S.SesKotaiUnitNo), UNIT);
        u32 hand = at(S.SesKotaiWeaponPosHand), always = at(S.SesKotaiWeaponPosAlways),
            kind = at(S.SesKotaiWeaponPosKind), never = at(S.SesKotaiWeaponPosNever);
        put_words(at(S.SesKotaiWeaponPosTbl), {hand, always, kind, kind, never, never});
        party(UNIT, MEMBER, CHARA);
        // Parts 0, 5, 4, 3 (items 1, 40, 130, 80), no parts 2 and 1, no
        // weapons, no extra parts.
        for (u32 p = 0; p < 10; p++) GlbVrekRec::parts.set(c, v, p, NO);
        GlbVrekRec::parts.set(c, v, 0, 1), GlbVrekRec::parts.set(c, v, 5, 40);
        GlbVrekRec::parts.set(c, v, 4, 130), GlbVrekRec::parts.set(c, v, 3, 80);
        GlbVrekRec::colours.set(c, v, 3, 5);
        for (u32 w = 0; w < 6; w++) weapon(w, NO, NO);
        for (u32 item : {1u, 40u, 130u, 80u, 222u, 175u}) row(S.SesPartsFileTbl, item, 1000 + item, 2000 + item);
        for (u32 r = 0; r < 450; r++) row(S.SesWeaponFileTbl, r, 3000 + r, 4000 + r);
        for (u32 r = 0; r < 8; r++) row(S.SesExtraPartsFileTbl, r, 5000 + r, 6000 + r);
        // The unit's slot arrays, which the load leaves alone.
        u32 rec = unit_rec();
        for (u32 e = 0; e < 16; e++) SesUnitRec::texSlot.set(c, rec, e, 70 + e), SesUnitRec::modelSlot.set(c, rec, e, 90 + e);
    }
    void row(const Off& table, u32 r, u32 model, u32 tex) {
        wr16(c, at(table) + 4 * r, (u16)model);
        wr16(c, at(table) + 4 * r + 2, (u16)tex);
    }
    void weapon(u32 w, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, w), pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, w), item);
    }
    u32 unit_rec() { return at(S.SesUnitTbl) + SesUnitRec::SIZE * UNIT; }
    s32 model_file(u32 e) { return SesUnitRec::modelFile.get(c, unit_rec(), e); }
    s32 tex_file(u32 e) { return SesUnitRec::texFile.get(c, unit_rec(), e); }
    u32 work() { return SYS_TaskRec::work.get(c, ld<u32>(c, at(S.SesKotaiLoadTask))); }
    void start(u8 mode = 0) { run(S.SES_KotaiDataLoadTaskStart, {mode}); }
    std::vector<u16> read_files() {
        std::vector<u16> f;
        for (const Read& r : reads) f.push_back(r.file);
        return f;
    }
    // Frames until the end flag is set (at most `most`).
    int frames_to_done(int most = 20) {
        for (int n = 1; n <= most; n++) {
            frame();
            if (SesLoadWork::done.get(c, work())) return n;
        }
        return -1;
    }
};

TEST_F(SwapLoadTest, TheFourPartsAndTheSwapFileMakeNineFilesModelFirst) {
    start();
    EXPECT_EQ(frames_to_done(), 3);  // build, poll, then the finish step sets the flag
    EXPECT_EQ(read_files(), (std::vector<u16>{1001, 2001, 1040, 2040, 1130, 2130, 1080, 2085, SWAP_FILE}));
    for (const Read& r : reads) {
        EXPECT_EQ(r.kind, 4u);
        EXPECT_EQ(r.dest, 0xFFFFFFFFu);
    }
    EXPECT_EQ(model_file(3), 1080);
    EXPECT_EQ(tex_file(3), 2085);
    for (u32 e = 4; e < 16; e++) EXPECT_EQ(model_file(e), -1) << e;
    EXPECT_EQ(SesUnitRec::node4.get(c, unit_rec()), 1);
    EXPECT_EQ(SesUnitRec::texSlot.get(c, unit_rec(), 5), 75);
    EXPECT_EQ(SesUnitRec::modelSlot.get(c, unit_rec(), 15), 105);
    EXPECT_EQ(SesLoadWork::files.get(c, work()), 9);
}

TEST_F(SwapLoadTest, EverySlotFilledMakesThirtyThreeFiles) {
    GlbVrekRec::parts.set(c, v, 2, 222), GlbVrekRec::parts.set(c, v, 1, 175);
    kakuto[500] = 1;
    weapon(0, 0, 500);  // the hand-held weapon, no colour
    weapon(1, 1, 413);
    weapon(2, 2, 414);
    weapon(3, 3, 434);  // row 22
    weapon(4, 3, 435);  // row 435 - 412 + 417 = 440
    weapon(5, 1, 415);
    for (u32 k = 8; k < 11; k++) GlbVrekRec::colours.set(c, v, k, (u8)(k - 7));  // 1, 2, 3
    for (u32 j = 0; j < 4; j++) GlbVrekRec::parts.set(c, v, 6 + j, (u16)(352 + j));
    GlbItemRec::index.set(c, GlbItemRec::at(352), 7);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(7), 8);  // kind 8: the second extra colour
    GlbVrekRec::colours.set(c, v, 6, 6), GlbVrekRec::colours.set(c, v, 7, 7);
    start();
    frame();
    ASSERT_EQ(reads.size(), 33u);
    EXPECT_EQ(read_files().back(), SWAP_FILE);
    const struct {
        u32 entry;
        s32 model, tex;
    } want[] = {{4, 1222, 2222}, {5, 1175, 2175},  {6, 3088, 4088},  {7, 3001, 4002}, {8, 3002, 4004},
                {9, 3022, 4025}, {10, 3440, 4443}, {11, 3003, 4004}, {12, 5001, 6008}, {13, 5002, 6008}};
    for (const auto& w : want) {
        EXPECT_EQ(model_file(w.entry), w.model) << w.entry;
        EXPECT_EQ(tex_file(w.entry), w.tex) << w.entry;
    }
    // Each pair in the list is model, then texture.
    auto f = read_files();
    auto at_ = std::find(f.begin(), f.end(), (u16)3440);
    ASSERT_NE(at_, f.end());
    EXPECT_EQ(*(at_ + 1), 4443);
}

TEST_F(SwapLoadTest, WeaponsNotTakenLeaveTheirEntriesEmpty) {
    GlbItemRec::index.set(c, GlbItemRec::at(600), 5);
    GlbEquipRec::category.set(c, GlbEquipRec::at(5), 31);
    GlbItemRec::index.set(c, GlbItemRec::at(601), 6);
    GlbEquipRec::category.set(c, GlbEquipRec::at(6), 34);
    weapon(0, 0, 500);  // the melee check answers 0
    weapon(1, 2, 600);
    weapon(2, 3, 601);
    weapon(3, 4, 413);
    weapon(4, 5, 413);
    weapon(5, 9, 413);
    start();
    frame();
    EXPECT_EQ(reads.size(), 9u);
    for (u32 e = 6; e < 12; e++) EXPECT_EQ(model_file(e), -1) << e;
}

TEST_F(SwapLoadTest, TheImagesPositionTableDecidesWhichWeaponsAreTaken) {
    put_words(at(S.SesKotaiWeaponPosTbl) + 4, {at(S.SesKotaiWeaponPosNever)});
    put_words(at(S.SesKotaiWeaponPosTbl) + 16, {at(S.SesKotaiWeaponPosAlways)});
    weapon(0, 1, 413);
    weapon(1, 4, 414);
    start();
    frame();
    EXPECT_EQ(model_file(6), -1);
    EXPECT_EQ(model_file(7), 3002);
}

// A position word that is no label of the table is a tail call into the
// function at that word: the step ends there, nothing listed or queued.
TEST_F(SwapLoadTest, APositionWordThatIsNoLabelEndsTheStepInItsFunction) {
    put_words(at(S.SesKotaiWeaponPosTbl) + 4, {fn(S.SES_MakeUnitModel)});
    weapon(0, 1, 413);
    start();
    frame();
    EXPECT_EQ(calls_to(fn(S.SES_MakeUnitModel)).size(), 1u);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(SesLoadWork::state.get(c, work()), 0);
    EXPECT_EQ(SesLoadWork::files.get(c, work()), 0);
}

TEST_F(SwapLoadTest, AWeaponRowPastTheTableReadsAsEmpty) {
    auto& rows = const_cast<SentoLayout&>(S).SesWeaponFileRows;
    u32 keep = rows.off;
    rows.off = 30;
    weapon(0, 3, 435);  // row 440 of 30
    weapon(1, 3, 434);  // row 22
    start();
    frame();
    rows.off = keep;
    EXPECT_EQ(model_file(6), -1);
    EXPECT_EQ(model_file(7), 3022);
    EXPECT_EQ(reads.size(), 11u);
}

TEST_F(SwapLoadTest, AnEmptyPartySlotListsOnlyTheSwapFile) {
    GlbBattleSlot.set(c, UNIT, 0xFF);
    start();
    EXPECT_EQ(frames_to_done(), 3);
    EXPECT_EQ(read_files(), (std::vector<u16>{SWAP_FILE}));
    for (u32 e = 0; e < 16; e++) EXPECT_EQ(model_file(e), -1) << e;
}

// A file row whose model is -1 lists nothing: a 0xFFFF in the list would be
// refused by the disc layer on every retry and the load would never end.
TEST_F(SwapLoadTest, APartRowWithoutAModelIsLeftAbsentAndTheLoadEnds) {
    row(S.SesPartsFileTbl, 130, 0xFFFF, 2130);  // part item 4 (entry 2)
    start();
    EXPECT_EQ(frames_to_done(), 3);
    EXPECT_EQ(read_files(), (std::vector<u16>{1001, 2001, 1040, 2040, 1080, 2085, SWAP_FILE}));
    EXPECT_EQ(model_file(2), -1);
    EXPECT_EQ(tex_file(2), -1);
}

TEST_F(SwapLoadTest, ABusyDiscQueuesTheListInRounds) {
    disc_busy = 3;  // the first three entries are refused once
    start();
    EXPECT_EQ(frames_to_done(), 5);  // build, poll (6 in), requeue 3, poll, finish
    EXPECT_EQ(reads.size(), 9u);
    EXPECT_EQ(read_files().back(), 1040);  // the refused ones come last
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 9);
    EXPECT_EQ(SesLoadWork::files.get(c, work()), 9);
}

TEST_F(SwapLoadTest, AFailedReadIsQueuedAgain) {
    disc_error.insert(1040);
    start();
    frame();
    frame();  // 1040 fails: back to the queue
    disc_error.clear();
    EXPECT_EQ(frames_to_done(), 3);  // requeue, poll, finish
    auto f = read_files();
    EXPECT_EQ(std::count(f.begin(), f.end(), (u16)1040), 2);
}

TEST_F(SwapLoadTest, ModeOneReadsKindTwoAndEndsTheFrameTheLastFileArrives) {
    start(1);
    EXPECT_EQ(frames_to_done(), 2);
    EXPECT_EQ(SesLoadWork::state.get(c, work()), 6);
    for (const Read& r : reads) EXPECT_EQ(r.kind, 2u);
}

TEST_F(SwapLoadTest, ModeTwoQueuesThePackedFilesAndBuildsTheUnit) {
    put_words(at(S.SesKotaiPackFileList), {(NO << 16) | 777u});
    fake(main_call(&DllMainCalls::DISC_RegistTenkai), [](EeCtx* c) { ret(c, 0); }, "DISC_RegistTenkai");
    fake(
        addr_of::DISC_ReadEndChk, [](EeCtx* c) { ret(c, 1); }, "DISC_ReadEndChk");
    start(2);
    EXPECT_EQ(frames_to_done(), 3);
    auto q = main_calls_to(&DllMainCalls::DISC_RegistTenkai);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].a[0], 777u);
    auto built = calls_to(fn(S.SES_MakeUnitModel));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].a[0], UNIT);
    EXPECT_TRUE(reads.empty());
}
}  // namespace
