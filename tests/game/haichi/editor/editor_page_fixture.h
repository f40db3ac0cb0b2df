// The editor's menu and page steps on the placement editor fixture: a work
// record, a field task with its work, area, two lights and camera, the
// light filters' live blocks and the marker prims in guest memory, the
// image's inner jump tables of the entry commands, the environment lines
// and the filter bytes, and quiet stand-ins for the editor routines another file builds (the filter
// file, the views and the map lookups).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/haichi/editor/page_records.h"
#include "state_table.h"
#include "support/game/haichi/haichi_fixture.h"

class EditorPageFixture : public HaichiFixture {
protected:
    static constexpr u32 WORK = 0x120000;
    static constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100;
    static constexpr u32 AREA = 0x122000, LIGHT_A = 0x123000, LIGHT_B = 0x123100, CAMERA = 0x123200;
    static constexpr u32 LIVE = 0x124000;   // slot k's live block at LIVE + 64k
    static constexpr u32 PRIMS = 0x125000;  // prim 1831 at PRIMS, 1832 at PRIMS + 160
    static constexpr u32 NAMES = 0x126000;  // the name table
    static constexpr u32 GET_LIGHT = 0x128000;  // B3D_GetLight, which has no known address
    static constexpr s32 SLOT_A = 3, SLOT_B = 5, CAMERA_SLOT = 2;

    std::map<s16, s16> map_list;  // map-list index -> map number, for getidx2num and getnum2idx
    u32 no_filter = 0;            // slots (bits) whose live block getdata answers 0

    void SetUp() override {
        HaichiFixture::SetUp();
        put_inner_tables(c, L);
        HaichiWork::curmapno.set(c, WORK, 2);
        // The field task through its pointer, its work and the area.
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::lightSlot.set(c, FIELD_WORK, 0, SLOT_A);
        FMAP_TaskWork::lightSlot.set(c, FIELD_WORK, 1, SLOT_B);
        FMAP_TaskWork::cameraSlot.set(c, FIELD_WORK, CAMERA_SLOT);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0)); });
        dll_main_calls.B3D_GetLight = GET_LIGHT;
        fake(GET_LIGHT, [](EeCtx* c) {
            s32 s = (s32)arg(c, 0);
            ret(c, s == SLOT_A ? LIGHT_A : s == SLOT_B ? LIGHT_B : 0u);
        }, "B3D_GetLight");
        fake(
            addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, (s32)arg(c, 0) == CAMERA_SLOT ? CAMERA : 0u); },
            "B3D_GetCamera");
        fake(
            addr_of::B3D_Get2DDrawPrim,
            [](EeCtx* c) {
                u32 n = arg(c, 0);
                ret(c, n == MARKER_SHORT ? PRIMS : n == MARKER_TALL ? PRIMS + 160 : 0u);
            },
            "B3D_Get2DDrawPrim");
        for (u32 a : {addr_of::B3D_Link2DDrawPrim, addr_of::B3D_UnLink2DDrawPrim, addr_of::FSF_SetDispArea,
                      addr_of::FSF_SetFont, addr_of::FSF_SetPriority, addr_of::FSF_SetTiming, addr_of::FSF_MoveFocus,
                      addr_of::FSF_SetLineSpace, addr_of::FSF_SetRegion, addr_of::FSF_SetFontColor, addr_of::FSF_FlagOn,
                      addr_of::FSF_Print, addr_of::FSF_PrintRegion})
            fake(a);
        answer(L.lf_get_data, [this](EeCtx* c) {
            u32 s = arg(c, 0);
            ret(c, s < 7 && !(no_filter & (1u << s)) ? LIVE + 64 * s : 0u);
        });
        // The routines of the editor's other files.
        for (const Off* row : {&L.writelfilterfile, &L.viewlfilter, &L.getlfilterparam})
            answer(*row, [](EeCtx* c) { ret(c, 0); });
        // The two text file writers answer written.
        for (const Off* row : {&L.writemaptbltxt, &L.writehaichitxt}) answer_value(*row, 1);
        map_list = {{0, 100}, {1, 101}, {2, 102}, {3, 103}};
        answer(L.getidx2num, [this](EeCtx* c) {
            auto it = map_list.find(arg<s16>(c, 0));
            ret(c, it == map_list.end() ? -1 : (s32)it->second);
        });
        answer(L.getnum2idx, [this](EeCtx* c) {
            for (auto [i, n] : map_list)
                if (n == arg<s16>(c, 0)) return ret(c, (s32)i);
            ret(c, -1);
        });
        st<u32>(c, at(L.nametblptr), NAMES);
    }

    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        HaichiFixture::TearDown();
    }

    // Runs mode N's step over the work.
    HaichiStep run(HaichiModeFn step) { return step(c, L, at(L.haichitask), WORK); }
    u8 mode() { return HaichiWork::mode.get(c, WORK); }
    void set_mode(u8 m) { HaichiWork::mode.set(c, WORK, m); }

    u32 panel(const Off& row) { return at(row); }
    void press(const Off& row, u32 buttons) { EditPanel::padtrg.set(c, at(row), buttons); }
    void set_value(const Off& row, s32 v) { EditPanel::value.set(c, at(row), v); }
    s32 value(const Off& row) { return EditPanel::value.get(c, at(row)); }
    s16 rowv(const Off& rows, u32 n) { return row_value(c, at(rows), n); }
    void set_rowv(const Off& rows, u32 n, s16 v) { set_row_value(c, at(rows), n, v); }

    // The name table: row 0 the title, then {text, number} rows, then the end.
    void names(std::initializer_list<s16> numbers) {
        u32 r = NAMES;
        put_words(r, {0x130000, 0});
        for (s16 n : numbers) {
            r += 8;
            put_words(r, {0x130000, 0});
            st<s16>(c, r + 4, n);
        }
        put_words(r + 8, {0, 0});
    }
    size_t count(const Off& row) { return row_calls(row).size(); }
    u32 live(u32 s) { return LIVE + 64 * s; }
    u32 table_row(u32 s) { return lf_row(c, L, s); }
};
