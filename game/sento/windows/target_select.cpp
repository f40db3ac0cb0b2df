// Target selection: from a command's target kind, one unit, one side or
// everyone is chosen among the units the battle rules allow; the cursor
// walks the valid units of one side, the presentation draws the target
// cursors, the front-line window marks the chosen friends, and the choice
// goes to the battle main flow as a list of unit numbers ended by 0xFF.
#include "game/sento/windows/window_funcs.h"

namespace {

// The 68-byte work area of the selection.
struct SntTgtSelWork {
    static constexpr Field<u8> mode{0};
    static constexpr Field<s8> cursor{1};
    static constexpr Field<u8> side{2};
    static constexpr Field<s32> friendChk{4};  // [5]
    static constexpr Field<s32> enemyChk{24};  // [5]
    static constexpr Field<s32> escortChk{44};  // [3]
    static constexpr Field<u8> fixedUnit{56}, targetKind{57};
    static constexpr Field<s32> state{64};
    static constexpr u32 SIZE = 68;
};
using K = SntTgtSelWork;

constexpr u32 PRIORITY = 252;
constexpr u32 SLOTS = 5;  // cursor indexes on a side
constexpr u8 END = 0xFF;
enum : u8 { MODE_NEW = 0, MODE_ONE = 1, MODE_SIDE = 2, MODE_ALL = 3 };
enum : u8 { SIDE_FRIENDS = 0, SIDE_ENEMIES = 1 };
enum : u32 { CMD_WEAPON = 0, CMD_ITEM = 1, CMD_TECH = 2, CMD_CHARGE = 3 };
// Target kinds: one enemy, all enemies, the user, one friend, all friends,
// everyone; the game data's 10 means all enemies.
enum : u8 { TK_ENEMY = 0, TK_ENEMIES = 1, TK_SELF = 2, TK_FRIEND = 3, TK_FRIENDS = 4, TK_ALL = 5, TK_ENEMIES_ALT = 10 };
// A target kind beyond the six (and a command kind beyond the four) selects
// nobody.
constexpr u8 TK_NONE = 0xFF;

u8 mode_of(u8 kind) {
    if (kind == TK_ENEMY || kind == TK_SELF || kind == TK_FRIEND) return MODE_ONE;
    if (kind == TK_ENEMIES || kind == TK_FRIENDS) return MODE_SIDE;
    return MODE_ALL;
}

u32 handle(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTTGTSEL_TaskHandle); }
u32 work_of(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
u8 enemy_unit(EeCtx* c, const BattleWinLayout& L, u32 i) { return ld<u8>(c, L.at(c, L.TekiHenkanIdxTbl) + i); }
s32 side_entry(EeCtx* c, u32 w, u8 side, u32 i) {
    return side == SIDE_ENEMIES ? K::enemyChk.get(c, w, i) : K::friendChk.get(c, w, i);
}

// The target kind of a command.
u8 target_kind(EeCtx* c, u32 cmd, u32 id) {
    switch (cmd) {
    case CMD_WEAPON: return TK_ENEMY;
    case CMD_ITEM: return GlbUseItemRec::targetKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, GlbItemRec::at(id))));
    case CMD_TECH: return GlbTechRec::targetKind.get(c, GlbTechRec::at(id));
    case CMD_CHARGE:
        if (id == 15 || id == 29 || id == 31 || id == 33) return TK_ENEMIES;
        if (id == 35 || id == 36 || id == 39) return TK_FRIENDS;
        return GlbChargeRec::targetKind.get(c, GlbChargeRec::at(id));
    default: return TK_NONE;
    }
}

// The battle rules' test of one candidate: 0 when it is a valid target.
s32 candidate(EeCtx* c, u32 self, const BattleWinLayout& L, u32 cmd, u32 user, u32 target, u32 id) {
    switch (cmd) {
    case CMD_WEAPON: return bwin_callw(c, self, L, L.buki_taisho_jal, user, target, id);
    case CMD_ITEM: return bwin_callw(c, self, L, L.item_taisho_jal, target, id);
    case CMD_TECH: return bwin_callw(c, self, L, L.tech_taisho_jal, user, target, id);
    default: return bwin_callw(c, self, L, L.charge_taisho_jal, user, target, id);
    }
}

// A list being written to guest memory, ended by 0xFF when closed.
struct UnitList {
    EeCtx* c;
    u32 at;
    u32 n = 0;
    void add(u8 unit) { st<u8>(c, at + n++, unit); }
    void close() { st<u8>(c, at + n, END); }
};

// Every valid index of a side, friends as their unit numbers, enemies
// through the display table.
void add_side(EeCtx* c, const BattleWinLayout& L, u32 w, u8 side, UnitList& out) {
    for (u32 i = 0; i < SLOTS; i++)
        if (side_entry(c, w, side, i) == 0) out.add(side == SIDE_ENEMIES ? enemy_unit(c, L, i) : (u8)i);
}

// Mode 1: the cursor steps back (or on) to the next valid index, at most
// once round; it stays put at a wrap unless the key is newly pressed.
void move_cursor(EeCtx* c, u32 w, bool back, bool fresh) {
    u8 side = K::side.get(c, w);
    s32 old = K::cursor.get(c, w), cur = old;
    for (u32 t = 0; t < SLOTS; t++) {
        cur = (cur + (back ? (s32)SLOTS - 1 : 1)) % (s32)SLOTS;
        if (side_entry(c, w, side, (u32)cur) == 0) break;
    }
    if (!fresh && (back ? cur > old : cur < old)) cur = old;
    K::cursor.set(c, w, (s8)cur);
}

void input(EeCtx* c, u32 self, const BattleWinLayout& L, u32 w) {
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    auto cancel = [&] {
        K::state.set(c, w, 2);
        bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CANCEL);
    };
    auto decide = [&] {
        K::state.set(c, w, 1);
        bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_DECIDE);
    };
    switch (K::mode.get(c, w)) {
    case MODE_ONE: {
        constexpr u16 BACK = bwin::PAD_UP | bwin::PAD_LEFT, ON = bwin::PAD_RIGHT | bwin::PAD_DOWN;
        s8 old = K::cursor.get(c, w);
        if (rep & BACK) move_cursor(c, w, true, (trg & BACK) != 0);
        else if (rep & ON) move_cursor(c, w, false, (trg & ON) != 0);
        else if (trg & bwin::PAD_CIRCLE) return cancel();
        else if (trg & bwin::PAD_CROSS) return decide();
        else return;
        if (K::cursor.get(c, w) != old) bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CURSOR);
        return;
    }
    case MODE_SIDE:
        if (trg & (bwin::PAD_UP | bwin::PAD_DOWN)) return;
        if (trg & bwin::PAD_CIRCLE) return cancel();
        if (trg & bwin::PAD_CROSS) return decide();
        return;
    case MODE_ALL:
        if (trg & bwin::PAD_CROSS) return decide();
        if (trg & bwin::PAD_CIRCLE) return cancel();
        return;
    default: return;
    }
}

}  // namespace

// (user unit, command kind, id)
void SNTTGTSEL_Start_body(EeCtx* c, const BattleWinLayout& L) {
    u32 user = arg<u8>(c, 0), cmd = arg(c, 1), id = arg(c, 2);
    u32 self = L.at(c, L.SNTTGTSEL_Start);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTTGTSEL_Task), K::SIZE, PRIORITY);
    st<u32>(c, handle(c, L), task);
    u32 w = bwin::task_work(c, task);
    K::mode.set(c, w, MODE_NEW);
    K::fixedUnit.set(c, w, END);
    for (u32 i = 0; i < SLOTS; i++) {
        K::friendChk.set(c, w, i, -1);
        K::enemyChk.set(c, w, i, -1);
    }
    for (u32 i = 0; i < 3; i++) K::escortChk.set(c, w, i, -1);
    u32 front = (u32)bwin_call(c, self, L, L.zenei_num);
    u32 enemies = (u32)bwin_call(c, self, L, L.teki_num);

    u8 kind = target_kind(c, cmd, id);
    if (cmd == CMD_CHARGE && id == 15) K::fixedUnit.set(c, w, (u8)user);
    if (kind == TK_ENEMIES_ALT) kind = TK_ENEMIES;

    if (kind == TK_SELF) K::friendChk.set(c, w, user, candidate(c, self, L, cmd, user, user, id));
    if (kind == TK_FRIEND || kind == TK_FRIENDS || kind == TK_ALL)
        for (u32 i = 0; i < front && i < SLOTS; i++)
            K::friendChk.set(c, w, i, candidate(c, self, L, cmd, user, i, id));
    if (kind == TK_ENEMY || kind == TK_ENEMIES || kind == TK_ALL)
        for (u32 i = 0; i < enemies && i < SLOTS; i++)
            K::enemyChk.set(c, w, i, candidate(c, self, L, cmd, user, enemy_unit(c, L, i), id));

    u8 side = (kind == TK_ENEMY || kind == TK_ENEMIES) ? SIDE_ENEMIES : SIDE_FRIENDS;
    K::side.set(c, w, side);
    s32 cursor = 0;
    if (kind == TK_ENEMY || kind == TK_FRIEND) {
        for (u32 t = 0; t < SLOTS; t++) {
            if (side_entry(c, w, side, (u32)cursor) == 0) break;
            cursor = (cursor + 1) % (s32)SLOTS;
        }
    } else if (kind == TK_SELF) {
        cursor = (s32)user;
    }
    K::cursor.set(c, w, (s8)cursor);
    K::targetKind.set(c, w, kind);
    K::state.set(c, w, -1);
}

void SNTTGTSEL_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTTGTSEL_Task);
    u32 w = bwin::task_work(c, task);
    if (K::mode.get(c, w) == MODE_NEW) K::mode.set(c, w, mode_of(K::targetKind.get(c, w)));
    if (K::state.get(c, w) == -1) input(c, self, L, w);

    // The marks (friends) and the cursors, rebuilt every frame.
    GuestFrame f(c, 32);
    UnitList marks{c, f.addr(0)}, cursors{c, f.addr(16)};
    u8 side = K::side.get(c, w);
    switch (K::mode.get(c, w)) {
    case MODE_ONE: {
        u32 cur = (u32)(s32)K::cursor.get(c, w);
        if (side == SIDE_ENEMIES) {
            cursors.add(enemy_unit(c, L, cur));
        } else {
            marks.add((u8)cur);
            cursors.add((u8)cur);
        }
        break;
    }
    case MODE_SIDE:
        add_side(c, L, w, side, cursors);
        if (side == SIDE_FRIENDS) add_side(c, L, w, side, marks);
        break;
    default:
        add_side(c, L, w, SIDE_FRIENDS, cursors);
        add_side(c, L, w, SIDE_FRIENDS, marks);
        for (u32 i = 0; i < SLOTS; i++) {
            if (K::enemyChk.get(c, w, i) == 0) {
                cursors.add(enemy_unit(c, L, i));
            } else if (K::state.get(c, w) == -1 && (bwin::pad_trg(c) & bwin::PAD_CIRCLE)) {
                // ○ still backs out here, silently, while nothing is decided.
                K::state.set(c, w, 2);
            }
        }
        break;
    }
    marks.close();
    cursors.close();
    bwin_call(c, self, L, L.SNTZENEIW_SetSelectMark, marks.at);
    bwin_callw(c, self, L, L.cursor_disp_jal, cursors.at);
}

// (s32* state, u8* units): the state, and the units chosen so far.
void SNTTGTSEL_GetData_body(EeCtx* c, const BattleWinLayout& L) {
    u32 state_out = arg(c, 0), list_out = arg(c, 1);
    u32 w = work_of(c, L);
    if (!w) return;
    st<s32>(c, state_out, K::state.get(c, w));
    UnitList out{c, list_out};
    u8 kind = K::targetKind.get(c, w), side = K::side.get(c, w);
    if (K::fixedUnit.get(c, w) != END) {
        out.add(K::fixedUnit.get(c, w));
    } else if (kind <= TK_ALL) {
        switch (mode_of(kind)) {
        case MODE_ONE: {
            u32 cur = (u32)(s32)K::cursor.get(c, w);
            out.add(side == SIDE_ENEMIES ? enemy_unit(c, L, cur) : (u8)cur);
            break;
        }
        case MODE_SIDE: add_side(c, L, w, side, out); break;
        default:
            add_side(c, L, w, SIDE_FRIENDS, out);
            add_side(c, L, w, SIDE_ENEMIES, out);
            break;
        }
    }
    out.close();
}

void SNTTGTSEL_End_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTTGTSEL_End);
    u32 task = ld<u32>(c, handle(c, L));
    if (!task) return;
    {
        GuestFrame f(c, 4);
        st<u8>(c, f.addr(), END);
        bwin_call(c, self, L, L.SNTZENEIW_SetSelectMark, f.addr());
    }
    bwin_callw(c, self, L, L.cursor_erase_jal);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle(c, L), 0);
}

BWIN_REGISTER(target_select, "target selection", target_select_funcs);
