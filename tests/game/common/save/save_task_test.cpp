/*
 * Drives the save screen's task, and in places the load screen's, frame by frame against a
 * scripted card, and checks the steps passed, the messages shown, the calls made and the status. A
 * test first sets the slot records and the card's answers, then runs frames until the status
 * leaves 0 or a wanted step is reached. Status 1 means saved or loaded, 2 means left at the port
 * choice. The recorded lists grow during a test, so a test with several passes clears those it
 * compares as a whole.
 */
#include "card_screen_fixture.h"

namespace {

class SaveTaskTest : public CardScreenFixture {
protected:
    void SetUp() override {
        CardScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so this one has to
        // ask for it before going on.
        if (HasFatalFailure()) return;
        for (u32 n = 0; n < 16; n++) empty_slot(n);
        // These two values are expected again as the second and third arguments of
        // SL_WriteSaveFiles; the negative one shows that the sign survives.
        SL_SaveWork::place1.set(c, WORK, 2);
        SL_SaveWork::place2.set(c, WORK, -3);
        // A mark that tells an overwrite, which leaves this byte alone, from a new save, which
        // stores the chosen slot 2.
        wr8(c, at(SV.SL_NewSlotNo), 0xAA);
        for (u32 k = 0; k < 7; k++) GLB_SaveIdent.set(c, k, 0xFF);
    }
    // The records the last scan left for slot 2, the slot chosen: an empty
    // slot's directory record holds no slot number.
    void scanned_slot(bool occupied) {
        SL_SlotDirRecF::slot.set(c, slot_dir(2), occupied ? 9 : 0xFF);
        // Set for an empty slot too: the slot number and these six bytes make up the seven that
        // the tests expect of save_ident().
        for (u32 k = 0; k < 6; k++) wr8(c, slot_info(2) + SL_SlotInfoF::clock + k, (u8)(0x40 + k));
        SL_SlotInfoF::level.set(c, slot_info(2), occupied ? 1 : SL_SlotInfoF::NO_SAVE);
    }
    // The frame limit ends a run that hangs with the status still 0, so callers check status()
    // afterwards.
    void save(int max = 200) {
        for (int n = 0; n < max && status() == 0; n++) frame(SV.SL_SaveTask);
    }
};

TEST_F(SaveTaskTest, ANewSaveWrittenIntoAnEmptySlot) {
    scanned_slot(false);
    pad_on();
    // Written out instead of calling save(), to look at the step list in the very frame the status
    // changes: it ends in 32, 35 by then.
    for (int n = 0; n < 200 && status() == 0; n++) {
        frame(SV.SL_SaveTask);
        if (status() != 0) {
            EXPECT_EQ(steps.rbegin()[1], 32) << "the status comes with the final step only";
        }
    }
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(steps, (std::vector<s32>{2, 3, 4, 5, 6, 7, 28, 8, 13, 29, 16, 18, 28, 20, 29, 28, 21, 29, 28, 22,
                                       29, 31, 32, 35}));
    // Steps 28 and 29 come four times each above, one pair for each of these messages. Message 16
    // asks, 10 stands during the write and 11 reports success.
    EXPECT_EQ(shown, (std::vector<s32>{0, 16, 10, 11}));
    auto w = calls_to(at(SV.SL_WriteSaveFiles));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].a[0], 0u);
    EXPECT_EQ((s32)w[0].a[1], 2);
    EXPECT_EQ((s32)w[0].a[2], -3);
    EXPECT_EQ(rd8(c, at(SV.SL_NewSlotNo)), 2);
    // The identity comes from the records as the scan left them, before the
    // write: no slot number for a new save.
    EXPECT_EQ(save_ident(), (std::vector<u8>{0xFF, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45}));
    EXPECT_EQ(sounds(), (std::vector<u32>{253, 259}));
    EXPECT_EQ(count(at(SV.SL_MakeSaveImage)), 1u);
    EXPECT_EQ(calls_to(at(SV.SL_OpenSlotWindow)).at(0).a[0], 1u);
    // The second file's block is released and both blocks unlocked.
    auto unlocks = calls_to(dll_main_calls.FIFO_UnLockMemory.addr);
    ASSERT_EQ(unlocks.size(), 2u);
    EXPECT_EQ(unlocks[0].a[0], 8u);
    EXPECT_EQ(unlocks[1].a[0], 7u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 8u);
    EXPECT_EQ(calls_to(addr_of::DISC_GetFifoId).at(0).a[0], 0x648Au);
}

// For an occupied slot the question is 14 and the message during the write 13, in place of 16 and
// 10, and the write call gets 1 instead of 0.
TEST_F(SaveTaskTest, AnOverwriteKeepsTheNewSlotNumber) {
    scanned_slot(true);
    pad_on();
    save();
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(shown, (std::vector<s32>{0, 14, 13, 11}));
    EXPECT_EQ(calls_to(at(SV.SL_WriteSaveFiles)).at(0).a[0], 1u);
    EXPECT_EQ(rd8(c, at(SV.SL_NewSlotNo)), 0xAA);
    EXPECT_EQ(save_ident(), (std::vector<u8>{9, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45}));
}

TEST_F(SaveTaskTest, ANewSaveNeedsNinetyFourFreeUnits) {
    scanned_slot(false);
    // With messages 9 and 16 left unanswered the screen stays at whichever it reaches, so the loop
    // can stop there.
    card.keys[9] = card.keys[16] = -1;
    // 93 is one unit short and 94 just enough. 0xFFFFFFFF would be -1 in a signed comparison and
    // be refused, so the count has to be taken as unsigned.
    for (auto [free, want] : {std::pair<u32, s32>{93, 19}, {94, 20}, {0xFFFFFFFF, 20}}) {
        reset_work();
        pad_on();
        card.free = free;
        for (int n = 0; n < 60 && step() != 19 && step() != 20; n++) frame(SV.SL_SaveTask);
        EXPECT_EQ(step(), want) << free;
        EXPECT_EQ(shown.back(), want == 19 ? 9 : 16) << free;
    }
}

// No to the question goes back to the active slot list; a card changed or
// pulled under it closes the list and the card is examined from the start.
TEST_F(SaveTaskTest, AnswersAndCardChangesAtTheSaveQuestion) {
    scanned_slot(false);
    pad_on();
    // Key -1 leaves a question or the slot list waiting, 1 says no or cancels, and slot_key 0
    // picks the slot. Holding back one answer lets until() stop at a known step.
    card.keys[16] = -1;
    until(SV.SL_SaveTask, 20);
    card.keys[16] = 1;
    card.slot_key = -1;
    until(SV.SL_SaveTask, 18);
    EXPECT_EQ(count(at(SV.SL_ActiveSlotWindow)), 1u);
    EXPECT_EQ(count(at(SV.SL_CloseSlotWindow)), 0u);
    for (s32 lost : {-1, -2}) {
        card.keys[16] = -1;
        card.slot_key = 0;
        until(SV.SL_SaveTask, 20);
        card.connect = lost;
        frame(SV.SL_SaveTask);
        EXPECT_EQ(step(), 30);
        // Connected again after the one frame, so that the new examination finds a card.
        card.connect = 1;
        card.slot_key = -1;
        shown.clear();
        until(SV.SL_SaveTask, 8);
        EXPECT_EQ(shown, (std::vector<s32>{0})) << lost;
    }
    // One close for each pass of the loop; the No before it added none.
    EXPECT_EQ(count(at(SV.SL_CloseSlotWindow)), 2u);
    EXPECT_EQ(count(at(SV.SL_WriteSaveFiles)), 0u);
}

TEST_F(SaveTaskTest, AnUnformattedCardIsFormattedOnYesAndThenSavedTo) {
    scanned_slot(false);
    pad_on();
    card.format = 0;
    save();
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(shown, (std::vector<s32>{0, 6, 7, 16, 10, 11}));
    EXPECT_EQ(count(dll_main_calls.MC_Format.addr), 1u);
    // After formatting the card is read again with no window up.
    auto s = std::find(steps.begin(), steps.end(), 14);
    ASSERT_NE(s, steps.end());
    // The three steps follow one another directly, with no 28 or 29 for a window between them.
    EXPECT_EQ(std::vector<s32>(s, s + 3), (std::vector<s32>{14, 15, 16}));
}

// Both files are awaited: a request that said ready is released and then
// answers -1, which holds nothing back.
TEST_F(SaveTaskTest, BothFilesAreReadBeforeTheScreenOpens) {
    // The answers in order of asking: the first file is ready at once, the second at the third
    // asking. at() throws if either is asked a fourth time.
    std::vector<s32> first = {1, -1, -1}, second = {0, 0, 1};
    size_t a = 0, b = 0;
    fake(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, arg(c, 0) == 0x6489 ? 0 : 1); });
    fake(addr_of::DISC_ReadEndChk, [&](EeCtx* c) { ret(c, arg<s8>(c, 0) == 0 ? first.at(a++) : second.at(b++)); });
    frame(SV.SL_SaveTask);
    EXPECT_EQ(step(), 2) << "both files are asked for in the first frame";
    EXPECT_EQ(SL_SaveWork::readReq.get(c, WORK), 0);
    EXPECT_EQ(SL_SaveWork::readReq2.get(c, WORK), 1);
    for (int n = 0; n < 2; n++) frame(SV.SL_SaveTask);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(count(at(SV.SL_OpenBgPicture)), 0u);
    frame(SV.SL_SaveTask);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(count(at(SV.SL_MakeSaveImage)), 1u);
}

// Every way back of both screens returns to the port choice with the
// status still 0, the card window having shown these messages in turn.
TEST_F(SaveTaskTest, FailureRoadsOfBothScreensReturnToThePortChoice) {
    // Each script changes a fresh Card for one way back. A read or write result of -2 shows
    // message 1, as a missing card does; read results -1 and -3 show 4, an unusable or damaged
    // save 15, and a failed write 12.
    struct Row {
        const char* what;
        bool saving, occupied;
        std::function<void(Card&)> script;
        std::vector<s32> shown;
    } rows[] = {
        {"load, no card", false, true, [](Card& k) { k.type = 0; }, {0, 1}},
        {"load, unformatted card", false, true, [](Card& k) { k.format = 0; }, {0, 2}},
        {"load, no save on the card", false, true, [](Card& k) { k.saves = 0; }, {0, 2}},
        {"load, read failed", false, true, [](Card& k) { k.read = -1; }, {0, 3, 4}},
        {"load, read failed (-3)", false, true, [](Card& k) { k.read = -3; }, {0, 3, 4}},
        {"load, save unusable", false, true, [](Card& k) { k.read = -4; }, {0, 3, 15}},
        {"load, card pulled while reading", false, true, [](Card& k) { k.read = -2; }, {0, 3, 1}},
        {"load, damaged image", false, true, [](Card& k) { k.check = -1; }, {0, 3, 15}},
        {"load, slot list cancelled", false, true, [](Card& k) { k.slot_key = 1; }, {0}},
        {"save, no card", true, false, [](Card& k) { k.type = 0; }, {0, 1}},
        {"save, no to formatting", true, false, [](Card& k) { k.format = 0, k.keys[6] = 1; }, {0, 6}},
        {"save, formatting failed", true, false, [](Card& k) { k.format = 0, k.format_result = -1; }, {0, 6, 7, 8}},
        {"save, not enough space", true, false, [](Card& k) { k.free = 93; }, {0, 9}},
        {"save, write failed", true, false, [](Card& k) { k.write = -1; }, {0, 16, 10, 12}},
        {"save, overwrite failed", true, true, [](Card& k) { k.write = -1; }, {0, 14, 13, 12}},
        {"save, card pulled while writing", true, false, [](Card& k) { k.write = -2; }, {0, 16, 10, 1}},
        {"save, slot list cancelled", true, false, [](Card& k) { k.slot_key = 1; }, {0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        calls.clear(), shown.clear(), steps.clear();
        card = Card{};
        r.script(card);
        // Set anew for each row, so that the check after the run shows that the way back left the
        // save identity alone.
        for (u32 k = 0; k < 7; k++) GLB_SaveIdent.set(c, k, 0xFF);
        if (r.saving) scanned_slot(r.occupied);
        else save_in_slot(2, 4, {1, 2, 3, 4, 5, 6});
        reset_work();
        pad_on();
        until_ports(r.saving ? SV.SL_SaveTask : SV.SL_LoadTask, 2);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(save_ident(), std::vector<u8>(7, 0xFF));
        // The image is made once for a run of the save screen and not again on the return to the
        // port choice.
        if (r.saving) {
            EXPECT_EQ(count(at(SV.SL_MakeSaveImage)), 1u);
        }
    }
}

// Cancelling the port choice leaves the screen: status 2 from the final
// step, nothing saved or loaded.
TEST_F(SaveTaskTest, LeavingAtThePortChoice) {
    for (bool saving : {false, true}) {
        steps.clear();
        reset_work();
        pad_on();
        card.port = -1;
        const Off& task = saving ? SV.SL_SaveTask : SV.SL_LoadTask;
        for (int n = 0; n < 50 && status() == 0; n++) frame(task);
        EXPECT_EQ(status(), 2) << saving;
        // The save screen ends in step 35 here as after a save, but comes to it by 33 and 34
        // instead of 31 and 32.
        std::vector<s32> tail(steps.end() - 3, steps.end());
        EXPECT_EQ(tail, saving ? (std::vector<s32>{33, 34, 35}) : (std::vector<s32>{24, 25, 26}));
    }
    // The calls are not cleared between the two passes, so this sum covers both screens.
    EXPECT_EQ(count(at(SV.SL_WriteSaveFiles)) + count(dll_main_calls.MC_Read.addr), 0u);
}

// A save and a load through the two screens bring back the game data as
// it stood at the save.
TEST_F(SaveTaskTest, ASaveThenALoadRestoresTheGameData) {
    scanned_slot(false);
    put_text(slot_dir(2), "/SAVE09");
    std::vector<u8> before;
    for (u32 k = 0; k < COVERED_BYTES; k++) {
        // The pattern runs 3, 10, 17 and so on and repeats only after 256 bytes, so data restored
        // a few bytes off would show.
        wr8(c, COVERED + k, (u8)(k * 7 + 3));
        before.push_back((u8)(k * 7 + 3));
    }
    pad_on();
    save();
    ASSERT_EQ(status(), 1);
    // Game data, identity and image are all wiped, so what is compared at the end cannot be left
    // over from before the save.
    for (u32 k = 0; k < COVERED_BYTES; k++) wr8(c, COVERED + k, 0);
    for (u32 k = 0; k < 7; k++) GLB_SaveIdent.set(c, k, 0);
    for (u32 k = 0; k < IMAGE_BYTES; k++) wr8(c, IMAGE + k, 0);
    scanned_slot(true);  // the scan now finds the save
    reset_work();
    pad_on();
    for (int n = 0; n < 200 && status() == 0; n++) frame(SV.SL_LoadTask);
    ASSERT_EQ(status(), 1);
    std::vector<u8> after;
    for (u32 k = 0; k < COVERED_BYTES; k++) after.push_back(rd8(c, COVERED + k));
    EXPECT_EQ(after, before);
    EXPECT_EQ(save_ident(), (std::vector<u8>{9, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45}));
}

}  // namespace
