#include "card_screen_fixture.h"

namespace {

class LoadTaskTest : public CardScreenFixture {
protected:
    void SetUp() override {
        CardScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 n = 0; n < 16; n++) empty_slot(n);
        save_in_slot(2, 5, {0x10, 0x20, 0x30, 0x04, 0x05, 0x06});
        card.files[2] = std::vector<u8>(COVERED_BYTES, 0x5A);
        for (u32 k = 0; k < 7; k++) GLB_SaveIdent.set(c, k, 0xEE);
    }
    void load(int max = 200) {
        for (int n = 0; n < max && status() == 0; n++) frame(SV.SL_LoadTask);
    }
};

TEST_F(LoadTaskTest, TheMainRoadReadsTheChosenSaveAndRestoresTheGameData) {
    for (int n = 0; n < 5; n++) frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 3) << "waits for the pad";
    EXPECT_EQ(count(at(SV.SL_OpenPortWindow)), 0u);
    pad_on();
    for (int n = 0; n < 200 && status() == 0; n++) {
        frame(SV.SL_LoadTask);
        if (status() != 0) {
            EXPECT_EQ(steps.rbegin()[1], 23) << "the status comes with the final step only";
        }
    }
    EXPECT_EQ(status(), 1);
    std::vector<s32> road(steps.begin() + 5, steps.end());
    EXPECT_EQ(road, (std::vector<s32>{4, 5, 6, 19, 7, 10, 20, 12, 13, 19, 15, 20, 19, 16, 20, 22, 23, 26}));
    EXPECT_EQ(shown, (std::vector<s32>{0, 3, 5}));
    EXPECT_EQ(text(at(SV.SL_LoadFilePath)), "/SAVE05/SAVE05");
    auto read = calls_to(dll_main_calls.MC_Read.addr);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read[0].a[0], at(SV.SL_LoadFilePath));
    EXPECT_EQ(read[0].a[1], IMAGE);
    EXPECT_EQ(read[0].a[2], IMAGE_BYTES);
    EXPECT_EQ(rd8(c, COVERED + 17), 0x5A);
    EXPECT_EQ(save_ident(), (std::vector<u8>{5, 0x10, 0x20, 0x30, 0x04, 0x05, 0x06}));
    EXPECT_EQ(sounds(), (std::vector<u32>{253, 259}));
    EXPECT_EQ(calls_to(at(SV.SL_OpenSlotWindow)).at(0).a[0], 0u);
    EXPECT_EQ(rd8(c, at(SV.SL_SlotCount)), 16);
    std::vector<u32> guides;
    for (const FakeCall& k : calls_to(INFOW_CHANGE)) guides.push_back((u32)k.a[0]);
    EXPECT_EQ(guides, (std::vector<u32>{86, (u32)-1, 87, (u32)-1}));
    EXPECT_EQ(count(dll_main_calls.FIFO_UnLockMemory.addr), 1u);
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 26) << "idles until ended";
}

// A damaged image (its sums fail) is refused: the game data and its save
// identity stay as they were, no load sound, and the player is told the
// save cannot be used before the port choice comes back.
TEST_F(LoadTaskTest, ADamagedImageIsRefusedWithTheGameDataUntouched) {
    pad_on();
    card.check = -1;
    for (u32 k = 0; k < COVERED_BYTES; k++) wr8(c, COVERED + k, 0x11);
    wr8(c, IMAGE + 3, 0x77);  // the check has left the unpacked data stale
    until_ports(SV.SL_LoadTask, 2);
    EXPECT_EQ(shown, (std::vector<s32>{0, 3, 15}));
    EXPECT_EQ(sounds(), (std::vector<u32>{253}));
    EXPECT_EQ(rd8(c, COVERED + 3), 0x11);
    EXPECT_EQ(save_ident(), std::vector<u8>(7, 0xEE));
}

TEST_F(LoadTaskTest, SlotsThatHoldNoUsableSave) {
    pad_on();
    card.slot_key = -1;
    until(SV.SL_LoadTask, 13);
    // An empty slot: refused, the list stays active.
    empty_slot(2);
    card.slot_key = 0;
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 13);
    EXPECT_EQ(sounds(), (std::vector<u32>{255}));
    EXPECT_EQ(count(at(SV.SL_WaitSlotWindow)), 0u);
    // A save that cannot be used: told so, then back to the same list.
    SL_SlotInfoF::level.set(c, slot_info(2), SL_SlotInfoF::DAMAGED);
    frame(SV.SL_LoadTask);
    card.slot_key = -1;
    until(SV.SL_LoadTask, 13);
    EXPECT_EQ(shown, (std::vector<s32>{0, 15}));
    EXPECT_EQ(count(at(SV.SL_ActiveSlotWindow)), 1u);
    EXPECT_EQ(count(at(SV.SL_CloseSlotWindow)), 0u);
    EXPECT_EQ(count(dll_main_calls.MC_Read.addr), 0u);
}

TEST_F(LoadTaskTest, ACardChangedUnderTheSlotListIsExaminedAgain) {
    pad_on();
    card.slot_key = -1;
    until(SV.SL_LoadTask, 13);
    card.connect = -1;
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 18);
    EXPECT_EQ(count(at(SV.SL_CloseSlotWindow)), 1u);
    card.connect = 1;
    frame(SV.SL_LoadTask);
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(shown, (std::vector<s32>{0, 0}));
}

TEST_F(LoadTaskTest, ACardInsertedUnderTheNoCardMessageIsExaminedWithoutAKey) {
    pad_on();
    card.type = 0;
    card.keys[1] = -1;
    until(SV.SL_LoadTask, 8);
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 8);
    card.type = 2;
    frame(SV.SL_LoadTask);
    until(SV.SL_LoadTask, 7);
    EXPECT_EQ(shown, (std::vector<s32>{0, 1, 0}));
    EXPECT_EQ(count(at(SV.SL_OpenPortWindow)), 1u);
}

// The picture file: all requests busy is a retry; a bad file or a failed
// read stops the game naming the file rather than hanging the screen.
TEST_F(LoadTaskTest, ThePictureFileRetriesWhenBusyAndStopsWhenItCannotBeRead) {
    card.regist = -1;
    frame(SV.SL_LoadTask);
    frame(SV.SL_LoadTask);
    EXPECT_EQ(step(), 0);
    // The stop names the file and the answer.
    auto stop = [&] {
        try {
            frame(SV.SL_LoadTask);
        } catch (const GameStop& s) {
            return s.values;
        }
        return std::vector<u32>{};
    };
    card.regist = -2;
    EXPECT_EQ(stop(), (std::vector<u32>{0x6489, (u32)-2}));
    for (s32 bad : {-1, -2}) {
        card.regist = 3;
        SL_LoadWork::step.set(c, WORK, 0);
        frame(SV.SL_LoadTask);
        EXPECT_EQ(SL_LoadWork::readReq.get(c, WORK), 3);
        card.read_end = 0;
        frame(SV.SL_LoadTask);
        EXPECT_EQ(step(), 1);
        card.read_end = bad;
        EXPECT_EQ(stop(), (std::vector<u32>{0x6489, (u32)bad}));
    }
}

}  // namespace
