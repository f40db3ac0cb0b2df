// What the battle test mode's tests share: the test fixture with the global
// game data blanked, the main executable's functions without an address
// pointed at logging fakes, a task record with its work, and camera slot
// 3's record with its frame matrix.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "support/game/main/core/glb_fixture.h"
#include "support/game/stest/stest_image_fixture.h"

class StestFixture : public StestImageFixture {
protected:
    static constexpr u32 TASK = 0x1E00000, WORK = 0x1E00100, CAMERA = 0x1E01000, MATRIX = 0x1E01100;
    static constexpr u32 MAIN_FAKES = 0x000F7000;

    void SetUp() override {
        StestImageFixture::SetUp();
        glb_fx_blank(c);
        for (const Off& o : dll_layout_rows(L))
            if (overlay_fixture::function_like(o)) names_[at(o)] = o.name;
        st<u32>(c, TASK + 4, WORK);
        st<u32>(c, CAMERA + 20, MATRIX);
        main_fake(&DllMainCalls::B3D_CreateCamera, "B3D_CreateCamera");
        main_fake(&DllMainCalls::B3D_DelCamera, "B3D_DelCamera");
        main_fake(&DllMainCalls::B3D_QuatConvertToMatrix, "B3D_QuatConvertToMatrix");
        fake(
            addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, TASK); }, "SYS_RgstTask");
        fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
        fake(
            addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAMERA); }, "B3D_GetCamera");
        fake(addr_of::FSF_MoveFocus, {}, "FSF_MoveFocus");
        fake(addr_of::FSF_Print, {}, "FSF_Print");
        // The other files' functions these bodies call: logging fakes.
        for (const Off* row : {&L.STST_PrintInit, &L.STST_PartsPage, &L.STST_SobiPage, &L.STST_TechPage,
                               &L.STST_ChargePage, &L.STST_TekiPage, &L.STST_TekiGroupPage, &L.STST_StagePage,
                               &L.STST_OptionPage})
            answer_value(*row, 0);
    }
    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        StestImageFixture::TearDown();
    }
    // A call-table entry pointed at a logging fake of its own.
    u32 main_fake(Callee DllMainCalls::*entry, const char* name, std::function<void(EeCtx*)> fn = {}) {
        u32 addr = MAIN_FAKES + 0x10 * next_main_++;
        dll_main_calls.*entry = Callee(addr);
        fake(addr, fn ? fn : [](EeCtx* c) { ret(c, 0); }, name);
        return addr;
    }
    u32 main_addr(Callee DllMainCalls::*entry) const { return (dll_main_calls.*entry).addr; }
    // The names of the fakes called since `from`, by address and by row.
    std::vector<std::string> fake_names(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) out.push_back(name_of(calls[i].addr));
        return out;
    }
    std::string name_of(u32 addr) const {
        auto it = names_.find(addr);
        return it == names_.end() ? "?" : it->second;
    }
    void fake(u32 addr, std::function<void(EeCtx*)> fn, const char* name) {
        names_[addr] = name;
        GameFixture::fake(addr, std::move(fn), name);
    }
    void answer(const Off& row, std::function<void(EeCtx*)> fn) {
        names_[at(row)] = row.name;
        OverlayFixture::answer(row, std::move(fn));
    }
    void answer_value(const Off& row, s32 v) {
        answer(row, [v](EeCtx* c) { ret(c, v); });
    }
    // A guest address of a data row, and a text put there.
    u32 d(const Off& row) const { return at(row); }
    void put_row(const Off& row, const std::string& s) { put_text(at(row), s); }

private:
    u32 next_main_ = 0;
    std::map<u32, std::string> names_;
};
