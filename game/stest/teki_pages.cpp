// The enemy group pages: the five enemies of the test battle edited one by
// one, or taken whole from the module's enemy group table. Both keep the
// five numbers in the shared enemy array and write them to the battle
// set-up on Circle.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {
using B = GlbBattleSetup;
// NONE is held as a 32-bit word in the shared array and as 16 bits in the battle set-up; 0xFFFF
// survives the narrowing unchanged.
constexpr u32 NONE = 0xFFFF, ENEMIES = 5;
constexpr u16 PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040,
              PAD_SQUARE = 0x0080;
// The enemy list's window: 270 enemies, 12 rows.
constexpr s32 ENEMY_ROWS = 12, ENEMY_LAST = 269, ENEMY_LAST_TOP = ENEMY_LAST + 1 - ENEMY_ROWS;
// The group list: 998 groups, 12 rows.
constexpr s32 GROUPS = 998, GROUP_ROWS = 12, GROUP_LAST_TOP = GROUPS - GROUP_ROWS;
// Five signed 32-bit enemy numbers, 4 bytes each.
constexpr u32 GROUP_BYTES = 20;

u32 enemy_at(EeCtx* c, const StestLayout& L, u32 k) { return L.at(c, L.StstEnemyArray) + 4 * k; }
u32 enemy(EeCtx* c, const StestLayout& L, u32 k) { return ld<u32>(c, enemy_at(c, L, k)); }
// An enemy number as the pages keep it: one past the enemy table is none.
u32 kept(u32 e) { return GlbEnemyKindRec::has(e) ? e : NONE; }

// The one place where these pages change the battle set-up. Both reach it a frame after the choice
// is accepted, so cancelling needs no undo there.
void write_back(EeCtx* c, const StestLayout& L) {
    for (u32 k = 0; k < ENEMIES; k++) B::enemyNo.set(c, B::ADDR, k, (u16)enemy(c, L, k));
}

void print_at(EeCtx* c, u32 self, float x, float y, u32 text) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
    vcall(c, self, addr_of::FSF_Print, text);
}
// Leaves the print set-up at 1, which the rows, cursor and help lines drawn afterwards rely on.
void title(EeCtx* c, u32 self, const StestLayout& L, const Off& text) {
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    print_at(c, self, 16.0f, 32.0f, L.at(c, text));
    stest_call(c, self, L, L.STST_PrintInit, 1u);
}
}  // namespace

// STST_TekiPage(): one frame of the enemy editor; 1 in the frame it closes.
void STST_TekiPage_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_TekiPage);
    u32 mode_at = L.at(c, L.TekiPageMode), row_at = L.at(c, L.TekiPageRow), copy_at = L.at(c, L.TekiPageCopy),
        msg_at = L.at(c, L.TekiPageMessage);
    // Mode 0 loads the array and falls into the menu, mode 1. Circle leads from the menu to the
    // enemy list, mode 2, which returns to the menu, or to the write-back, mode 3, which closes
    // the page.
    s8 mode = ld<s8>(c, mode_at);
    if (mode < 0 || mode > 3) return ret(c, 0);
    if (mode == 0) {
        for (u32 k = 0; k < ENEMIES; k++) st<u32>(c, enemy_at(c, L, k), kept(B::enemyNo.get(c, B::ADDR, k)));
        st<s8>(c, row_at, 0);
        st<u8>(c, msg_at, 0);
        // No row has been picked for copying yet; the range test before a paste turns -1 away.
        st<s8>(c, copy_at, -1);
        st<s8>(c, mode_at, mode = 1);
    }
    if (mode == 2) {
        title(c, self, L, L.TekiPageTitle);
        stest_call(c, self, L, L.STST_DrawTekiRows, 1u);
        s8 row = ld<s8>(c, row_at);
        // The list reports through a word in guest memory, so the result needs a guest stack slot
        // and not a host variable. It starts as NONE, so a list that closes without a choice
        // leaves the row's enemy as it was.
        GuestFrame f(c, 4);
        u32 result = f.addr(0);
        st<u32>(c, result, NONE);
        if (stest_call(c, self, L, L.STST_SelectTeki, result, enemy(c, L, (u32)row)) == 1) {
            u32 v = ld<u32>(c, result);
            if (v != NONE) st<u32>(c, enemy_at(c, L, (u32)row), v);
            st<s8>(c, mode_at, 1);
        }
        return ret(c, 0);
    }
    if (mode == 3) {
        write_back(c, L);
        st<s8>(c, mode_at, 0);
        return ret(c, 1);
    }
    // Mode 1: the menu.
    u16 pad = SYS_PadTrg.get(c);
    s8 row = ld<s8>(c, row_at);
    if (pad & PAD_UP) {
        // Rows 0-4 are the enemies and row 5 is the accept line, so the cursor wraps over six
        // rows.
        if (--row < 0) row = 5;
    } else if (pad & PAD_DOWN) {
        if (++row > 5) row = 0;
    }
    st<s8>(c, row_at, row);
    bool enemy_row = row < (s8)ENEMIES;
    if (pad & PAD_TRIANGLE) {
        // Triangle alone remembers the row number, not its enemy; with R1 it pastes what that row
        // holds now. If row 0 is picked with enemy 12 and then changed to 30, a paste gives 30.
        if (pad & PAD_R1) {
            s8 from = ld<s8>(c, copy_at);
            if (enemy_row && from >= 0 && from < (s8)ENEMIES)
                st<u32>(c, enemy_at(c, L, (u32)row), enemy(c, L, (u32)from));
        } else if (enemy_row) {
            st<s8>(c, copy_at, row);
        }
        st<u8>(c, msg_at, 0);
    } else if (pad & PAD_SQUARE) {
        if (enemy_row) st<u32>(c, enemy_at(c, L, (u32)row), NONE);
        st<u8>(c, msg_at, 0);
    }
    if (pad & PAD_CIRCLE) {
        if (!enemy_row) {
            // Three or more different enemies are refused.
            u32 seen[ENEMIES], kinds = 0;
            // Collects the distinct numbers, skipping empty places. 7, 7, 9, none, 9 makes two
            // kinds and is accepted; 7, 9, 11 makes three and raises the message. Five empty
            // places make none and are accepted too.
            for (u32 k = 0; k < ENEMIES; k++) {
                u32 e = enemy(c, L, k);
                if (e == NONE) continue;
                u32 j = 0;
                while (j < kinds && seen[j] != e) j++;
                if (j == kinds) seen[kinds++] = e;
            }
            if (kinds >= 3) st<u8>(c, msg_at, 1);
            else st<s8>(c, mode_at, 3);
        } else {
            // The enemy list opens on the row's enemy, on the second row
            // where the window allows; an enemy past the table shows as none.
            u32 e = kept(enemy(c, L, (u32)row));
            s32 top = 0, at_row = 0;
            if (e != NONE) {
                // Enemy 100 opens at top 99, row 1. Enemy 0 stays at top 0, row 0. Enemy 269 would
                // start at 268, so the top is cut to 258 and the cursor stands on row 11.
                top = (s32)e - 1;
                if (top < 0) top = 0;
                else if (top + ENEMY_ROWS > ENEMY_LAST) top = ENEMY_LAST_TOP;
                at_row = (s16)((s32)e - top);
            }
            st<s32>(c, L.at(c, L.StstTekiListTop), top);
            st<s16>(c, L.at(c, L.StstTekiListRow), (s16)at_row);
            st<s8>(c, mode_at, 2);
        }
    }
    // Comes after Circle, so Cross overrides a mode just set in the same frame. The array's edits
    // are lost, since mode 0 reloads it from the battle set-up.
    if (pad & PAD_CROSS) {
        st<u8>(c, msg_at, 0);
        st<s8>(c, mode_at, 0);
        return ret(c, 1);
    }
    title(c, self, L, L.TekiPageTitle);
    print_at(c, self, 16.0f, (float)(92 + 16 * row), L.at(c, L.TekiPageCursor));
    stest_call(c, self, L, L.STST_DrawTekiRows, 1u);
    if (ld<u8>(c, msg_at) == 1) print_at(c, self, 16.0f, 200.0f, L.at(c, L.TekiPageRefusal));
    for (u32 k = 0; k < 6; k++) print_at(c, self, 32.0f, (float)(320 + 16 * k), L.at(c, L.TekiPageHelp[k]));
    ret(c, 0);
}

// STST_TekiGroupPage(): one frame of the group list; 1 in the frame it
// closes.
void STST_TekiGroupPage_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_TekiGroupPage);
    u32 mode_at = L.at(c, L.TekiGroupMode), sel_at = L.at(c, L.TekiGroupSelection),
        saved_at = L.at(c, L.TekiGroupSaved), top_at = L.at(c, L.TekiGroupTop), row_at = L.at(c, L.TekiGroupRow);
    s8 mode = ld<s8>(c, mode_at);
    if (mode < 0 || mode > 2) return ret(c, 0);
    if (mode == 0) {
        // The window puts the selection on its second row where it can; a
        // selection outside the table opens at the nearer end.
        s32 sel = ld<s32>(c, sel_at);
        // Selection 500 opens at top 499, row 1, and 997 at top 986, row 11. For one out of range
        // the top is cut first and the row after it: -5 ends at row 0, and 2000 at top 986, row
        // 11.
        s32 top = sel - 1;
        if (top < 0) top = 0;
        else if (top + GROUP_ROWS > GROUPS - 1) top = GROUP_LAST_TOP;
        s32 row = sel - top;
        if (row < 0) row = 0;
        else if (row >= GROUP_ROWS) row = GROUP_ROWS - 1;
        st<s32>(c, top_at, top);
        st<s32>(c, row_at, row);
        // Kept for Cross to restore, and to tint the group that was selected when the page opened.
        st<s32>(c, saved_at, sel);
        st<s8>(c, mode_at, mode = 1);
    }
    if (mode == 2) {
        write_back(c, L);
        st<s8>(c, mode_at, 0);
        return ret(c, 1);
    }
    u16 rep = SYS_PadRep.get(c), trg = SYS_PadTrg.get(c);
    s32 top = ld<s32>(c, top_at), row = ld<s32>(c, row_at);
    if (rep & PAD_UP) {
        row--;
        if (top < 1) {
            if (row < 0) {
                if (trg & PAD_UP) row = GROUP_ROWS - 1, top = GROUP_LAST_TOP;
                else row = 0, top = 0;
            }
        } else if (row < 1) {
            // Inside the list the cursor stays on rows 1-10 and the window moves instead; rows 0
            // and 11 belong to the two ends.
            row = 1, top--;
        }
    } else if (rep & PAD_DOWN) {
        row++;
        if (top >= GROUP_LAST_TOP) {
            if (row >= GROUP_ROWS) {
                if (trg & PAD_DOWN) row = 0, top = 0;
                else row = GROUP_ROWS - 1, top = GROUP_LAST_TOP;
            }
        } else if (row >= GROUP_ROWS - 1) {
            row = GROUP_ROWS - 2, top++;
        }
    }
    if (trg & PAD_R1) {
        top += GROUP_ROWS;
        if (top > GROUP_LAST_TOP) top = GROUP_LAST_TOP, row = GROUP_ROWS - 1;
        // A page jump away from an end must bring the cursor back inside rows 1-10. From top 0,
        // row 0, R1 gives top 12, row 1, which is group 13; from top 986, row 11, L1 gives top
        // 974, row 10, group 984.
        if (row == 0) row = 1;
    } else if (trg & PAD_L1) {
        top -= GROUP_ROWS;
        if (top < 0) top = 0, row = 0;
        if (row == GROUP_ROWS - 1) row = GROUP_ROWS - 2;
    }
    st<s32>(c, top_at, top);
    st<s32>(c, row_at, row);
    s32 sel = top + row;
    st<s32>(c, sel_at, sel);
    u32 group = L.at(c, L.TekiGroupTable) + GROUP_BYTES * (u32)sel;
    // Runs before the buttons are tested, so the array already holds the group under the cursor
    // when Circle accepts it. A negative table entry, or one past the enemy table, becomes none.
    for (u32 k = 0; k < ENEMIES; k++) {
        s32 e = ld<s32>(c, group + 4 * k);
        st<u32>(c, enemy_at(c, L, k), e < 0 ? NONE : kept((u32)e));
    }
    if (trg & PAD_CROSS) {
        st<s32>(c, sel_at, ld<s32>(c, saved_at));
        st<s8>(c, mode_at, 0);
        return ret(c, 1);
    }
    // Returns without drawing; mode 2 writes the array and closes in the next frame.
    if (trg & PAD_CIRCLE) {
        st<s8>(c, mode_at, 2);
        return ret(c, 0);
    }
    title(c, self, L, L.TekiGroupTitle);
    stest_call(c, self, L, L.STST_DrawTekiRows, 0u);
    print_at(c, self, 314.0f, (float)(92 + 16 * row), L.at(c, L.TekiGroupCursor));
    s32 saved = ld<s32>(c, saved_at);
    u32 fmt = L.at(c, L.TekiGroupRowFormat), labels = L.at(c, L.TekiGroupLabels);
    for (s32 k = 0; k < GROUP_ROWS; k++) {
        u32 red = top + k == saved ? 0u : 255u;
        call(c, self, addr_of::FSF_SetFontColor, red, 255u, 255u, 255u);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 330.0f, (float)(92 + 16 * k));
        // The labels are a table of text addresses, one word per group, so the address is loaded
        // here and handed to the row format.
        vcall(c, self, addr_of::FSF_Print, fmt, ld<u32>(c, labels + 4 * (u32)(top + k)));
    }
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    for (u32 k = 0; k < 3; k++) print_at(c, self, 32.0f, (float)(320 + 16 * k), L.at(c, L.TekiGroupHelp[k]));
    ret(c, 0);
}

STEST_REGISTER(teki_pages, "the enemy group pages", teki_pages_funcs);
