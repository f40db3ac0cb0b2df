// The test menu: the battle test mode's menu tree. Once a frame it reads
// the pad for the page showing and draws it; the small pages (top menu,
// party slot list, slot menu, enemy menu, leave prompt) are handled here,
// the editing pages are called while their mode is current and close by
// answering 1. The result tells the test task to stay (0), to start a test
// battle (1) or to leave the test mode (2).
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

enum : u32 {
    M_START = 0, M_TOP = 1, M_SLOTS = 2, M_SLOT_MENU = 3, M_PARTS = 4, M_SOBI = 5, M_TECH = 6, M_CHARGE = 7,
    M_ENEMY_MENU = 8, M_TEKI = 9, M_TEKI_GROUP = 10, M_STAGE = 11, M_OPTION = 12, M_BATTLE = 13, M_LEAVE = 14,
    MODES = 15
};
constexpr u16 CIRCLE = 0x0020, CROSS = 0x0040, SQUARE = 0x0080, START = 0x0800;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u32 TOP_ROWS = 5, SLOT_ROWS = 6, SLOT_MENU_ROWS = 4, ENEMY_ROWS = 2, LEAVE_ROWS = 2;

struct Ctx {
    EeCtx* c;
    u32 self;
    const StestLayout& L;
    u16 move, press;  // the repeat word for the cursor, the newly pressed word for the buttons
    bool pressed(u16 b) const { return (press & b) != 0; }
};

// Up, or else Down, moves a cursor of `rows` rows round at both ends.
template <class T>
T moved(const Ctx& k, T cursor, u32 rows) {
    s32 v = (s32)cursor;
    if (k.move & PAD_UP) {
        if (--v < 0) v = (s32)rows - 1;
    } else if (k.move & PAD_DOWN) {
        if (++v >= (s32)rows) v = 0;
    }
    return (T)v;
}
template <class T>
T move_cursor(const Ctx& k, const Off& row, u32 rows) {
    u32 a = k.L.at(k.c, row);
    T v = moved(k, ld<T>(k.c, a), rows);
    st<T>(k.c, a, v);
    return v;
}

u32 get_mode(const Ctx& k) { return ld<u32>(k.c, k.L.at(k.c, k.L.StstMenuMode)); }
void set_mode(const Ctx& k, u32 m) { st<u32>(k.c, k.L.at(k.c, k.L.StstMenuMode), m); }
s8 sel(const Ctx& k) { return ld<s8>(k.c, k.L.at(k.c, k.L.StstSlotSel)); }
// The slot byte of `sel`; the cursor keeps within 0-5.
u32 slot_byte(const Ctx& k) { return GlbBattleSlot.at((u32)(u8)sel(k) % GLB_SLOTS); }
u32 slot_label(const Ctx& k, u32 n) { return ld<u32>(k.c, k.L.at(k.c, k.L.StstSlotLabels) + 4 * n); }

// ---- Drawing ----

void font(const Ctx& k, u32 f) { stest_call(k.c, k.self, k.L, k.L.STST_PrintInit, f); }
template <class... A>
void print_at(const Ctx& k, float x, float y, u32 text, A... args) {
    call(k.c, k.self, addr_of::FSF_MoveFocus, 1u, x, y);
    vcall(k.c, k.self, addr_of::FSF_Print, text, args...);
}
void text_at(const Ctx& k, float x, float y, const Off& row) { print_at(k, x, y, k.L.at(k.c, row)); }
void cursor_at(const Ctx& k, float x, float y) { text_at(k, x, y, k.L.StstCursorMark); }
template <size_t N>
void lines(const Ctx& k, float x, float y0, float step, const Off (&rows)[N]) {
    for (size_t i = 0; i < N; i++) text_at(k, x, y0 + step * (float)i, rows[i]);
}
u32 unit_name(u32 n) { return GlbVrekRec::name.at(GlbVrekRec::at(n)); }

void draw_top(const Ctx& k, u32 cursor) {
    font(k, 0);
    cursor_at(k, 16.0f, 32.0f + 22.0f * (float)cursor);
    lines(k, 34.0f, 32.0f, 22.0f, k.L.StstTopRow);
    lines(k, 32.0f, 356.0f, 22.0f, k.L.StstTopHelp);
}
void draw_slots(const Ctx& k, u32 cursor) {
    font(k, 0);
    text_at(k, 16.0f, 32.0f, k.L.StstSlotListTitle);
    font(k, 1);
    cursor_at(k, 16.0f, 70.0f + 16.0f * (float)cursor);
    // A row names the unit of the slot's own number, not the member the
    // slot points to.
    for (u32 n = 0; n < SLOT_ROWS; n++) {
        float y = 70.0f + 16.0f * (float)n;
        if (GlbBattleSlot.get(k.c, n) == EMPTY_SLOT)
            print_at(k, 32.0f, y, k.L.at(k.c, k.L.StstSlotEmptyFormat), slot_label(k, n));
        else
            print_at(k, 32.0f, y, k.L.at(k.c, k.L.StstSlotUsedFormat), slot_label(k, n), unit_name(n));
    }
    lines(k, 32.0f, 352.0f, 16.0f, k.L.StstSlotListHelp);
}
// The lower part of the slot menu and the enemy menu, in the small font:
// the cursor, the rows from y 70 and the help lines from y 368.
template <size_t R, size_t H>
void menu_rows(const Ctx& k, u32 cursor, const Off (&rows)[R], const Off (&help)[H]) {
    font(k, 1);
    cursor_at(k, 16.0f, 70.0f + 16.0f * (float)cursor);
    lines(k, 32.0f, 70.0f, 16.0f, rows);
    lines(k, 32.0f, 368.0f, 16.0f, help);
}
void draw_slot_menu(const Ctx& k, u32 cursor) {
    font(k, 0);
    u32 s = (u32)(u8)sel(k) % GLB_SLOTS;
    print_at(k, 16.0f, 32.0f, k.L.at(k.c, k.L.StstSlotMenuTitle), slot_label(k, s), unit_name(s));
    menu_rows(k, cursor, k.L.StstSlotMenuRow, k.L.StstSlotMenuHelp);
}
void draw_enemy_menu(const Ctx& k, u32 cursor) {
    font(k, 0);
    text_at(k, 16.0f, 32.0f, k.L.StstEnemyMenuTitle);
    menu_rows(k, cursor, k.L.StstEnemyMenuRow, k.L.StstEnemyMenuHelp);
}
void draw_leave(const Ctx& k, u32 cursor) {
    font(k, 0);
    text_at(k, 100.0f, 100.0f, k.L.StstLeaveTitle);
    cursor_at(k, 100.0f, 150.0f + 22.0f * (float)cursor);
    lines(k, 122.0f, 150.0f, 22.0f, k.L.StstLeaveRow);
    lines(k, 32.0f, 356.0f, 22.0f, k.L.StstLeaveHelp);
}

// ---- The small pages ----

void top_menu(const Ctx& k) {
    u8 cur = move_cursor<u8>(k, k.L.StstTopCursor, TOP_ROWS);
    if (k.pressed(CIRCLE)) {
        static constexpr u32 to[TOP_ROWS] = {M_SLOTS, M_ENEMY_MENU, M_STAGE, M_OPTION, M_BATTLE};
        if (cur == 0) st<s8>(k.c, k.L.at(k.c, k.L.StstSlotSel), 0);
        if (cur < TOP_ROWS) set_mode(k, to[cur]);
    }
    if (k.pressed(START)) {
        st<u8>(k.c, k.L.at(k.c, k.L.StstLeaveCursor), 0);
        set_mode(k, M_LEAVE);
    }
    draw_top(k, cur);
}

void slot_list(const Ctx& k) {
    s8 cur = move_cursor<s8>(k, k.L.StstSlotSel, SLOT_ROWS);
    u32 slot = slot_byte(k);
    if (k.pressed(SQUARE)) st<u8>(k.c, slot, EMPTY_SLOT);
    if (k.pressed(CROSS)) {
        set_mode(k, M_TOP);
    } else if (k.pressed(CIRCLE)) {
        st<u8>(k.c, k.L.at(k.c, k.L.StstSlotMenuCursor), 0);
        if (ld<u8>(k.c, slot) == EMPTY_SLOT) st<u8>(k.c, slot, (u8)cur);
        set_mode(k, M_SLOT_MENU);
    }
    draw_slots(k, (u32)(u8)cur % SLOT_ROWS);
}

void slot_menu(const Ctx& k) {
    u8 cur = move_cursor<u8>(k, k.L.StstSlotMenuCursor, SLOT_MENU_ROWS);
    if (k.pressed(CROSS)) {
        set_mode(k, M_SLOTS);
    } else if (k.pressed(CIRCLE)) {
        st<s8>(k.c, k.L.at(k.c, k.L.StstPageByte), (s8)cur);
        static constexpr u32 to[SLOT_MENU_ROWS] = {M_PARTS, M_SOBI, M_TECH, M_CHARGE};
        if (cur < SLOT_MENU_ROWS) set_mode(k, to[cur]);
    }
    draw_slot_menu(k, cur);
}

void enemy_menu(const Ctx& k) {
    u8 cur = move_cursor<u8>(k, k.L.StstEnemyMenuCursor, ENEMY_ROWS);
    if (k.pressed(CROSS)) {
        set_mode(k, M_TOP);
    } else if (k.pressed(CIRCLE)) {
        if (cur == 0) set_mode(k, M_TEKI);
        else if (cur == 1) set_mode(k, M_TEKI_GROUP);
    }
    draw_enemy_menu(k, cur);
}

// Cross goes back; Circle is tested after it and then decides.
bool leave_prompt(const Ctx& k) {
    u8 cur = move_cursor<u8>(k, k.L.StstLeaveCursor, LEAVE_ROWS);
    if (k.pressed(CROSS)) set_mode(k, M_TOP);
    if (k.pressed(CIRCLE)) {
        if (cur == 0) {
            set_mode(k, M_START);
            return true;
        }
        if (cur == 1) set_mode(k, M_TOP);
    }
    draw_leave(k, cur);
    return false;
}

// An editing page, once a frame; its answer 1 closes it to `back`.
void page(const Ctx& k, const Off& fn, u32 back, bool with_sel) {
    s32 r = with_sel ? stest_call<s32>(k.c, k.self, k.L, fn, (s32)sel(k)) : stest_call<s32>(k.c, k.self, k.L, fn);
    if (r == 1) set_mode(k, back);
}

}  // namespace

void STST_TestMenu_body(EeCtx* c, const StestLayout& L) {
    Ctx k{c, L.at(c, L.STST_TestMenu), L, SYS_PadRep.get(c, 0), SYS_PadTrg.get(c, 0)};
    switch (get_mode(k)) {
    case M_START:
        st<u8>(c, L.at(c, L.StstTopCursor), 0);
        st<s8>(c, L.at(c, L.StstSlotSel), 0);
        st<u8>(c, L.at(c, L.StstSlotMenuCursor), 0);
        st<u8>(c, L.at(c, L.StstEnemyMenuCursor), 0);
        st<u8>(c, L.at(c, L.StstLeaveCursor), 0);
        set_mode(k, M_TOP);
        break;
    case M_TOP: top_menu(k); break;
    case M_SLOTS: slot_list(k); break;
    case M_SLOT_MENU: slot_menu(k); break;
    case M_PARTS: page(k, L.STST_PartsPage, M_SLOT_MENU, true); break;
    case M_SOBI: page(k, L.STST_SobiPage, M_SLOT_MENU, true); break;
    case M_TECH: page(k, L.STST_TechPage, M_SLOT_MENU, true); break;
    case M_CHARGE: page(k, L.STST_ChargePage, M_SLOT_MENU, true); break;
    case M_ENEMY_MENU: enemy_menu(k); break;
    case M_TEKI: page(k, L.STST_TekiPage, M_ENEMY_MENU, false); break;
    case M_TEKI_GROUP: page(k, L.STST_TekiGroupPage, M_ENEMY_MENU, false); break;
    case M_STAGE: page(k, L.STST_StagePage, M_TOP, false); break;
    case M_OPTION: page(k, L.STST_OptionPage, M_TOP, false); break;
    case M_BATTLE:
        stest_call(c, k.self, L, L.STST_MakeVrekParam);
        stest_call(c, k.self, L, L.STST_InitPartyMember);
        set_mode(k, M_START);
        return ret(c, 1);
    case M_LEAVE:
        if (leave_prompt(k)) return ret(c, 2);
        break;
    default:
        break;
    }
    ret(c, 0);
}

STEST_REGISTER(test_menu, "the test menu", test_menu_funcs);
