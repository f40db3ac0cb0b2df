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
// Every call goes through the default call tables (dll_main_calls,
// main_calls) to the real callees, the card screens' tasks and windows,
// the window toolkit and the information window among them. The run checks
// that no fake of the benches is reached but those of NOT_CROSSED.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>

#include "game/common/info_window/info_window.h"
#include "game/common/window_kit/win_common.h"
#include "support/disc_bench.h"
#include "support/glb_fixture.h"
#include "support/iso_image.h"
#include "support/save_bench.h"
#include "support/tools.h"
#include "support/win_bench.h"
#include "tests/game/common/save/card_bench.h"
// (after the benches: gtest before the game library's names)
#include "game/common/save/save_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/evt.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/mc_card.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/cri_adx.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/memcard.h"
#include "runtime/iop/pad.h"

namespace {

// Stand-ins for functions no part of the program describes (name, why):
// none is needed on this path.

// Seams this run does not cross yet, though each function has a body: the
// pictures' textures, and the cameras and sub rasters of the drawing
// engine, which this bench does not start (a made camera is a non-zero
// word at its record).
constexpr const char* NOT_CROSSED[] = {"B3D_SetImageTexture", "B3D_DelTexture", "B3D_CreateCamera", "B3D_DelCamera",
                                       "B3D_MakeSubRaster"};

// The disc's files the card screens read: the packed picture file of the
// backdrop (three pictures) and the save's icon.
constexpr u32 PICTURE_FILE = 0x6489, ICON_FILE = 0x648A, ICON_BYTES = 0x6A96;

// The image that carries the window toolkit and the information window,
// which the field-map image's save code reaches through its call words (no
// image knows their offsets: the toolkit's are the window bench's, the
// information window's numbered here).
InfoWinRows infow_offsets() {
    InfoWinRows o;
    size_t data = row_index(o, o.INFOW_TaskHandle);
    o = number_rows(o, 0, data, 0x20000, 0x100);
    return number_rows(o, data, sizeof(InfoWinRows) / sizeof(Off) - data, 0x30000, 0x800);
}
// (Filled when the image is loaded: the bench's offsets are made at start-up
// in another file.)
WinLayout run_win{};
InfoWinLayout run_infow{};
constexpr u32 WIN_IMAGE = 0x600000, WIN_IMAGE_SIZE = 0x80000;
// Where the toolkit's call word to the drawing engine's sub-raster maker
// goes (see NOT_CROSSED).
constexpr u32 SUB_RASTER = 0x1E0FF0;

// Pad buttons as the game's pad words name them.
constexpr u16 CIRCLE = 0x0020, CROSS = 0x0040;

class SaveLoadRun : public CardBench {
protected:
    // The block memory the run gives the game (below the heap, above the
    // field-map image).
    static constexpr u32 FIFO_BASE = 0x980000, FIFO_SIZE = 0x600000;
    // The 2-D prim and camera pools of the drawing layer, as its start
    // carves them.
    static constexpr u32 PRIM_POOL = 0x1810000, PRIM_COUNT = 1833, CAMERA_POOL = 0x1808000;
    // The event-variable definitions (each variable a whole word of the
    // game data's event words).
    static constexpr u32 VAR_DEFS_AT = 0x1A01000;
    // The event variable the run sets before saving.
    static constexpr u32 SAVED_VAR = 40;

    void SetUp() override {
        CardBench::SetUp();
        if (HasFatalFailure()) return;
        if (!have_iso_tools()) GTEST_SKIP() << "xorriso is missing";
        start_program();
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        cri_adx_set_sink(nullptr, nullptr);
        cri_adx_reset();
        kernel_reset();
        main_calls = main_call_defaults;
        CardBench::TearDown();
    }

    // What the boot leaves that the path relies on: the default call
    // tables, the block memory, the task list, the card layer on the
    // card folder, the event variables in the game data, the 2-D prims.
    void start_program() {
        dll_main_calls = dll_main_call_defaults;
        calls.clear();
        card_dir = dir / "card";
        mkdir(card_dir.c_str(), 0755);
        setenv("QORVEL_MEMCARD", card_dir.c_str(), 1);
        mc_reset();
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
        call(c, 0, FIFO_Init, FIFO_BASE, FIFO_SIZE);
        init_tasks();
        DiscBench::layer_reset(c);
        call(c, 0, main_calls.sceSifInitRpc, 0u);
        call(c, 0, main_calls.scePadInit, 0u);
        call(c, 0, main_calls.scePadPortOpen, 0u, 0u, SYS_PadDmaBuf);
        call(c, 0, MC_Init);
        if (iso.empty()) make_disc();
        ASSERT_TRUE(DiscBench::layer_start(c, iso));
        B3D_PrimPool.set(c, PRIM_POOL);
        B3D_PrimCount.set(c, (s32)PRIM_COUNT);
        B3D_CameraPool.set(c, CAMERA_POOL);
        B3D_CameraCount.set(c, 32);
        for (u32 n = 0; n < 256; n++) {
            u32 def = VAR_DEFS_AT + 6 * n;
            wr16(c, def, (u16)(31 | (1u << 13)));  // 32 bits, unsigned
            for (u32 i = 0; i < 4; i++) wr8(c, def + 2 + i, (u8)(n >> (8 * i)));
        }
        call(c, 0, main_calls.EvtInit, VAR_DEFS_AT, GlbEventWords.addr);
        SYS_VsyncFrameLen.set(c, 1);
        not_crossed();
        load_windows();
    }

    // The window image, linked: the save code's call words reach its
    // functions, its own call words the main executable's.
    void load_windows() {
        run_win = WinLayout{{"sub", nullptr}, WinBench::OFFS};
        run_infow = InfoWinLayout{{"sub", nullptr}, WinBench::OFFS, infow_offsets()};
        std::vector<FuncTabEntry> t = dll_layout_entries(win_funcs<run_win>);
        for (const FuncTabEntry& e : dll_layout_entries(info_window_funcs<run_infow>))
            if (std::none_of(t.begin(), t.end(), [&](const FuncTabEntry& f) { return f.addr == e.addr; }))
                t.push_back(e);
        FakeModule& m = fake_module("sub", WIN_IMAGE_SIZE, t);
        run_win.base = &m.base;
        run_infow.base = &m.base;
        load_module(m, WIN_IMAGE);
        auto win = [](const Off& r) { return WIN_IMAGE + r.off; };
        const WinRows& o = WinBench::OFFS;
        put_jal(win(o.make_sub_raster_jal), SUB_RASTER);
        fake(SUB_RASTER, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); }, "B3D_MakeSubRaster");
        not_crossed_at.push_back(SUB_RASTER);
        put_jal(win(o.start_sound_jal), save_ext::SNDDRV_StartSound);
        put_jal(at(SV.SL_INFOW_Open_jal), win(run_infow.INFOW_Open));
        put_jal(at(SV.SL_INFOW_ChangeMessage_jal), win(run_infow.INFOW_ChangeMessage));
        put_jal(at(SV.SL_INFOW_Close_jal), win(run_infow.INFOW_Close));
        put_jal(at(SV.SL_INFOW_IsEnd_jal), win(run_infow.INFOW_IsEnd));
        put_jal(at(SV.SL_Port_WIN_NormalDrawInit_jal), win(o.normal_init));
        put_jal(at(SV.SL_Port_WIN_NormalDraw_jal), win(o.normal_draw));
        put_jal(at(SV.MCW_WIN_NormalDrawInit_jal), win(o.normal_init));
        put_jal(at(SV.MCW_WIN_NormalDraw_jal), win(o.normal_draw));
        put_jal(at(SV.SL_Slot_WIN_NormalDrawInit_jal), win(o.normal_init));
        put_jal(at(SV.SL_Slot_WIN_NormalDraw_jal), win(o.normal_draw));
        put_jal(at(SV.SL_Slot_WIN_NormalDispON_OFF_jal), win(o.normal_disp));
        put_jal(at(SV.SL_Slot_WIN_NormalDrawEnd_jal), win(o.normal_end));
        put_jal(at(SV.SL_CE_CmpData_jal), at(SV.CE_CmpData));
        put_jal(at(SV.SL_CE_ExtData_jal), at(SV.CE_ExtData));
        put_words(at(SV.CE_ConvTable),
                  {at(SV.CE_ConvUnsigned), at(SV.CE_ConvSigned), at(SV.CE_ConvMinus1), at(SV.CE_ConvMinus2)});
        // The card window's messages: type byte, then the text.
        const u8 types[19] = {0, 1, 1, 4, 1, 1, 2, 0, 1, 1, 4, 1, 1, 4, 2, 1, 2, 1, 1};
        for (u32 k = 0; k < 19; k++) {
            wr8(c, at(SV.MCW_MsgTable) + 257 * k, types[k]);
            put_text(at(SV.MCW_MsgTable) + 257 * k + 1, "message " + std::to_string(k));
        }
        wr16(c, at(SV.BIT_KeyStart), SaveBench::KEY_START);
        wr16(c, at(SV.BIT_KeyStep), SaveBench::KEY_STEP);
    }

    // The seams of NOT_CROSSED.
    void not_crossed() {
        fake(save_ext::B3D_SetImageTexture, {}, NOT_CROSSED[0]);
        fake(save_ext::B3D_DelTexture, {}, NOT_CROSSED[1]);
        main_calls.B3D_CreateCamera = +[](EeCtx* c) {
            st<u32>(c, B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * arg(c, 0), 1);
            ret(c, arg(c, 0));
        };
        main_calls.B3D_DelCamera = +[](EeCtx* c) {
            st<u32>(c, B3D_CameraPool.get(c) + B3D_CAMERA_SIZE * arg(c, 0), 0);
        };
        not_crossed_at = {save_ext::B3D_SetImageTexture, save_ext::B3D_DelTexture};
    }
    std::vector<u32> not_crossed_at;
    // The fakes reached but those of NOT_CROSSED.
    std::vector<u32> fakes_reached() const {
        std::vector<u32> out;
        for (const FakeCall& k : calls)
            if (std::find(not_crossed_at.begin(), not_crossed_at.end(), k.addr) == not_crossed_at.end())
                out.push_back(k.addr);
        return out;
    }

    // One frame: the pad read of port 0 with `buttons` (the game's pad
    // word) held, then the task list. The host's button word carries the
    // pad record's two bytes in their order: the game's word byte-swapped.
    void frame(u16 buttons = 0) {
        pad_buttons[0] = (u16)(buttons >> 8 | buttons << 8);
        pad_vblank(c);
        DiscBench::layer_frame(c);
        call(c, 0, SYS_PadRead, 0u);
        call(c, 0, SYS_TaskExec);
    }

    // The disc: its archive holds the two files at their numbers, the
    // others empty.
    void make_disc() {
        std::vector<std::string> files(ICON_FILE + 1);
        std::string pictures(0x100, '\0');
        for (u32 i = 0; i < 3; i++)
            for (u32 k = 0; k < 4; k++) pictures[12 + 4 * i + k] = (char)((0x40 + 0x40 * i) >> (8 * k));
        files[PICTURE_FILE] = pictures;
        files[ICON_FILE] = icon();
        std::string log;
        ASSERT_TRUE(disc_image(dir, files, {}, &iso, &log)) << log;
    }
    static std::string icon() {
        std::string s(ICON_BYTES, '\0');
        for (u32 k = 0; k < ICON_BYTES; k++) s[k] = (char)(k * 13 + 7);
        return s;
    }

    TempDir dir;
    std::string card_dir, iso;

    // The fields of the game data the image's descriptor table keeps, as
    // {address, 32-bit words}: the money, the party's member records and
    // battle slots, the map, its position and direction, the event words.
    struct Kept {
        const char* what;
        u32 at, words;
    };
    static constexpr Kept KEPT[] = {
        {"money", GlbMoney.addr, 1},
        {"party members", GlbPartyMemberRec::at(0), 6 * 12 / 4},
        {"battle slots", GlbBattleSlot.addr & ~3u, 2},
        {"map number", GlbMapNo.addr & ~3u, 1},
        {"map position and direction", GlbMapPos.addr, 6},
        {"event words", GlbEventWords.addr, GLB_EVENT_WORDS},
    };
    void put_desc_table() {
        u32 t = at(SV.SL_SaveDescTable);
        for (const Kept& k : KEPT) {
            wr32(c, t, k.at - GLB_DATA), wr32(c, t + 4, ce_plain(32, k.words)), t += 8;
        }
        // The mode the game was in, which a load resumes.
        wr32(c, t, GAME_ModeNow.addr - GLB_DATA), wr32(c, t + 4, ce_plain(8, 1, 0, 1)), t += 8;
        wr32(c, t, TABLE_END);
    }
    std::vector<u32> kept_words() const {
        std::vector<u32> out;
        for (const Kept& k : KEPT)
            for (u32 i = 0; i < k.words; i++) out.push_back(rd32(c, k.at + 4 * i));
        return out;
    }

    // Frames until `done` holds (at most `max`), no button held.
    template <class F>
    bool until(F done, int max = 300) {
        for (int n = 0; n < max; n++) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // A button pressed for one frame, then let go for one.
    void press(u16 b) {
        frame(b);
        frame();
    }
    // The step of the card screen whose task record the cell holds.
    s32 screen_step(const Off& cell) {
        return SL_LoadWork::step.get(c, SYS_TaskRec::work.get(c, rd32(c, at(cell))));
    }
    // Frames until the screen is at step n, then a few more for its window
    // to open.
    bool wait_step(const Off& cell, s32 n, const char* what) {
        bool got = until([&] { return screen_step(cell) == n; });
        EXPECT_TRUE(got) << what << ", step " << screen_step(cell);
        until([] { return false; }, 20);
        return got;
    }

    // The game on a map: a party of two, money, an event variable.
    void game_on_a_map() {
        glb_fx_blank(c);
        glb_fx_pilot(c, 0, {.name = "Rin", .level = 7, .maxTp = 30});
        glb_fx_pilot(c, 3, {.name = "Oda", .level = 5, .maxTp = 20});
        glb_fx_party(c, {0, 3});
        GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(0), 410);
        GlbPartyMemberRec::tp.set(c, GlbPartyMemberRec::at(1), 12);
        GlbMoney.set(c, 123456);
        GlbMapNo.set(c, 2);
        call(c, 0, dll_main_calls.EvtSetHensu, SAVED_VAR, 0x5A5A1234u);
        call(c, 0, dll_main_calls.EvtSetHensu, 18u, 0xFFFFFFFFu);  // no warp
        put_desc_table();
        GAME_ModeNow.set(c, MAP_MODE);
        GAME_ModeNext.set(c, 0);
        put_f(PLAYER + 32, {12.5f, 0.0f, -40.25f});
        put_f(PLAYER + 48, {0.0f, 1.5f, 0.0f});
    }
    static constexpr u32 PLAYER = TEST_DATA + 0x8000;
    static constexpr u8 MAP_MODE = 3;

    // The save point, as its state drives the confirmation once the
    // jingle has played (Start and PadOn, the answer polled each frame,
    // End), then the player's place into the game data and the save
    // screen: port 1, the first slot, yes (the question opens on "no"),
    // the message acknowledged. Answers the kept words at the save.
    std::vector<u32> save_at_save_point(u32 slot = 0) {
        run(SV.SL_StartSaveKakunin);
        run(SV.SL_SaveKakuninPadOn);
        until([] { return false; }, 3);
        press(PAD_UP);
        press(CROSS);
        EXPECT_TRUE(until([&] { return run(SV.SL_GetSaveKakuninStat) != 0; }));
        EXPECT_EQ(run(SV.SL_GetSaveKakuninStat), 1) << "the confirmation does not answer save";
        run(SV.SL_EndSaveKakunin);
        for (u32 k = 0; k < 3; k++) {
            GlbMapPos.set(c, k, ld<float>(c, PLAYER + 32 + 4 * k));
            GlbMapDir.set(c, k, ld<float>(c, PLAYER + 48 + 4 * k));
        }
        run(SV.SL_StartGameDataSave, {3u, 1u});
        run(SV.SL_GameDataSavePadOn);
        std::vector<u32> saved = kept_words();

        auto wait = [&](s32 n, const char* what) { return wait_step(SV.SL_SaveTaskRec, n, what); };
        if (!wait(6, "no port choice")) return saved;
        press(CROSS);
        if (!wait(18, "no slot list")) return saved;
        if (!to_slot(slot)) return saved;
        press(CROSS);
        u32 info = at(SV.SL_SlotInfo) + SL_SlotInfoF::SIZE * slot;
        s32 question = SL_SlotInfoF::level.get(c, info) == SL_SlotInfoF::NO_SAVE ? 20 : 25;
        if (!wait(question, "no save question")) return saved;
        press(PAD_UP);
        press(CROSS);
        if (!wait(22, "the save is not written")) return saved;
        press(CROSS);
        EXPECT_TRUE(until([&] { return run(SV.SL_GetGameDataSaveStat) != 0; }));
        EXPECT_EQ(run(SV.SL_GetGameDataSaveStat), 1);
        run(SV.SL_EndGameDataSave);
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
        return saved;
    }

    // The program ends; it starts again on fresh memory with the card kept.
    void restart() {
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        put_desc_table();
        EXPECT_EQ(GlbMoney.get(c), 0);
    }

    // The load as the title runs it: Start, PadOn, the status polled each
    // frame, End; on the screen port 1, the first save, the message
    // acknowledged.
    void load_from_title(u32 slot = 0) {
        run(SV.SL_StartGameDataLoad);
        run(SV.SL_GameDataLoadPadOn);
        auto wait = [&](s32 n, const char* what) { return wait_step(SV.SL_LoadTaskRec, n, what); };
        if (!wait(5, "no port choice")) return;
        press(CROSS);
        if (!wait(13, "no slot list")) return;
        if (!to_slot(slot)) return;
        press(CROSS);
        if (!wait(16, "not loaded")) return;
        press(CROSS);
        EXPECT_TRUE(until([&] { return run(SV.SL_GetGameDataLoadStat) != 0; }));
        EXPECT_EQ(run(SV.SL_GetGameDataLoadStat), 1);
        run(SV.SL_EndGameDataLoad);
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
    }

    // The load of a save the card holds damaged: the screen tells so, the
    // player acknowledges and leaves; the game data stays as it was. A
    // damaged image is told after the read (step 17) and the screen goes
    // back to the port choice; a folder the scan finds no save in is told
    // at once (step 14) and the screen goes back to the slot list.
    void load_refused(s32 told_at) {
        run(SV.SL_StartGameDataLoad);
        run(SV.SL_GameDataLoadPadOn);
        auto wait = [&](s32 n, const char* what) { return wait_step(SV.SL_LoadTaskRec, n, what); };
        if (!wait(5, "no port choice")) return;
        press(CROSS);
        if (!wait(13, "no slot list")) return;
        press(CROSS);
        if (!wait(told_at, "the damaged save is not refused")) return;
        press(CROSS);
        if (told_at == 14) {
            if (!wait(13, "no slot list again")) return;
            press(CIRCLE);
        }
        if (!wait(5, "no port choice again")) return;
        press(CIRCLE);
        EXPECT_TRUE(until([&] { return run(SV.SL_GetGameDataLoadStat) != 0; }));
        EXPECT_EQ(run(SV.SL_GetGameDataLoadStat), 2);
        run(SV.SL_EndGameDataLoad);
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
    }

    // The slot list's cursor moved to `slot` with the pad, a row a press.
    u32 slot_under_cursor() { return run(SV.SL_GetSlotWindowNo); }
    bool to_slot(u32 slot) {
        for (int n = 0; n < 20 && slot_under_cursor() != slot; n++) {
            press(slot_under_cursor() < slot ? PAD_DOWN : PAD_UP);
            until([] { return false; }, 4);
        }
        EXPECT_EQ(slot_under_cursor(), slot) << "the cursor does not reach the slot";
        return slot_under_cursor() == slot;
    }

    void expect_kept(const std::vector<u32>& saved) {
        std::vector<u32> loaded = kept_words();
        ASSERT_EQ(loaded.size(), saved.size());
        size_t i = 0;
        for (const Kept& k : KEPT)
            for (u32 j = 0; j < k.words; j++, i++) EXPECT_EQ(loaded[i], saved[i]) << k.what << " word " << j;
    }
    std::vector<u8> save_ident() const {
        std::vector<u8> out;
        for (u32 k = 0; k < 7; k++) out.push_back(GLB_SaveIdent.get(c, k));
        return out;
    }
};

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
    u32 info = at(SV.SL_SlotInfo);
    std::vector<u8> ident = {SL_SlotDirRecF::slot.get(c, at(SV.SL_SlotDirRec))};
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
    std::filesystem::path newer = card_dir + save_dir(1);
    std::filesystem::last_write_time(newer, std::filesystem::last_write_time(newer) + std::chrono::hours(24));

    restart();
    load_from_title(0);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(GlbMoney.get(c), 123456);
    // Saving again: the slot list opens on the game's own save, not on
    // the newest.
    run(SV.SL_StartGameDataSave, {3u, 1u});
    run(SV.SL_GameDataSavePadOn);
    ASSERT_TRUE(wait_step(SV.SL_SaveTaskRec, 6, "no port choice"));
    press(CROSS);
    ASSERT_TRUE(wait_step(SV.SL_SaveTaskRec, 18, "no slot list"));
    EXPECT_EQ(run(SV.SL_GetNewestSlot), 1);
    EXPECT_EQ(slot_under_cursor(), 0u);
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
    u32 info = at(SV.SL_SlotInfo) + SL_SlotInfoF::SIZE * 12;
    EXPECT_EQ(SL_SlotInfoF::hours.get(c, info), 12);
    EXPECT_EQ(SL_SlotInfoF::minutes.get(c, info), 34);
    EXPECT_EQ(SL_SlotInfoF::seconds.get(c, info), 56);
    EXPECT_EQ(GLB_SaveIdent.get(c, 0), 12);
}

TEST_F(SaveLoadRun, ASaveOverADamagedOneLoadsBack) {
    // Slot 0's folder holds no save of this game: a stray file and half a
    // save's files.
    std::string folder = card_dir + save_dir(0);
    std::filesystem::create_directories(folder);
    write_file(folder + "/icon.sys", std::string(964, 'i'));
    write_file(folder + "/stray.bin", "left by another program");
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
