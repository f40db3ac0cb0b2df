// The save and load as a player drives them, with the program's own wiring:
// with a party, money and an event variable set on a map, the save point's
// calls (the confirmation, then the save screen) take their choices from
// the pad through the game's pad read, the save image is built in the
// block memory and written through the game's card layer into the card
// folder on the host; then the program ends and starts again on a fresh
// guest memory with the card folder kept, the load screen is run as the
// title runs it, and the global game data is compared field by field with
// what it held when it was saved.
//
// The save code runs from the images the program's own overlay loader
// recognises and links: the save point's from the synthetic field-map
// image, the load screen's from the synthetic title image, each with its
// own rows and data. Every call goes through the default call tables
// (dll_main_calls, main_calls) and the images' call words to the real
// callees, the card screens' tasks and windows, the window toolkit, the
// information window and the packing among them, and the drawing engine's
// textures and cameras of the card screens, on the engine started through
// its own start on the boot disc's executable data. The run checks that no
// fake of the fixture is reached.
#include "support/game/common/save/save_run_fixture.h"

#include <filesystem>

#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"
// (after the fixture: gtest before the game library's names)
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/main/lib/sn_dll.h"
#include "game/own_addresses.h"

namespace {
using namespace save_run;

class SaveLoadRun : public SaveRunFixture {};

TEST_F(SaveLoadRun, ASaveAtASavePointLoadsBackAfterARestart) {
    game_on_a_map();
    std::vector<u32> saved = save_at_save_point();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(std::filesystem::exists(card_dir + save_dir(0) + save_dir(0)));
    // The icon as the disc gives it.
    EXPECT_EQ(read_file(card_dir + save_dir(0) + "/qorvel.ico"), icon());

    restart();
    load_from_title();
    ASSERT_FALSE(HasFailure());
    expect_kept(saved);
    EXPECT_EQ(GlbMoney.get(c), 123456);
    EXPECT_EQ(GlbMapNo.get(c), 2);
    EXPECT_EQ(GlbMapPos.get(c, 0), 12.5f);
    EXPECT_EQ(GlbMapPos.get(c, 2), -40.25f);
    EXPECT_EQ(GlbMapDir.get(c, 1), 1.5f);
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHensu, SAVED_VAR), 0x5A5A1234u);
    EXPECT_EQ(glb_fx_read_member(c, 0).chara, 0);
    EXPECT_EQ(glb_fx_read_member(c, 1).chara, 3);
    EXPECT_EQ(glb_fx_read_member(c, 0).hp, 410);
    // The save's identity, as the loaded slot's records give it, and the
    // slot's summary as the header carries it.
    u32 info = at(T.SL_SlotInfo);
    std::vector<u8> ident = {SL_SlotDirRecF::slot.get(c, at(T.SL_SlotDirRec))};
    for (u32 k = 0; k < 6; k++) ident.push_back(rd8(c, info + SL_SlotInfoF::clock + k));
    EXPECT_EQ(ident[0], 0);
    EXPECT_EQ(save_ident(), ident);
    EXPECT_EQ(SL_SlotInfoF::level.get(c, info), 7);
    EXPECT_EQ(text(info + SL_SlotInfoF::pilot), "Rin");
    EXPECT_EQ(SL_SlotInfoF::place1.get(c, info), 3);
    EXPECT_EQ(SL_SlotInfoF::place2.get(c, info), 1);
    // What the restore sets whatever the image held.
    EXPECT_EQ(rd8(c, 0x1FFFD22), 1);
    // The mode the game resumes in is the map's it was saved on.
    EXPECT_EQ(GAME_ModeNow.get(c), MAP_MODE);
    EXPECT_EQ(GAME_ModeNext.get(c), MAP_MODE);
    EXPECT_EQ((s16)GlbMapEntryNo.get(c), -1);
}

// The title image let go and read again at another place while the
// field-map image stays, as after a game over: while it is gone, a call
// through the field image's import of its information window stops naming
// the import (never the old place); read again, the imports are bound to
// the new place, and a load through the field image's own save code, whose
// screens call the title's toolkit, windows and packing, brings the save
// back.
TEST_F(SaveLoadRun, TheTitleReadAgainElsewhereKeepsTheFieldImagesImportsBound) {
    game_on_a_map();
    std::vector<u32> saved = save_at_save_point();
    ASSERT_FALSE(HasFailure());
    const u32 old_title = title_base;
    ASSERT_EQ(call<s32>(c, 0, snDllUnload, title_base), SN_OK);
    const u32 word = at(F.SL_INFOW_Open_jal);
    EXPECT_EQ(jal_target(c, word), addr_of::snUnboundImport);
    {
        StderrCapture cap;
        EXPECT_THROW(call(c, 0, jal_target(c, word)), GameStop);
        const std::string log = cap.text();
        EXPECT_NE(log.find("a call through an import whose module is not loaded: fmap's link record "),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("(INFOW_Open of title)"), std::string::npos) << log;
    }

    title_base = old_title + 0x40000;
    load_title();
    ASSERT_FALSE(HasFatalFailure());
    const u32 to = jal_target(c, word);
    ASSERT_NE(rt_dll_at(title_base), nullptr);
    EXPECT_TRUE(to >= title_base && to < rt_dll_at(title_base)->end) << std::hex << to;
    ASSERT_NE(rt_find(to), nullptr);
    EXPECT_STREQ(rt_find(to)->name, "INFOW_Open");
    GlbMoney.set(c, 0);
    load_from_title(0, &F);
    ASSERT_FALSE(HasFailure());
    expect_kept(saved);
    EXPECT_EQ(GlbMoney.get(c), 123456);
}

TEST_F(SaveLoadRun, ADamagedSaveOnTheCardIsRefusedAndTheGameDataKept) {
    game_on_a_map();
    save_at_save_point();
    ASSERT_FALSE(HasFailure());
    std::string data = card_dir + save_dir(0) + save_dir(0);
    std::string whole = read_file(data);
    ASSERT_EQ(whole.size(), 0xF200u);
    std::string header = card_dir + save_dir(0) + "/summary.bin";
    struct Case {
        const char* what;
        std::string file, bytes;  // no bytes: the file is gone
        s32 told_at;
    } cases[] = {
        {"one byte changed", data, [&] { std::string b = whole; b[0x1234] ^= 0x10; return b; }(), 17},
        {"all zero", data, std::string(0xF200, '\0'), 17},
        {"no header", header, "", 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.bytes.empty()) std::filesystem::remove(k.file);
        else write_file(k.file, k.bytes);
        restart();
        load_refused(k.told_at);
        EXPECT_EQ(GlbMoney.get(c), 0);
        EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHensu, SAVED_VAR), 0u);
    }
}

TEST_F(SaveLoadRun, TheSaveScreenAfterALoadOpensOnTheLoadedSave) {
    // Two saves, the second in slot 1 and the newer on the card.
    game_on_a_map();
    save_at_save_point(0);
    GlbMoney.set(c, 5);
    save_at_save_point(1);
    ASSERT_FALSE(HasFailure());
    // (The card lists a folder with its host time: slot 1's a day later.)
    ASSERT_TRUE(shift_modified_time(card_dir + save_dir(1), 24 * 3600));

    restart();
    load_from_title(0);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(GlbMoney.get(c), 123456);
    // Saving again: the slot list opens on the game's own save, not on
    // the newest.
    run(F.SL_StartGameDataSave, {3u, 1u});
    run(F.SL_GameDataSavePadOn);
    ASSERT_TRUE(wait_step(F.SL_SaveTaskRec, 6, "no port choice"));
    press(CROSS);
    ASSERT_TRUE(wait_step(F.SL_SaveTaskRec, 18, "no slot list"));
    EXPECT_EQ(run(F.SL_GetNewestSlot), 1);
    EXPECT_EQ(slot_under_cursor(F), 0u);
}

TEST_F(SaveLoadRun, ASaveInALowerSlotOfTheListLoadsBack) {
    // Slot 12 lies below the list's first five rows: the list scrolls.
    game_on_a_map();
    GlbPlayHour.set(c, 12), GlbPlayMin.set(c, 34), GlbPlaySec.set(c, 56);
    std::vector<u32> saved = save_at_save_point(12);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(std::filesystem::exists(card_dir + save_dir(12) + save_dir(12)));
    // The icon's title names the slot (counted from 1) and the play time.
    std::string sys = read_file(card_dir + save_dir(12) + "/icon.sys");
    ASSERT_EQ(sys.size(), 964u);
    EXPECT_EQ(std::string(sys.c_str() + 192), "QORVEL SAVE   No.13 12:34");
    restart();
    load_from_title(12);
    ASSERT_FALSE(HasFailure());
    expect_kept(saved);
    u32 info = at(T.SL_SlotInfo) + SL_SlotInfoF::SIZE * 12;
    EXPECT_EQ(SL_SlotInfoF::hours.get(c, info), 12);
    EXPECT_EQ(SL_SlotInfoF::minutes.get(c, info), 34);
    EXPECT_EQ(SL_SlotInfoF::seconds.get(c, info), 56);
    EXPECT_EQ(GLB_SaveIdent.get(c, 0), 12);
}

TEST_F(SaveLoadRun, ASaveOverADamagedOneLoadsBack) {
    // Slot 0's folder holds no save of this game: half a save's files. (No
    // file of another name: the card scan lists six entries of a folder,
    // "." and ".." among them, in the host's order, so a fifth file would
    // take the place of one of the save's on some hosts.)
    std::string folder = card_dir + save_dir(0);
    std::filesystem::create_directories(folder);
    write_file(folder + "/icon.sys", std::string(964, 'i'));
    restart();
    game_on_a_map();
    std::vector<u32> saved = save_at_save_point(0);
    ASSERT_FALSE(HasFailure());
    restart();
    load_from_title(0);
    ASSERT_FALSE(HasFailure());
    expect_kept(saved);
}

TEST_F(SaveLoadRun, SavesInTwoSlotsStayApartThroughAnOverwrite) {
    game_on_a_map();
    save_at_save_point(0);
    GlbMoney.set(c, 200);
    std::vector<u32> in_slot1 = save_at_save_point(1);
    GlbMoney.set(c, 300);
    std::vector<u32> in_slot0 = save_at_save_point(0);
    ASSERT_FALSE(HasFailure());
    for (auto [slot, saved] : {std::pair{0u, in_slot0}, std::pair{1u, in_slot1}}) {
        SCOPED_TRACE(slot);
        restart();
        load_from_title(slot);
        ASSERT_FALSE(HasFailure());
        expect_kept(saved);
    }
    EXPECT_EQ(GlbMoney.get(c), 200);
}

TEST_F(SaveLoadRun, ASaveOverAnOldOneLoadsTheNewOne) {
    game_on_a_map();
    save_at_save_point();
    ASSERT_FALSE(HasFailure());
    restart();
    load_from_title();
    ASSERT_FALSE(HasFailure());
    // Played on: more money, another variable value, then saved over the
    // old save.
    GlbMoney.set(c, 777);
    call(c, 0, dll_main_calls.EvtSetHensu, SAVED_VAR, 99u);
    std::vector<u32> saved = save_at_save_point();
    ASSERT_FALSE(HasFailure());
    restart();
    load_from_title();
    ASSERT_FALSE(HasFailure());
    expect_kept(saved);
    EXPECT_EQ(GlbMoney.get(c), 777);
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHensu, SAVED_VAR), 99u);
}

}  // namespace
