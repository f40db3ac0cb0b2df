// The encyclopedia on the sub-menu state fixture: its entry table (entry i is
// enemy i with camera preset 0 unless a test says otherwise), the seen marks
// as a set of (event array, element), texts and part tables in a stretch of
// their own, the view's state table, and fakes of the 3-D layer and disc
// calls it makes by address.
#pragma once
#include <set>
#include <utility>

#include "game/main/core/game_pad.h"
#include "game/sub/menu/zukan_records.h"
#include "support/game/sub/sub_win_fixture.h"

class ZukanFixture : public SubRealStatesFixture {
protected:
    static constexpr u32 DATA = 0x1A00000;          // texts, names, part tables
    static constexpr u32 MODEL = 0x1B00000;         // B3D_GetModel's record
    static constexpr u32 MATRIX = 0x1B01000;        // the viewer camera's matrix
    static constexpr u32 MOTION = 0x1B02000;        // the motion file's data in FIFO memory
    static constexpr s32 TEX_BASE = 100, VIEWER_CAMERA = 17;

    std::set<std::pair<u32, u32>> seen_marks;
    std::vector<std::pair<u32, u32>> mark_reads;
    s32 unit_kind = 0;  // LDVREK_CheckEnemyVREK's answer
    u32 next_data = DATA;

    u32 alloc(u32 bytes) {
        u32 a = next_data;
        next_data += (bytes + 15) & ~15u;
        return a;
    }
    u32 text_at(const std::string& s) {
        u32 a = alloc((u32)s.size() + 1);
        put_text(a, s);
        return a;
    }
    u32 entry_rec(u32 e) const { return s(S.zukan_entries) + ZukanEntry::SIZE * e; }
    void see(u16 enemy) { seen_marks.insert(enemy < 256 ? std::make_pair(103u, (u32)enemy) : std::make_pair(104u, enemy - 256u)); }
    void see_entries(std::initializer_list<u32> entries) {
        for (u32 e : entries) see(ZukanEntry::enemy.get(c, entry_rec(e)));
    }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep);
    }
    s32 run(const Off& row, u32 a0 = 0, u32 a1 = 0) { return call<s32>(c, 0, s(row), a0, a1); }
    u32 page_work() const { return ld<u32>(c, ld<u32>(c, s(S.zukan_page_task)) + 4); }
    u32 list_work() const { return ld<u32>(c, ld<u32>(c, s(S.zukan_list_task)) + 4); }

    void frame_tables(u32 at, u32 parts) {
        using T = ZukanFrameTables;
        T::kinds.set(c, at, alloc(parts));
        T::uv.set(c, at, alloc(10 * parts));
        T::f4.set(c, at, alloc(18 * parts));
        T::g4.set(c, at, alloc(30 * parts));
        T::ft4.set(c, at, alloc(16 * parts));
        T::gt4.set(c, at, alloc(28 * parts));
    }

    void SetUp() override {
        SubRealStatesFixture::SetUp();
        if (HasFatalFailure()) return;
        seen_marks.clear();
        mark_reads.clear();
        unit_kind = 0;
        next_data = DATA;
        for (u32 e = 0; e < ZUKAN_ENTRIES; e++) {
            ZukanEntry::name.set(c, entry_rec(e), text_at("N" + std::to_string(e)));
            ZukanEntry::enemy.set(c, entry_rec(e), (u16)e);
            ZukanEntry::preset.set(c, entry_rec(e), 0);
        }
        answer_main(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) {
            std::pair<u32, u32> k{arg(c, 0), arg(c, 1)};
            mark_reads.push_back(k);
            ret(c, seen_marks.count(k) ? 1 : 0);
        });
        answer_main(dll_main_calls.SYS_GetVsyncCnt.addr, [](EeCtx* c) { ret(c, SYS_VsyncCnt.get(c)); });
        // Texts and tables of the overlay's data.
        put_text(s(S.zukan_list_name_fmt), "%s");
        put_text(s(S.zukan_list_unseen), "?");
        frame_tables(s(S.zukan_list_frame), 27);
        for (u32 i = 0; i < 6; i++) frame_tables(s(S.zukan_page_frames) + ZukanFrameTables::SIZE * i, 9);
        const char* texts[ZT_COUNT] = {"[W]", "[E]", "[C]", "[T]", "%s", "%d", "L1", "L2", "L3", "L4", "A1",
                                       "A3", "A5", "U4", "U5", "U6", "UX", "B1", "B2", "B3", "B4", "D"};
        for (u32 i = 0; i < ZT_COUNT; i++) wr32(c, s(S.zukan_page_texts) + 4 * i, text_at(texts[i]));
        wr8(c, s(S.zukan_page_grey), 200);
        for (u32 i = 0; i < 8; i++) wr16(c, s(S.zukan_page_slide) + 2 * i, (u16)(40 * i));
        put_text(s(S.zukan_page_entry_error), "entry %d");
        put_text(s(S.zukan_model_entry_error), "model entry %d");
        put_text(s(S.zukan_raster_error), "no render target");
        put_text(s(S.zukan_list_left), "list left");
        put_text(s(S.zukan_page_left), "page left");
        // The view's state table: its eight steps in order.
        const Off* steps[8] = {&S.zukan_view_0, &S.zukan_view_1, &S.zukan_view_2, &S.zukan_view_3,
                               &S.zukan_view_4, &S.zukan_view_5, &S.zukan_view_6, &S.zukan_view_7};
        for (u32 i = 0; i < 8; i++) wr32(c, s(S.zukan_view_table) + 4 * i, s(*steps[i]));
        wr32(c, s(S.SubMenuTexBase), (u32)TEX_BASE);
        // Camera preset 0: position (10, 20, 30), fov 60, clips 1 and 500.
        u32 p = s(S.zukan_presets);
        for (u32 i = 0; i < 3; i++) ZukanCameraPreset::pos.set(c, p, i, 10.0f * (float)(i + 1));
        ZukanCameraPreset::quat.set(c, p, 3, 1.0f);
        ZukanCameraPreset::fov.set(c, p, 60.0f);
        ZukanCameraPreset::near.set(c, p, 1.0f);
        ZukanCameraPreset::far.set(c, p, 500.0f);
        for (u32 i = 0; i < 12; i++) wr16(c, s(S.zukan_motion_kinds) + 2 * i, (u16)(17351 + i % 4));

        // The viewer: camera 17, slot 2, ready at once.
        answer_jal_value(S.zukan_init_vrek_jal, VIEWER_CAMERA);
        answer_jal_value(S.zukan_open_vrek_jal, 2);
        answer_jal_value(S.zukan_wait_vrek_jal, 1);
        wr32(c, cam(VIEWER_CAMERA) + 20, MATRIX);
        // The 3-D layer and the disc by address.
        fake(
            addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODEL); }, "B3D_GetModel");
        fake(
            addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { c->f[0] = 2.5f; }, "B3D_GetAnimationDuration");
        fake(addr_of::B3D_MatrixUpdate, {}, "B3D_MatrixUpdate");
        fake(addr_of::B3D_AngleToViewWindow, {}, "B3D_AngleToViewWindow");
        fake(
            addr_of::DISC_ReadCancel, [](EeCtx* c) { ret(c, 0); }, "DISC_ReadCancel");
        fake(
            addr_of::LDVREK_CheckEnemyVREK, [this](EeCtx* c) { ret(c, unit_kind); }, "LDVREK_CheckEnemyVREK");
        answer_main(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, MOTION); });
        answer_main(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, 3); });
        answer_main(dll_main_calls.B3D_SetAnimation.addr, [](EeCtx* c) { ret(c, ZUKAN_MOTION_SLOT); });
    }
};
