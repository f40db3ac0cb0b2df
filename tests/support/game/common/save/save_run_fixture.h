// The save and load run's steps (SaveRunSteps, on any machine of the
// drawing engine's fixture with the engine started for real: SaveRunMachine
// for the save run, one that carries more legs for a run that joins them)
// and its fixture (SaveRunFixture, on SaveRunMachine):
//
// the save and load as a player drives them, with the program's own wiring:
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
// textures and cameras the card screens make and free, on the engine
// started as the boot starts it (the boot disc's executable data in guest
// memory, B3D_InitSystem through the engine's own start: B3DFixture's
// real_engine). The run checks that no fake of the fixture is reached.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <type_traits>

#include "support/game/main/b3d/b3d_fixture.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/fmap/field_image.h"
#include "support/game/fmap/field_image_fixture.h"
#include "support/game/main/core/glb_fixture.h"
#include "support/game/common/save/save_image_data.h"
#include "support/game/title/title_image.h"
#include "support/tools/tools.h"
#include "tests/game/common/save/save_texts.h"
// (after the fixtures: gtest before the game library's names)
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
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
#include "game/main/lib/sn_dll.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/memcard.h"
#include "runtime/iop/pad.h"

// The title image of every program that carries the fixture, beside the
// field image (the field fixture's).
module_image::KnownImage& title_image_known();

namespace save_run {

// Stand-ins for functions whose code the program does not have (name, why):
// none is needed on this path.
//
// The field-map image does not carry the window toolkit, the information
// window or the packing: it imports them from the title image, which
// carries all three, and the loader binds those imports whenever the title
// image is linked beside it. No fake is reached through them.
//
// A stand-in for code that is not on the path: the card screens' camera
// (slot 3), which the map's scene set-up makes before a save point is
// reached and the title's task before its load screen, is made by the run
// through the engine's own B3D_CreateCamera (screen_camera).

// The disc's files the card screens read: the packed picture file of the
// backdrop (three pictures, each an image the engine makes a texture of)
// and the save's icon; the texture slots the backdrop's pictures take.
inline constexpr u32 PICTURE_FILE = 0x6489, ICON_FILE = 0x648A, ICON_BYTES = 0x6A96;
inline constexpr s32 PICTURE_TEXTURES[3] = {64, 65, 66};

// Pad buttons as the game's pad words name them.
inline constexpr u16 CIRCLE = 0x0020, CROSS = 0x0040;

// The save code's keys of the scramble and the descriptor table's words,
// as the images' data holds them (support/game/common/save/save_image_data.h).
using save_image_data::ce_plain;
using save_image_data::KEY_START;
using save_image_data::KEY_STEP;
using save_image_data::TABLE_END;

// The fixture carries the drawing engine's fixture (B3DFixture) with real_engine
// set: start_program starts the engine.
template <class Fixture>
class SaveRunSteps : public Fixture {
    static_assert(std::is_base_of_v<B3DFixture, Fixture>, "the save run starts the drawing engine");

protected:
    using Fixture::c;
    using Fixture::calls;
    using Fixture::fake;
    using Fixture::put_text;
    using Fixture::put_words;
    using Fixture::text;

    // The field-map image's base and the title image's, below it (set
    // before SetUp: a run whose game core reads the field image into its
    // overlay buffer sets them where the core puts the image and clear of
    // it).
    u32 field_image_base = 0x00800000;
    u32 title_base = 0x600000;
    // The save code's layouts in the two images: the save point's (F) and
    // the title's load screen's (T).
    const SaveLayout& F = fmap_save;
    const SaveLayout& T = title_save;
    // The block memory the run gives the game (below the heap, above the
    // field-map image and its map data).
    static constexpr u32 FIFO_BASE = 0xA00000, FIFO_SIZE = 0x600000;
    // The event-variable definitions (each variable a whole word of the
    // game data's event words).
    static constexpr u32 VAR_DEFS_AT = 0x1A01000;
    // The event variable the run sets before saving.
    static constexpr u32 SAVED_VAR = 40;

    // The guest address of a row of either image's save code.
    u32 at(const Off& row) const {
        const char* r = (const char*)&row;
        const char* t = (const char*)&title_save;
        return (r >= t && r < t + sizeof(SaveLayout) ? title_base : field_image_base) + row.off;
    }
    // Calls the function at a row of either image with up to four
    // arguments; the result is v0.
    s32 run(const Off& row, std::initializer_list<u32> args = {}) {
        u32 a[4] = {};
        u32 i = 0;
        for (u32 v : args) a[i++] = v;
        return call<s32>(c, 0, at(row), a[0], a[1], a[2], a[3]);
    }

    // What the program's end leaves: the card, the sound library, the
    // kernel and the call tables as they started.
    void end_program() {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        cri_adx_set_sink(nullptr, nullptr);
        cri_adx_reset();
        kernel_reset();
        main_calls = main_call_defaults;
    }

    // What the boot leaves that the path relies on: the default call
    // tables, the block memory, the task list, the card layer on the
    // card folder, the event variables in the game data, the drawing engine
    // (started after the kernel's reset, which would drop the DMA manager's
    // interrupt handlers).
    void start_program() {
        dll_main_calls = dll_main_call_defaults;
        calls.clear();
        start_card();
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, FIFO_BASE, FIFO_SIZE);
        call(c, 0, SYS_InitTask);
        DiscFixture::layer_reset(c);
        ASSERT_TRUE(this->real_engine) << "the engine's start faked";
        this->init();
        if (::testing::Test::HasFatalFailure()) return;
        call(c, 0, main_calls.sceSifInitRpc, 0u);
        call(c, 0, main_calls.scePadInit, 0u);
        call(c, 0, main_calls.scePadPortOpen, 0u, 0u, SYS_PadDmaBuf);
        call(c, 0, MC_Init);
        if (iso.empty()) make_disc();
        ASSERT_TRUE(DiscFixture::layer_start(c, iso));
        for (u32 n = 0; n < 256; n++) {
            u32 def = VAR_DEFS_AT + 6 * n;
            wr16(c, def, (u16)(31 | (1u << 13)));  // 32 bits, unsigned
            for (u32 i = 0; i < 4; i++) wr8(c, def + 2 + i, (u8)(n >> (8 * i)));
        }
        call(c, 0, main_calls.EvtInit, VAR_DEFS_AT, GlbEventWords.addr);
        SYS_VsyncFrameLen.set(c, 1);
        load_images();
    }

    // The two images, loaded and linked by the program's loader, the
    // field image's imports from the title image bound.
    void load_images() {
        ASSERT_EQ(FieldImageFixture::field_image_known().load(c, field_image_base), SN_OK);
        load_title();
    }
    // The title image loaded beside the field image (loaded already), the
    // field image's imports bound into it.
    void load_title() {
        module_image::KnownImage& title_known = title_image_known();
        ASSERT_EQ(title_known.load(c, title_base), SN_OK);
        link_title();
    }
    // The field image's imports from the title image bound (both loaded):
    // again for a field image read anew. (Each image carries its save
    // code's data.)
    void link_title() {
        std::vector<std::string> linked =
            FieldImageFixture::field_image_known().imports_bound(c, field_image_base, "title");
        // The save code's among them (the image's other code calls the
        // toolkit too).
        std::sort(linked.begin(), linked.end());
        const std::vector<std::string> save_calls = {"CE_CmpData",          "CE_ExtData",     "INFOW_ChangeMessage",
                                                     "INFOW_Close",         "INFOW_IsEnd",    "INFOW_Open",
                                                     "WIN_NormalDispON_OFF", "WIN_NormalDraw", "WIN_NormalDrawEnd",
                                                     "WIN_NormalDrawInit"};
        ASSERT_TRUE(std::includes(linked.begin(), linked.end(), save_calls.begin(), save_calls.end()));
    }

    // The card layer on the card folder (made on first use), as the boot
    // starts it, the folder kept across a restart.
    void start_card() {
        card_dir = dir / "card";
        mkdir(card_dir.c_str(), 0755);
        setenv("QORVEL_MEMCARD", card_dir.c_str(), 1);
        mc_reset();
    }

    // The fakes reached.
    std::vector<u32> fakes_reached() const {
        std::vector<u32> out;
        for (const FakeCall& k : calls) out.push_back(k.addr);
        return out;
    }
    // Whether each of the backdrop's texture slots holds a texture.
    std::vector<bool> picture_textures() const {
        std::vector<bool> out;
        for (s32 n : PICTURE_TEXTURES) out.push_back(B3DTexture::texture.get(c, this->texture(n)) != 0);
        return out;
    }

    // The camera the card screens' 2-D prims are drawn through (slot 3),
    // made through the engine's own B3D_CreateCamera when there is none:
    // the map's scene set-up makes it before a save point is reached and
    // the title's task before its load screen, and neither runs here. It
    // draws into the display raster, clears it black and has no scene.
    static constexpr s32 SCREEN_CAMERA = 3;
    void screen_camera() {
        if (B3DCamera::camera.get(c, this->camera(SCREEN_CAMERA))) return;
        ASSERT_EQ(call<s32>(c, 0, main_calls.B3D_CreateCamera, (u32)SCREEN_CAMERA), SCREEN_CAMERA);
        const u32 k = this->camera(SCREEN_CAMERA);
        B3DCamera::flags.set(c, k, (u16)(B3DCamera::flags.get(c, k) | 0x0007));  // drawn, Z and colour cleared
        B3DCamera::scene.set(c, k, -1);
        B3DCamera::targetTexture.set(c, k, -1);
        st<u32>(c, k + B3DCamera::clearColor.off, 0);
    }

    // Called with "save" or "load" when the card screen's slot list is
    // open (for a run that keeps a picture of each screen); none: nothing.
    std::function<void(const char* screen)> at_slot_list;

    // One frame: the pad read of port 0 with `buttons` (the game's pad
    // word) held, then the task list. The host's button word carries the
    // pad record's two bytes in their order: the game's word byte-swapped.
    // (A run with a frame of its own gives it here.)
    virtual void frame(u16 buttons = 0) {
        pad_buttons[0] = (u16)(buttons >> 8 | buttons << 8);
        pad_vblank(c);
        DiscFixture::layer_frame(c);
        call(c, 0, SYS_PadRead, 0u);
        call(c, 0, SYS_TaskExec);
    }

    // The disc: its archive holds the two files at their numbers, the
    // others empty.
    void make_disc() {
        std::vector<std::string> files(ICON_FILE + 1);
        for (const auto& [n, bytes] : card_screen_files()) files[n] = bytes;
        std::string log;
        ASSERT_TRUE(disc_image(dir, files, {}, &iso, &log, true)) << log;
    }
    // The card screens' files by number.
    static std::vector<std::pair<u32, std::string>> card_screen_files() {
        return {{PICTURE_FILE, pictures()}, {ICON_FILE, icon()}};
    }
    // The picture file: three 16 x 16 32-bit images, their offsets from the
    // file's start at +12, each on a 16-byte boundary.
    static std::string pictures() {
        std::string p(0x20, '\0');
        for (u32 i = 0; i < 3; i++) {
            const u32 entry = (u32)p.size();
            for (u32 k = 0; k < 4; k++) p[12 + 4 * i + k] = (char)(entry >> (8 * k));
            std::vector<u8> image = RwFixture::image_chunk(16, 16, 32, 64, 16 * 64, 0);
            p.append(image.begin(), image.end());
            p.resize((p.size() + 15) & ~size_t(15), '\0');
        }
        return p;
    }
    static std::string icon() {
        std::string s(ICON_BYTES, '\0');
        for (u32 k = 0; k < ICON_BYTES; k++) s[k] = (char)(k * 13 + 7);
        return s;
    }

    TempDir dir;
    std::string card_dir, iso;

    // The fields of the game data the images' descriptor table keeps.
    using Kept = save_image_data::Kept;
    static constexpr const auto& KEPT = save_image_data::KEPT;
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
        const u32 rec = rd32(c, at(cell));
        return rec ? SL_LoadWork::step.get(c, SYS_TaskRec::work.get(c, rec)) : -1;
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
        GAME_ModeNow.set(c, MAP_MODE);
        GAME_ModeNext.set(c, 0);
        const float pos[3] = {12.5f, 0.0f, -40.25f}, dir[3] = {0.0f, 1.5f, 0.0f};
        for (u32 k = 0; k < 3; k++) st<float>(c, player_rec + 32 + 4 * k, pos[k]), st<float>(c, player_rec + 48 + 4 * k, dir[k]);
    }
    // The player's record the save point reads the place from (its
    // position at +32, its direction at +48).
    u32 player_rec = 0x1A0A000;
    static constexpr u8 MAP_MODE = 3;

    // The save point, as its state drives the confirmation once the
    // jingle has played (Start and PadOn, the answer polled each frame,
    // End), then the player's place into the game data and the save
    // screen: port 1, the first slot, yes (the question opens on "no"),
    // the message acknowledged. Answers the kept words at the save.
    std::vector<u32> save_at_save_point(u32 slot = 0) {
        screen_camera();
        run(F.SL_StartSaveKakunin);
        run(F.SL_SaveKakuninPadOn);
        until([] { return false; }, 3);
        press(PAD_UP);
        press(CROSS);
        EXPECT_TRUE(until([&] { return run(F.SL_GetSaveKakuninStat) != 0; }));
        EXPECT_EQ(run(F.SL_GetSaveKakuninStat), 1) << "the confirmation does not answer save";
        run(F.SL_EndSaveKakunin);
        for (u32 k = 0; k < 3; k++) {
            GlbMapPos.set(c, k, ld<float>(c, player_rec + 32 + 4 * k));
            GlbMapDir.set(c, k, ld<float>(c, player_rec + 48 + 4 * k));
        }
        run(F.SL_StartGameDataSave, {3u, 1u});
        run(F.SL_GameDataSavePadOn);
        std::vector<u32> saved = kept_words();
        if (!save_screens(slot)) return saved;
        EXPECT_TRUE(until([&] { return run(F.SL_GetGameDataSaveStat) != 0; }));
        EXPECT_EQ(run(F.SL_GetGameDataSaveStat), 1);
        run(F.SL_EndGameDataSave);
        EXPECT_EQ(picture_textures(), std::vector<bool>(3, false)) << "the backdrop's textures given back";
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
        return saved;
    }

    // The save screen once opened: port 1, the slot, yes (the question
    // opens on "no"), the message acknowledged. Whether it got there.
    bool save_screens(u32 slot) {
        auto wait = [&](s32 n, const char* what) { return wait_step(F.SL_SaveTaskRec, n, what); };
        if (!wait(6, "no port choice")) return false;
        press(CROSS);
        if (!wait(18, "no slot list")) return false;
        EXPECT_EQ(picture_textures(), std::vector<bool>(3, true)) << "the backdrop's pictures as textures";
        if (at_slot_list) at_slot_list("save");
        if (!to_slot(F, slot)) return false;
        press(CROSS);
        u32 info = at(F.SL_SlotInfo) + SL_SlotInfoF::SIZE * slot;
        s32 question = SL_SlotInfoF::level.get(c, info) == SL_SlotInfoF::NO_SAVE ? 20 : 25;
        if (!wait(question, "no save question")) return false;
        press(PAD_UP);
        press(CROSS);
        if (!wait(22, "the save is not written")) return false;
        press(CROSS);
        return true;
    }
    // The load screen (of the image L's save code) once opened: port 1,
    // the slot, the message acknowledged. Whether it got there.
    bool load_screens(u32 slot, const SaveLayout& L) {
        auto wait = [&](s32 n, const char* what) { return wait_step(L.SL_LoadTaskRec, n, what); };
        if (!wait(5, "no port choice")) return false;
        press(CROSS);
        if (!wait(13, "no slot list")) return false;
        EXPECT_EQ(picture_textures(), std::vector<bool>(3, true)) << "the backdrop's pictures as textures";
        if (at_slot_list) at_slot_list("load");
        if (!to_slot(L, slot)) return false;
        press(CROSS);
        if (!wait(16, "not loaded")) return false;
        press(CROSS);
        return true;
    }

    // The program ends; it starts again on fresh memory with the card kept.
    void restart() {
        this->TearDown();
        this->SetUp();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(GlbMoney.get(c), 0);
    }

    // The load as the title runs it: Start, PadOn, the status polled each
    // frame, End; on the screen port 1, the first save, the message
    // acknowledged. (L: the image whose save code runs it, the title's or
    // the field-map image's.)
    void load_from_title(u32 slot = 0, const SaveLayout* image = nullptr) {
        const SaveLayout& L = image ? *image : T;
        screen_camera();
        run(L.SL_StartGameDataLoad);
        run(L.SL_GameDataLoadPadOn);
        if (!load_screens(slot, L)) return;
        EXPECT_TRUE(until([&] { return run(L.SL_GetGameDataLoadStat) != 0; }));
        EXPECT_EQ(run(L.SL_GetGameDataLoadStat), 1);
        run(L.SL_EndGameDataLoad);
        EXPECT_EQ(picture_textures(), std::vector<bool>(3, false)) << "the backdrop's textures given back";
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
    }

    // The load of a save the card holds damaged: the screen tells so, the
    // player acknowledges and leaves; the game data stays as it was. A
    // damaged image is told after the read (step 17) and the screen goes
    // back to the port choice; a folder the scan finds no save in is told
    // at once (step 14) and the screen goes back to the slot list.
    void load_refused(s32 told_at) {
        screen_camera();
        run(T.SL_StartGameDataLoad);
        run(T.SL_GameDataLoadPadOn);
        auto wait = [&](s32 n, const char* what) { return wait_step(T.SL_LoadTaskRec, n, what); };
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
        EXPECT_TRUE(until([&] { return run(T.SL_GetGameDataLoadStat) != 0; }));
        EXPECT_EQ(run(T.SL_GetGameDataLoadStat), 2);
        run(T.SL_EndGameDataLoad);
        EXPECT_EQ(fakes_reached(), std::vector<u32>{}) << "a fake was reached";
    }

    // The slot list's cursor moved to `slot` with the pad, a row a press.
    // (The screen's, of the image L.)
    u32 slot_under_cursor(const SaveLayout& L) { return run(L.SL_GetSlotWindowNo); }
    bool to_slot(const SaveLayout& L, u32 slot) {
        for (int n = 0; n < 20 && slot_under_cursor(L) != slot; n++) {
            press(slot_under_cursor(L) < slot ? PAD_DOWN : PAD_UP);
            until([] { return false; }, 4);
        }
        EXPECT_EQ(slot_under_cursor(L), slot) << "the cursor does not reach the slot";
        return slot_under_cursor(L) == slot;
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

// The save run's machine: the drawing engine's fixture on the boot disc's
// executable data, the overlay loader empty (the field and title images
// are loaded by the run).
class SaveRunMachine : public B3DFixture {
protected:
    void SetUp() override {
        real_engine = true;
        B3DFixture::SetUp();
        rt_dll_reset();
    }
    void TearDown() override {
        rt_dll_reset();
        B3DFixture::TearDown();
    }
};

class SaveRunFixture : public SaveRunSteps<SaveRunMachine> {
protected:
    using SaveRunSteps<SaveRunMachine>::at;
    void SetUp() override {
        SaveRunMachine::SetUp();
        if (HasFatalFailure()) return;
        start_program();
    }
    void TearDown() override {
        end_program();
        SaveRunMachine::TearDown();
    }
};

}  // namespace save_run
