/*
 * Builds the synthetic images that the battle window tests run in and replaces their outside calls
 * with fakes. Static layouts number the rows, module_entries() ties the window functions to those
 * layouts, and SetUp() fills in the image bases, patches the call words and installs the text
 * recorders. A test then seeds party and enemy records, steps tasks with frame(), and reads the
 * outcome from fsf or the linked prims. WinFixture::SetUp() must come first, since the images and
 * guest context are used right after it.
 */
#include "support/game/sento/windows/battle_win_fixture.h"

#include <cstdio>

#include "game/main/core/game_boot.h"
#include "game/main/core/sys_task.h"

// Functions first (the battle windows', then the information window's),
// then the data rows, each a stretch of its own.
namespace {
// Dividing by sizeof(Off) counts rows only while these structs hold nothing but Off members. The
// function rows must also come first in the full struct, because their count doubles as the index
// of the first data row.
constexpr size_t BWIN_FUNCS = sizeof(BattleWinFuncRows) / sizeof(Off), BWIN_ROWS = sizeof(BattleWinRows) / sizeof(Off);
constexpr size_t INFOW_FUNCS = sizeof(InfoWinFuncRows) / sizeof(Off), INFOW_ROWS = sizeof(InfoWinRows) / sizeof(Off);
}  // namespace

BattleWinRows BattleWinFixture::bwin_offsets() {
    // The second pass continues the row index but restarts the offsets, so the third data row lies
    // at 0x22000 whatever the number of functions.
    BattleWinRows r = number_rows(BattleWinRows{}, 0, BWIN_FUNCS, FUNC_ROWS, 0x100);
    return number_rows(r, BWIN_FUNCS, BWIN_ROWS - BWIN_FUNCS, DATA_ROWS, DATA_ROW_BYTES);
}
InfoWinRows BattleWinFixture::infow_offsets() {
    // Both windows share one image, so these rows start where the battle windows' rows end: with
    // 40 battle functions, the first one here would lie at 0x12800.
    InfoWinRows r = number_rows(InfoWinRows{}, 0, INFOW_FUNCS, FUNC_ROWS + 0x100 * (u32)BWIN_FUNCS, 0x100);
    return number_rows(r, INFOW_FUNCS, INFOW_ROWS - INFOW_FUNCS,
                       DATA_ROWS + DATA_ROW_BYTES * (u32)(BWIN_ROWS - BWIN_FUNCS), DATA_ROW_BYTES);
}
// At 0x100 a row there is room for 256 functions of both windows together; the data area below
// holds 480 rows of 0x1000.
static_assert(0x10000 + 0x100 * (BWIN_FUNCS + INFOW_FUNCS) <= 0x20000, "the function rows fit below the data");
static_assert(0x20000 + 0x1000 * (BWIN_ROWS - BWIN_FUNCS + INFOW_ROWS - INFOW_FUNCS) <= 0x200000,
              "the data rows fit in the image");

// Built from offsets() rather than WinFixture::OFFS: that object is another
// file's and may not be initialised yet when these are.
static BattleWinLayout fixture_bw{{"sento", nullptr}, WinFixture::offsets(), BattleWinFixture::infow_offsets(),
                                BattleWinFixture::bwin_offsets()};
// The two information window layouts have the same offsets but need separate objects, because each
// is a template argument of its own function table and gets its own image's base in SetUp().
static InfoWinLayout fixture_iw_a{{"sento", nullptr}, WinFixture::offsets(), BattleWinFixture::infow_offsets()};
static InfoWinLayout fixture_iw_b{{"sub", nullptr}, WinFixture::offsets(), BattleWinFixture::infow_offsets()};
const BattleWinLayout& BattleWinFixture::W = fixture_bw;
const InfoWinLayout& BattleWinFixture::I(int image) { return image ? fixture_iw_b : fixture_iw_a; }

std::vector<FuncTabEntry> BattleWinFixture::module_entries(int image) const {
    std::vector<FuncTabEntry> t = win_entries(image);
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    // The sub-menu image carries just the information window on top of the toolkit's entries,
    // bound to fixture_iw_b so that its addresses resolve against the second image.
    if (image) {
        add(dll_layout_entries(info_window_funcs<fixture_iw_b>));
        return t;
    }
    add(dll_layout_entries(info_window_funcs<fixture_iw_a>));
    add(dll_layout_entries(command_menu_funcs<fixture_bw>));
    add(dll_layout_entries(target_select_funcs<fixture_bw>));
    add(dll_layout_entries(front_line_funcs<fixture_bw>));
    add(dll_layout_entries(front_line_counts_funcs<fixture_bw>));
    add(dll_layout_entries(select_list_funcs<fixture_bw>));
    add(dll_layout_entries(select_list_input_funcs<fixture_bw>));
    add(dll_layout_entries(select_list_frame_funcs<fixture_bw>));
    add(dll_layout_entries(weapon_list_funcs<fixture_bw>));
    add(dll_layout_entries(item_list_funcs<fixture_bw>));
    add(dll_layout_entries(tech_lists_funcs<fixture_bw>));
    add(dll_layout_entries(overview_funcs<fixture_bw>));
    add(dll_layout_entries(player_row_funcs<fixture_bw>));
    add(dll_layout_entries(enemy_window_funcs<fixture_bw>));
    add(dll_layout_entries(analysis_window_funcs<fixture_bw>));
    add(dll_layout_entries(analysis_lists_funcs<fixture_bw>));
    add(dll_layout_entries(escort_window_funcs<fixture_bw>));
    add(dll_layout_entries(escort_select_funcs<fixture_bw>));
    add(dll_layout_entries(status_window_funcs<fixture_bw>));
    return t;
}

// The call words of the battle modules, in the order of the shared rows
// from the first call word on.
u32 BattleWinFixture::callee(const Off& jal) const {
    const BattleWinSharedRows& s = W;
    size_t i = row_index(s, jal);
    return CALLEES + 0x10 * (u32)i;
}
// Registers under the call word's own name, at the address SetUp() patched into that word, so a
// test can change the behaviour without touching the image again.
void BattleWinFixture::answer(const Off& jal, std::function<void(EeCtx*)> fn) { fake(callee(jal), std::move(fn), jal.name); }
void BattleWinFixture::answer_value(const Off& jal, s32 v) {
    answer(jal, [v](EeCtx* c) { ret(c, v); });
}

void BattleWinFixture::SetUp() {
    WinFixture::SetUp();
    if (HasFatalFailure()) return;
    // The layouts are static and outlive a test, so their bases are pointed at the current images
    // each time.
    fixture_bw.base = &image->base;
    fixture_iw_a.base = &image->base;
    fixture_iw_b.base = &image2->base;
    call(c, 0, SYS_InitTask);
    SYS_VsyncCnt.set(c, 1000);
    SYS_VsyncVal.set(c, 1);
    SYS_PadRep.set(c, 0);
    SYS_PadTrg.set(c, 0);
    fsf.clear();
    fsf_camera = fsf_font = fsf_canning = fsf_priority = 0;

    // Every call word of the shared rows reaches its own fake: 0 unless set.
    const BattleWinSharedRows& s = W;
    // Walks the rows by pointer with the end included, so the call words must stay adjacent Off
    // members from teki_data_jal to teki_kodo_jal. The defaults below have to follow this loop,
    // which sets every answer to 0.
    for (const Off* r = &s.teki_data_jal; r <= &s.teki_kodo_jal; r++) {
        put_jal(w(*r), callee(*r));
        answer_value(*r, 0);
    }
    // Defaults that keep a window's arithmetic away from zero divisors.
    answer_value(W.now_hp_jal, 1000);
    answer_value(W.max_hp_jal, 1000);
    answer_value(W.now_tp_jal, 100);
    answer_value(W.max_tp_jal, 100);
    answer_value(W.max_charge_jal, 10);
    answer_value(W.sento_stat_jal, 1);

    // The text calls.
    using namespace bwin;
    // The fakes below copy this lambda, as they run after SetUp() has returned. The returned
    // pointer is good only until the next call is recorded, since fsf may reallocate.
    auto rec = [this](const char* name, int ints, int floats) {
        FsfCall k{name, {}, {}, {}};
        for (int i = 0; i < ints; i++) k.a.push_back(arg<s32>(c, i));
        for (int i = 0; i < floats; i++) k.f.push_back(c->f[12 + i]);
        fsf.push_back(k);
        return &fsf.back();
    };
    fake(
        addr_of::FSF_SetDispArea, [=](EeCtx*) { rec("FSF_SetDispArea", 5, 0); }, "FSF_SetDispArea");
    fake(
        addr_of::FSF_SetFont,
        [=, this](EeCtx* c) {
            rec("FSF_SetFont", 1, 0);
            // Hands back the previous font, so window code can save and restore it: from 0,
            // setting 3 returns 0, and setting 0 again returns 3.
            ret(c, std::exchange(fsf_font, arg<s32>(c, 0)));
        },
        "FSF_SetFont");
    fake(
        addr_of::FSF_SetCanning,
        [=, this](EeCtx* c) {
            rec("FSF_SetCanning", 1, 0);
            // The argument is narrowed to a signed byte before it is kept, so 0xFF is stored as
            // -1.
            ret(c, std::exchange(fsf_canning, (s32)(s8)arg<s32>(c, 0)));
        },
        "FSF_SetCanning");
    fake(
        addr_of::FSF_SetPriority,
        [=, this](EeCtx* c) {
            rec("FSF_SetPriority", 1, 0);
            ret(c, std::exchange(fsf_priority, arg<s32>(c, 0)));
        },
        "FSF_SetPriority");
    fake(
        addr_of::FSF_SetFontColor, [=](EeCtx*) { rec("FSF_SetFontColor", 4, 0); }, "FSF_SetFontColor");
    fake(
        addr_of::FSF_ChangeCamera,
        [=, this](EeCtx* c) {
            rec("FSF_ChangeCamera", 1, 0);
            ret(c, std::exchange(fsf_camera, arg<s32>(c, 0)));
        },
        "FSF_ChangeCamera");
    fake(
        addr_of::FSF_MoveFocus, [=](EeCtx*) { rec("FSF_MoveFocus", 1, 2); }, "FSF_MoveFocus");
    fake(
        addr_of::FSF_SetScale,
        [=](EeCtx* c) {
            rec("FSF_SetScale", 2, 1);
            c->f[0] = 1.0f;
        },
        "FSF_SetScale");
    fake(
        addr_of::FSF_SetRegion, [=](EeCtx*) { rec("FSF_SetRegion", 3, 0); }, "FSF_SetRegion");
    fake(
        addr_of::FSF_Print, [=, this](EeCtx* c) { rec("FSF_Print", 0, 0)->text = format(c, arg(c, 0), 1); },
        "FSF_Print");
    fake(
        addr_of::FSF_PrintRegion, [=, this](EeCtx* c) { rec("FSF_PrintRegion", 0, 0)->text = format(c, arg(c, 0), 1); },
        "FSF_PrintRegion");
    // The text is the plain decimal of the first argument; the second is recorded but doesn't pad
    // it.
    fake(
        addr_of::FSF_PrintNum, [=](EeCtx* c) { rec("FSF_PrintNum", 2, 0)->text = std::to_string(arg<s32>(c, 0)); },
        "FSF_PrintNum");
    // Measures 10 pixels a byte, 20 high.
    fake(
        addr_of::FSF_CalDispSize,
        [=, this](EeCtx* c) {
            FsfCall* k = rec("FSF_CalDispSize", 3, 0);
            // The format is the fourth argument, so its values start at index 4. A text of "HP 12"
            // measures 50 by 20, and a null result pointer is skipped.
            k->text = format(c, arg(c, 3), 4);
            if (arg(c, 0)) st<float>(c, arg(c, 0), 10.0f * (float)k->text.size());
            if (arg(c, 1)) st<float>(c, arg(c, 1), 20.0f);
        },
        "FSF_CalDispSize");
}

// A guest format with integer and text arguments from argument register
// `first_arg` on: %s, %c, %%, and the integer conversions with their flags
// and widths.
std::string BattleWinFixture::format(EeCtx* c, u32 fmt, int first_arg) {
    std::string f = text(fmt), out;
    int next = first_arg;
    for (size_t i = 0; i < f.size(); i++) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        // Scans past flags, width and precision to the conversion letter. With "LV%3d/%s", 7 and
        // "AB", the result is "LV  7/AB".
        size_t j = i + 1;
        while (j < f.size() && std::string("-+ #0123456789.l").find(f[j]) != std::string::npos) j++;
        // A format that ends inside a conversion loses that tail: "50%" gives "50".
        if (j >= f.size()) break;
        std::string spec = f.substr(i, j - i + 1);
        char conv = f[j];
        char buf[256];
        if (conv == '%') out += '%';
        else if (conv == 's') out += text(arg(c, next++));
        else if (conv == 'c') out += (char)arg(c, next++);
        else {
            // The value is passed as a 32-bit integer, so length letters must go: the host's long
            // may be wider. "%08lx" becomes "%08x".
            std::string s = spec;
            s.erase(std::remove(s.begin(), s.end(), 'l'), s.end());
            std::snprintf(buf, sizeof buf, s.c_str(), arg<s32>(c, next++));
            out += buf;
        }
        i = j;
    }
    return out;
}

std::vector<FsfCall> BattleWinFixture::fsf_calls(const std::string& fn) const {
    std::vector<FsfCall> out;
    for (const FsfCall& k : fsf)
        if (k.fn == fn) out.push_back(k);
    return out;
}
std::vector<std::string> BattleWinFixture::printed() const {
    std::vector<std::string> out;
    // FSF_CalDispSize also fills in a text, but it only measures, so it is left out here.
    for (const FsfCall& k : fsf)
        if (k.fn == "FSF_Print" || k.fn == "FSF_PrintRegion" || k.fn == "FSF_PrintNum") out.push_back(k.text);
    return out;
}

void BattleWinFixture::frame(int n) {
    for (int i = 0; i < n; i++) {
        // The count moves before the pass, so the first frame after SetUp() runs at 1001. The
        // interval is read each time, and a test may change it.
        SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + SYS_VsyncVal.get(c));
        call(c, 0, SYS_TaskExec);
    }
}
std::vector<s32> BattleWinFixture::linked_prims() {
    std::vector<s32> out;
    for (s32 n = 0; n < (s32)PRIM_COUNT; n++)
        if (rd8(c, prim(n) + 20)) out.push_back(n);
    return out;
}

void BattleWinFixture::party(std::initializer_list<u8> members) {
    u32 i = 0;
    for (u8 m : members) GlbBattleSlot.set(c, i++, m);
    // Unnamed slots are emptied, so {3, 5} leaves slots 2 to 5 at 0xFF. Pass at most six members.
    for (; i < 6; i++) GlbBattleSlot.set(c, i, 0xFF);
}
void BattleWinFixture::member(u32 m, u8 chara, s8 charge, u16 tp, s16 hp) {
    u32 r = GlbPartyMemberRec::at(m);
    wr8(c, r + 0, chara);
    wr8(c, r + 1, (u8)charge);
    wr16(c, r + 2, tp);
    wr16(c, r + 4, (u16)hp);
}
// Names are keyed by the chara value given to member(), not by the member number.
void BattleWinFixture::pilot_name(u32 chara, const std::string& name) { put_text(GlbPilotRec::at(chara), name); }
void BattleWinFixture::vrek_name(u32 chara, const std::string& name) { put_text(GlbVrekRec::at(chara), name); }
void BattleWinFixture::no_enemies() {
    // Only the number halfword is overwritten; 0xFFFF there marks the slot empty, and the other
    // fields keep their old values.
    for (u32 s = 0; s < 5; s++) wr16(c, GlbEnemySlotRec::at(s), 0xFFFF);
}
void BattleWinFixture::enemy(u32 slot, u16 number, u32 hp, s8 charge, u16 chara_bits, u32 vrek_bits) {
    u32 r = GlbEnemySlotRec::at(slot);
    wr16(c, r + 0, number);
    wr32(c, r + 4, hp);
    wr8(c, r + 8, (u8)charge);
    wr16(c, r + 10, chara_bits);
    wr32(c, r + 12, vrek_bits);
}
