// The stage and option pages: a two-row menu whose first row opens the
// stage (or option) list and whose second accepts. The stage page writes
// the battle stage byte on accept; the option page keeps its choice as the
// option setting.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {
constexpr u16 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr s32 STAGES = 55, STAGE_ROWS = 12, STAGE_LAST_TOP = STAGES - STAGE_ROWS, OPTIONS = 8;
constexpr s8 ST_ENTER = 0, ST_MENU = 1, ST_LIST = 2, ST_ACCEPT = 3;

struct TwinPage {
    bool stage;
    const Off StestLayout::*self, StestLayout::*state, StestLayout::*row, StestLayout::*value;
    const Off StestLayout::*title, StestLayout::*cursor, StestLayout::*format, StestLayout::*accept;
    const Off (StestLayout::*help)[3];
    const Off StestLayout::*list, StestLayout::*names;
    s32 entries;
};
constexpr TwinPage stage_page{true, &StestLayout::STST_StagePage, &StestLayout::StagePageState,
                              &StestLayout::StagePageRow, &StestLayout::StagePageValue, &StestLayout::StagePageTitle,
                              &StestLayout::StagePageCursor, &StestLayout::StagePageFormat,
                              &StestLayout::StagePageAccept, &StestLayout::StagePageHelp,
                              &StestLayout::STST_SelectStage, &StestLayout::StstStageNames, STAGES};
constexpr TwinPage option_page{false, &StestLayout::STST_OptionPage, &StestLayout::OptionPageState,
                               &StestLayout::OptionPageRow, &StestLayout::StstOptionSetting,
                               &StestLayout::OptionPageTitle, &StestLayout::OptionPageCursor,
                               &StestLayout::OptionPageFormat, &StestLayout::OptionPageAccept,
                               &StestLayout::OptionPageHelp, &StestLayout::STST_SelectOption,
                               &StestLayout::StstOptionNames, OPTIONS};

void print_at(EeCtx* c, u32 self, float x, float y, u32 text) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
    vcall(c, self, addr_of::FSF_Print, text);
}

void run_page(EeCtx* c, const StestLayout& L, const TwinPage& P) {
    u32 self = L.at(c, L.*P.self);
    u32 state_at = L.at(c, L.*P.state), row_at = L.at(c, L.*P.row), value_at = L.at(c, L.*P.value);
    s8 state = ld<s8>(c, state_at);
    if (state == ST_ENTER) {
        if (P.stage) st<s32>(c, value_at, GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR));
        st<u8>(c, row_at, 0);
        st<s8>(c, state_at, state = ST_MENU);
    }
    if (state == ST_LIST) {
        GuestFrame f(c, 4);
        u32 result = f.addr(0);
        st<s32>(c, result, -1);
        if (stest_call(c, self, L, L.*P.list, result, ld<s32>(c, value_at)) == 1) {
            s32 v = ld<s32>(c, result);
            if (v != -1) st<s32>(c, value_at, v);
            st<s8>(c, state_at, ST_MENU);
        }
        return ret(c, 0);
    }
    if (state == ST_ACCEPT) {
        if (P.stage) GlbBattleSetup::stage.set(c, GlbBattleSetup::ADDR, (u8)ld<s32>(c, value_at));
        st<s8>(c, state_at, ST_ENTER);
        return ret(c, 1);
    }
    if (state != ST_MENU) return ret(c, 0);
    u16 pad = SYS_PadTrg.get(c);
    s8 row = ld<s8>(c, row_at);
    if (pad & PAD_UP) {
        if (--row < 0) row = 1;
    } else if (pad & PAD_DOWN) {
        if (++row == 2) row = 0;
    }
    st<s8>(c, row_at, row);
    if (pad & PAD_CROSS) {
        st<s8>(c, state_at, ST_ENTER);
        return ret(c, 1);
    }
    s32 value = ld<s32>(c, value_at);
    if (pad & PAD_CIRCLE) {
        if (P.stage) {
            if (row == 1) {
                st<s8>(c, state_at, ST_ACCEPT);
            } else {
                // The list opens with the stage on its second row where the
                // window allows; a stage past the list opens at its end.
                s32 top = value - 1;
                if (top < 0) top = 0;
                else if (top + STAGE_ROWS > STAGES - 1) top = STAGE_LAST_TOP;
                s32 list_row = value - top;
                if (list_row < 0) list_row = 0;
                else if (list_row >= STAGE_ROWS) list_row = STAGE_ROWS - 1;
                st<s32>(c, L.at(c, L.StstStageListTop), top);
                st<s16>(c, L.at(c, L.StstStageListRow), (s16)list_row);
                st<s8>(c, state_at, ST_LIST);
            }
        } else {
            // The option list always opens on option 0.
            st<s16>(c, L.at(c, L.StstOptionListRow), 0);
            st<s8>(c, state_at, row == 1 ? ST_ACCEPT : ST_LIST);
        }
    }
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    print_at(c, self, 16.0f, 32.0f, L.at(c, L.*P.title));
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    print_at(c, self, 16.0f, (float)(92 + 16 * row), L.at(c, L.*P.cursor));
    // A value past the name table has no name to show: its line is left out.
    if (value >= 0 && value < P.entries) {
        call(c, self, addr_of::FSF_MoveFocus, 1u, 32.0f, 92.0f);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.*P.format), ld<u32>(c, L.at(c, L.*P.names) + 4 * (u32)value));
    }
    print_at(c, self, 32.0f, 108.0f, L.at(c, L.*P.accept));
    for (u32 k = 0; k < 3; k++) print_at(c, self, 32.0f, (float)(368 + 16 * k), L.at(c, (L.*P.help)[k]));
    ret(c, 0);
}
}  // namespace

// STST_StagePage(), STST_OptionPage(): one frame of the page; 1 in the
// frame it is left, else 0.
void STST_StagePage_body(EeCtx* c, const StestLayout& L) { run_page(c, L, stage_page); }
void STST_OptionPage_body(EeCtx* c, const StestLayout& L) { run_page(c, L, option_page); }

STEST_REGISTER(stage_option_pages, "the stage and option pages", stage_option_pages_funcs);
