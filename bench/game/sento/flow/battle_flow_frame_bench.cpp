// The battle main flow's and the sub-menu core's benchmarks, each against
// a plain C++ loop doing the same work on host arrays, in the same run.
//
// Run:
//     ninja -C build battle_flow_frame_bench
//     bench/run.sh battle_flow_frame_bench     (five runs, the ratios against the goals)
//     build/bench/battle_flow_frame_bench      (one run)
//
// BM_QueryEquipment: SBMF_GlbQueryEquipment on the flow fixture's sub-menu
// image for a unit with six pieces (one of each category, the arm piece at
// position 3) and ten parts (kinds 0-9), the new piece and every placed
// piece selecting all 13 special lists, and every list full of items that
// name nothing: each special-list search the conditions make runs through
// all 52 places of all 13 lists, and the piece is accepted (-1). No call
// leaves the sub-menu's own functions (checked).
//
// BM_HostQueryEquipment: the same query as plain C++ over host copies of
// the item, piece and part records, the unit's entries and parts and the
// lists, taken from the guest's memory after its set-up; its answer is
// compared with the guest's.
//
// BM_PartyPanelFrame: one frame of the party panel's task on the flow
// fixture's sub-menu image over a full party (the party panel fixture's
// tables and party, its six member panels built): the selection state with
// the cursor on position 2 and no pad input, then the drawing of the three
// front-line and three escort panels by the window toolkit of the image
// (flat parts, digit fields, cursor pulse). Position 1 is dimmed by its
// Vrek's ailment, positions 4 and 5 show an ailment icon. Every call that
// leaves the image's code reaches a counting stand-in instead of the fixture's
// logging fakes: the FSF_ text calls, B3D_Get2DDrawPrim (the prims are the
// fixture's, in guest memory) and the unit data (HP and maximum HP by
// character, one ailment code per slot). The timed frames reach no logging
// fake (checked).
//
// BM_HostPartyPanelFrame: the same frame as plain C++ on host copies of the
// panel's work, the party's records, the part, digit, icon, cursor-colour
// and experience tables and the prims: the fade and cursor phase, each
// panel's brightness and place, its parts' colours, bucket and position,
// its digit fields, icon, cursor pulse and hidden cursor parts. In set-up
// one frame of each from the same start is run and every prim compared.
// WIN_Draw runs the flat-part update in place of its calls while the table
// holds the image's own, each record through one view; the guest frame's
// time goes mostly to that update, with its request in guest memory and one
// call by guest address per part (B3D_Get2DDrawPrim), and to the other
// stand-in calls. Measured 6.3 us against 1.07 us, 5.9x (10.0x before the
// in-place update and the views).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/sub/menu/chara_panel_fixture.h"
#include "game/sub/menu/sobi_records.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

namespace {

// ---- the equipment query ---------------------------------------------------------------

class QueryMachine : public FlowFixture {
public:
    void TestBody() override {}
    std::string error;
    static constexpr u32 SLOT = 0, CHARA = 4;
    static constexpr u16 NEW_ITEM = 150;
    static constexpr u32 ALL_LISTS = 0x2 | 0x8 | 0x20 | 0x80 | 0x3FE00;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        party({1, 0xFF});
        member(1, (u8)CHARA, 0, 0, 100);
        u32 unit = GlbVrekRec::at(CHARA);
        // Pieces 100-105 of categories 0-5 at their positions, the new piece
        // of category 1.
        const u16 pos[6] = {0, 1, 2, 3, 4, 5};
        for (u16 k = 0; k < 6; k++) {
            piece((u16)(100 + k), (u16)(100 + k), (u8)k);
            st<u16>(c, SobiGrid::pos(unit, k), pos[k]);
            st<u16>(c, SobiGrid::item(unit, k), (u16)(100 + k));
        }
        piece(NEW_ITEM, NEW_ITEM, 1);
        for (u16 k = 0; k < 10; k++) {
            u16 item = (u16)(200 + k);
            GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 2);
            GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(50 + k));
            GlbPartsRec::kind.set(c, GlbPartsRec::at(50 + k), (u8)k);
            SobiGrid::parts.set(c, unit, k, item);
        }
        for (u32 k = 0; k < SobiSpcList::LISTS * SobiSpcList::PLACES; k++)
            st<u16>(c, s(S.spc_lists) + 2 * k, (u16)(400 + k % 300));
        if (query() != -1) return fail("the query refuses the piece");
        if (!calls.empty()) return fail("the query reached a fake");
    }
    s32 query() { return call<s32>(c, 0, s(S.SBMF_GlbQueryEquipment), SLOT, (u32)NEW_ITEM, 0u, 0u); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 lists() const { return s(S.spc_lists); }
    void done() { TearDown(); }

private:
    void piece(u16 item, u16 index, u8 cat) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
        u32 q = GlbEquipRec::at(index);
        GlbEquipRec::mountKind.set(c, q, cat);
        GlbEquipRec::category.set(c, q, 1);
        GlbEquipRec::pieceWord.set(c, q, ALL_LISTS);
    }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The query on host arrays.
struct HostQuery {
    struct Item {
        u8 cls;
        u16 index;
    };
    struct Piece {
        u8 cat, sub;
        u32 bits;
    };
    std::vector<Item> items;
    std::vector<Piece> pieces;
    std::vector<u8> part_kind;
    std::array<std::array<u16, SobiSpcList::PLACES>, SobiSpcList::LISTS> lists{};
    std::array<u16, 6> pos{}, item{};
    std::array<u16, 10> parts{};

    void read(EeCtx* c, u32 lists_at, u32 unit) {
        items.resize(GlbItemRec::COUNT);
        for (u32 i = 0; i < GlbItemRec::COUNT; i++)
            items[i] = {GlbItemRec::itemClass.get(c, GlbItemRec::at(i)), GlbItemRec::index.get(c, GlbItemRec::at(i))};
        pieces.resize(GlbEquipRec::COUNT);
        for (u32 i = 0; i < GlbEquipRec::COUNT; i++) {
            u32 q = GlbEquipRec::at(i);
            pieces[i] = {GlbEquipRec::mountKind.get(c, q), GlbEquipRec::category.get(c, q), GlbEquipRec::pieceWord.get(c, q)};
        }
        part_kind.resize(GlbPartsRec::COUNT);
        for (u32 i = 0; i < GlbPartsRec::COUNT; i++) part_kind[i] = GlbPartsRec::kind.get(c, GlbPartsRec::at(i));
        for (u32 n = 0; n < SobiSpcList::LISTS; n++)
            for (u32 k = 0; k < SobiSpcList::PLACES; k++) lists[n][k] = ld<u16>(c, lists_at + SobiSpcList::SIZE * n + 2 * k);
        for (u32 e = 0; e < 6; e++) pos[e] = ld<u16>(c, SobiGrid::pos(unit, e)), item[e] = ld<u16>(c, SobiGrid::item(unit, e));
        for (u32 i = 0; i < 10; i++) parts[i] = SobiGrid::parts.get(c, unit, i);
    }
    const Piece& piece(u16 i) const { return pieces[items[i].index]; }
    s32 code(u16 a, u16 p, s32 side) const {
        const Item& it = items[a];
        if (it.cls == 1) {
            switch (pieces[it.index].cat) {
            case 0: return 8;
            case 1: return 10;
            case 2: return 18;
            case 3: return p == 3 && side == 0 ? 12 : p == 4 && side == 1 ? 14 : -1;
            case 4: return 16;
            default: return -1;
            }
        }
        if (it.cls == 2) {
            u8 k = part_kind[it.index];
            if (k == 0) return 22;
            if (k == 1 || k == 2) return side == (k == 1 ? 0 : 1) ? 21 : -1;
            if (k == 3 || k == 4) return side == (k == 3 ? 0 : 1) ? 20 : -1;
            return k == 5 ? -1 : 19;
        }
        return -1;
    }
    s32 spc(u32 bits, u16 a, u16 p, u16 b, s32 side) const {
        s32 k = code(a, p, side);
        if (k < 0 || b == 0xFFFF) return -1;
        for (u32 bit = 0; bit < 20; bit++) {
            int n = SobiSpcList::list_of(bit);
            if (n < 0 || !(bits & (1u << bit))) continue;
            for (u16 v : lists[(u32)n])
                if (v == b) return k;
        }
        return -1;
    }
    s32 cat_rule(u32 bits, u8 cat, u16 placed, u16 p) const {
        if (items[placed].cls != 1) return -1;
        const Piece& q = piece(placed);
        if ((bits & 0x1) && q.cat == 0 && q.sub != 0 && placed != 612) return 7;
        if ((bits & 0x4) && q.cat == 1) return 9;
        if ((bits & 0x100) && q.cat == 2) return 17;
        if ((bits & 0x10) && q.cat == 3) return p == 3 ? 11 : p == 4 ? 13 : -1;
        if ((bits & 0x40) && q.cat == 4) return 15;
        (void)cat;
        return -1;
    }
    s32 cat_rev(u8 cat, u32 bits, u8 placed, u16 p) const {
        bool f = ((bits & 0x1) && cat == 0) || ((bits & 0x4) && cat == 1) || ((bits & 0x100) && cat == 2) ||
                 ((bits & 0x10) && cat == 3) || ((bits & 0x40) && cat == 4);
        if (!f) return -1;
        switch (placed) {
        case 0: return 8;
        case 1: return 10;
        case 2: return 18;
        case 3: return p == 3 ? 12 : p == 4 && cat >= 2 ? 14 : -1;
        case 4: return 16;
        default: return -1;
        }
    }
    s32 query(u16 it) const {
        u16 count[10] = {};
        u32 pos3 = 0, pos4 = 0;
        bool zero_sub = false, open0 = false;
        for (u32 e = 0; e < 6; e++) {
            if (item[e] == 0xFFFF) continue;
            const Piece& q = piece(item[e]);
            if (q.cat < 10) count[q.cat]++;
            if (q.cat != 5) pos3 += pos[e] == 3, pos4 += pos[e] == 4;
            zero_sub |= q.sub == 0;
            open0 |= (q.cat == 5 && pos[e] == 0) || item[e] == 612;
        }
        const Piece& n = piece(it);
        s32 side = n.cat <= 1 ? 0 : n.cat == 4 ? 1 : -1;
        auto skipped = [&](u16 placed) { return side == -1 && n.cat == 3 && piece(placed).cat == 3; };
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF && !skipped(item[e]))
                if (s32 k = spc(n.bits, item[e], pos[e], item[e], side); k >= 0) return k;
        static constexpr u32 order[10] = {6, 7, 8, 9, 1, 2, 3, 4, 5, 0};
        for (u32 i : order) {
            u16 p = parts[i];
            if (p == 0xFFFF) continue;
            u8 kind = part_kind[items[p].index];
            if (side == -1 && n.cat == 3 && (kind == 2 || kind == 3)) continue;
            if (s32 k = spc(n.bits, p, 0xFFFF, p, side); k >= 0) return k;
        }
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF && !skipped(item[e]))
                if (s32 k = spc(piece(item[e]).bits, item[e], pos[e], it, side); k >= 0) return k;
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF)
                if (s32 k = cat_rule(n.bits, n.cat, item[e], pos[e]); k >= 0) return k;
        for (u32 e = 0; e < 6; e++)
            if (item[e] != 0xFFFF) {
                const Piece& q = piece(item[e]);
                if (s32 k = cat_rev(n.cat, q.bits, q.cat, pos[e]); k >= 0) return k;
            }
        switch (n.cat) {
        case 0: return count[0] >= 1 && !zero_sub && !open0 ? 2 : -1;
        case 1: return count[1] >= 2 ? 3 : -1;
        case 2: return count[2] >= 1 ? 4 : -1;
        case 3: return pos3 + pos4 >= 2 ? 5 : -1;
        case 4: return pos4 != 0 || count[4] != 0 ? 6 : -1;
        default: return -1;
        }
    }
};

void BM_QueryEquipment(benchmark::State& state) {
    auto m = std::make_unique<QueryMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(m->query());
    if (m->error.empty() && m->logged()) state.SkipWithError("a timed query reached a fake");
    m->done();
}
BENCHMARK(BM_QueryEquipment)->Unit(benchmark::kMicrosecond);

void BM_HostQueryEquipment(benchmark::State& state) {
    auto m = std::make_unique<QueryMachine>();
    m->init();
    if (!m->error.empty()) state.SkipWithError(m->error.c_str());
    auto h = std::make_unique<HostQuery>();
    h->read(m->context(), m->lists(), GlbVrekRec::at(QueryMachine::CHARA));
    if (m->error.empty() && h->query(QueryMachine::NEW_ITEM) != m->query()) state.SkipWithError("the host answers otherwise");
    m->done();
    const HostQuery& q = *h;
    u16 it = QueryMachine::NEW_ITEM;
    for (auto _ : state) {
        benchmark::DoNotOptimize(it);
        benchmark::DoNotOptimize(q.query(it));
    }
}
BENCHMARK(BM_HostQueryEquipment)->Unit(benchmark::kMicrosecond);
// goal: BM_QueryEquipment within 3x of BM_HostQueryEquipment

// ---- the party panel frame ---------------------------------------------------------------

// What the frame's calls out of the sub-menu's code (text, prims, unit data)
// reach: stand-ins that count, answering what the panel reads.
struct PanelCounts {
    u64 text = 0, prim = 0, unit = 0;
    s32 camera = 0;
};
PanelCounts panel_counts;
// The unit data the stand-ins answer from, by character and by battle slot.
struct PanelUnits {
    std::array<s32, 256> hp{};
    s32 max_hp = 0;
    std::array<u8, 6> vrek{}, pilot{};  // one ailment code each, 0xFF none
};
PanelUnits panel_units;
u32 panel_prims = 0, panel_prim_size = 0, panel_prim_count = 0;

void panel_text(EeCtx*) { panel_counts.text++; }
void panel_camera(EeCtx* c) {
    panel_counts.text++;
    ret(c, std::exchange(panel_counts.camera, arg<s32>(c, 0)));
}
void panel_prim(EeCtx* c) {
    panel_counts.prim++;
    u32 n = arg(c, 0);
    ret(c, panel_prims + panel_prim_size * (n < panel_prim_count ? n : 0));
}
// HP, maximum HP (9999 at most), the third value, melee, shooting, armour, speed.
void panel_vrek_param(EeCtx* c) {
    panel_counts.unit++;
    u32 chara = arg(c, 0) & 0xFF, out = arg(c, 1);
    const s32 v[7] = {panel_units.hp[chara], panel_units.max_hp, 30 + (s32)chara, 1, 2, 3, 4};
    for (u32 i = 0; i < 7; i++) st<s32>(c, out + 4 * i, v[i]);
}
void panel_vrek_chk(EeCtx* c) {
    panel_counts.unit++;
    u32 unit = arg(c, 0);
    ret(c, unit < 6 && panel_units.vrek[unit] == arg<u8>(c, 1) ? 1 : 0);
}
template <std::array<u8, 6> PanelUnits::*list>
void panel_codes(EeCtx* c) {
    panel_counts.unit++;
    u32 unit = arg(c, 0), out = arg(c, 1);
    u8 code = unit < 6 ? (panel_units.*list)[unit] : (u8)0xFF;
    st<u8>(c, out, code);
    if (code != 0xFF) st<u8>(c, out + 1, 0xFF);
    ret(c, code != 0xFF ? 1 : 0);
}

class PanelMachine : public CharaPanelFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;
    static constexpr u32 prims = PRIMS, prim_size = PRIM_SIZE, prim_count = PRIM_COUNT;
    static constexpr u8 CURSOR = 2;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        // Position 1 dimmed by its Vrek's ailment 6, position 4 with a pilot
        // ailment, position 5 with the Vrek's icon; the cursor on position 2.
        vrek_codes[1] = {6};
        pilot_codes[4] = {3};
        vrek_codes[5] = {0};
        max_hp = 12000;
        // Parts of several colours and priority offsets; the cursor's colours.
        for (const Off* t : {&S.cp_front_f4, &S.cp_escort_f4})
            for (u32 i = 0; i < 46; i++) {
                u32 r = s(*t) + WINF4Part::SIZE * i;
                put(r, {(u8)(40 + 4 * i), (u8)(250 - 3 * i), (u8)(7 * i), 255});
                wr8(c, r + 12, (u8)(i % 3));
            }
        for (u32 i = 0; i < 16; i++) wr8(c, s(S.cp_cursor_colours) + i, (u8)(100 + 9 * i));
        six_panels();
        op(S.SUBGAMEN_CharaPanelSelectChara, (u32)CURSOR);
        frame();
        if (!task()) return fail("no party panel");
        if (W::state.get(c, work()) != chara_panel::ST_SELECT) return fail("the party panel is not selecting");
        install();
        calls.clear();
    }
    void install() {
        panel_counts = {};
        panel_units = {};
        panel_prims = prims, panel_prim_size = prim_size, panel_prim_count = prim_count;
        for (u32 m = 0; m < 6; m++) {
            u32 rec = GlbPartyMemberRec::at(m);
            panel_units.hp[GlbPartyMemberRec::chara.get(c, rec)] = GlbPartyMemberRec::hp.get(c, rec);
        }
        panel_units.max_hp = max_hp < 9999 ? max_hp : 9999;
        for (u32 u = 0; u < 6; u++) {
            panel_units.vrek[u] = vrek_codes[u].empty() ? (u8)0xFF : vrek_codes[u][0];
            panel_units.pilot[u] = pilot_codes[u].empty() ? (u8)0xFF : pilot_codes[u][0];
        }
        plain.begin();
        for (u32 a :
             {addr_of::FSF_SetDispArea, addr_of::FSF_SetCanning, addr_of::FSF_SetPriority, addr_of::FSF_SetFontColor,
              addr_of::FSF_SetFont, addr_of::FSF_FlagOn, addr_of::FSF_FlagOff, addr_of::FSF_MoveFocus,
              addr_of::FSF_Print, addr_of::FSF_SetRegion, addr_of::FSF_PrintRegion, addr_of::FSF_PrintNum})
            plain.put(a, panel_text);
        plain.put(addr_of::FSF_ChangeCamera, panel_camera);
        plain.put(addr_of::B3D_Get2DDrawPrim, panel_prim);
        plain.put(s(S.ComonNaibu_GetVrekParam), panel_vrek_param);
        plain.put(s(S.Naibu_VrekJyotaiChk), panel_vrek_chk);
        plain.put(s(S.Naibu_GetVrekJyotaiIjyo), panel_codes<&PanelUnits::vrek>);
        plain.put(s(S.Naibu_GetCharJyotaiIjyo), panel_codes<&PanelUnits::pilot>);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
    }
    // One frame of the party panel: its task, in the selection state with no
    // pad input, then the drawing of the six member panels.
    void frame_once() { call(c, 0, s(S.SUBGAMEN_CharaPanelTask), task()); }
    u32 task() { return ld<u32>(c, s(S.chara_panel_task)); }
    u32 panel_work() { return work(); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 row(const Off& r) const { return s(r); }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The party panel's frame on host arrays: the work's fade and cursor phase,
// each member panel's brightness and place, its parts' flat update, its
// digit fields, ailment icon, cursor animation and hidden cursor parts,
// written to host copies of the prims.
struct HostPanels {
    struct Prim {
        u16 flags;
        u8 rgba[4][4];
        u8 bucket;
        s16 texture;
        u16 u, v, w, h;
        float scale, x, y, z;
    };
    struct Part {
        u8 rgba[4];
        u8 pri;
    };
    struct Uv {
        s16 texture;
        u16 u, v, w, h;
    };
    static constexpr s32 PANEL_X = 118, PANEL_W = 389, FRONT_Y = 47, FRONT_PITCH = 72, ESCORT_Y = 263,
                         ESCORT_PITCH = 56, PANEL_PRI = 138, MAX_LEVEL = 50;
    static constexpr s32 P_CURSOR = 10, P_HP = 13, P_MAX_HP = 18, P_TP = 23, P_MAX_TP = 27, P_EXP = 31, P_LEVEL = 39,
                         P_ICON1 = 41, P_ICON2 = 42, P_CURSOR_A = 43, P_CURSOR_B = 44;

    std::vector<Prim> prims;
    std::array<std::array<Part, 46>, 2> parts{};
    std::array<s32, 2> part_count{}, height{};
    std::array<Uv, 10> digit{}, icon{};
    std::array<u8, 16> cursor_colour{};
    std::array<u32, 52> exp_table{};
    // The party: slot -> member, member -> character and TP; by character
    // the pilot's level, experience and maximum TP, the Vrek's HP.
    std::array<u8, 6> slot{}, chara{};
    std::array<s16, 6> tp{};
    std::array<u8, 256> level{};
    std::array<u32, 256> exp{};
    std::array<u16, 256> max_tp{};
    PanelUnits units;
    // The panel's work.
    s8 fade = 0, phase = 0;
    u32 suspended = 0;
    u8 first_pick = 0, cursor = 0, front = 0, escort = 0;
    std::array<u16, 3> front_prim{}, escort_prim{};

    std::string read(PanelMachine& m) {
        EeCtx* c = m.context();
        using S = PanelMachine;
        using PR = ::B3D2DPrim;
        prims.resize(S::prim_count);
        for (u32 n = 0; n < S::prim_count; n++) {
            u32 a = S::prims + S::prim_size * n;
            Prim& p = prims[n];
            p.flags = PR::flags.get(c, a);
            for (u32 k = 0; k < 4; k++)
                for (u32 i = 0; i < 4; i++) p.rgba[k][i] = ld<u8>(c, a + PR::rgba + 4 * k + i);
            p.bucket = PR::priority.get(c, a);
            p.texture = PR::texture.get(c, a);
            p.u = PR::u.get(c, a), p.v = PR::v.get(c, a), p.w = PR::w.get(c, a), p.h = PR::h.get(c, a);
            p.scale = PR::scale.get(c, a), p.x = PR::x.get(c, a), p.y = PR::y.get(c, a), p.z = PR::z.get(c, a);
        }
        const SubMenuLayout& L = FlowFixture::S;
        u32 sizes = m.row(L.cp_frame_sizes);
        for (u32 k = 0; k < 2; k++) {
            u32 kinds = m.row(k ? L.cp_escort_kinds : L.cp_front_kinds), f4 = m.row(k ? L.cp_escort_f4 : L.cp_front_f4);
            height[k] = ld<s32>(c, sizes + 12 * k + 4);
            part_count[k] = k ? 46 : 45;
            for (s32 i = 0; i < part_count[k]; i++) {
                if (ld<u8>(c, kinds + (u32)i) != WIN_KIND_F4) return "a part that is not flat";
                u32 r = f4 + WINF4Part::SIZE * (u32)i;
                for (u32 ch = 0; ch < 4; ch++) parts[k][(u32)i].rgba[ch] = ld<u8>(c, r + ch);
                parts[k][(u32)i].pri = WINF4Part::pri.get(c, r);
            }
        }
        auto uv = [&](u32 e, u32 tex_table, bool word) {
            s32 t = WINUVRect::tex.get(c, e);
            s16 tex = word ? (s16)ld<u32>(c, tex_table + 4 * (u32)t) : (s16)ld<u16>(c, tex_table + 4 * (u32)t);
            return Uv{tex, WINUVRect::u.get(c, e), WINUVRect::v.get(c, e), WINUVRect::w.get(c, e), WINUVRect::h.get(c, e)};
        };
        for (u32 k = 0; k < 10; k++) {
            digit[k] = uv(m.row(L.cp_uv) + 140 + WINUVRect::SIZE * k, m.row(L.tex_table), true);
            icon[k] = uv(m.row(L.cp_icons) + WINUVRect::SIZE * k, m.row(L.cp_icon_tex), false);
        }
        for (u32 i = 0; i < 16; i++) cursor_colour[i] = ld<u8>(c, m.row(L.cp_cursor_colours) + i);
        for (u32 n = 0; n < 52; n++) exp_table[n] = ld<u32>(c, m.row(L.cp_exp) + 4 * n);
        for (u32 i = 0; i < 6; i++) {
            slot[i] = GlbBattleSlot.get(c, i);
            u32 rec = GlbPartyMemberRec::at(i);
            chara[i] = GlbPartyMemberRec::chara.get(c, rec);
            tp[i] = GlbPartyMemberRec::tp.get(c, rec);
            u32 pilot = GlbPilotRec::at(chara[i]);
            level[chara[i]] = GlbPilotRec::level.get(c, pilot);
            exp[chara[i]] = GlbPilotRec::exp.get(c, pilot);
            max_tp[chara[i]] = (u16)GlbPilotRec::maxTp.get(c, pilot);
        }
        units = panel_units;
        using Wk = CharaPanelWork;
        u32 w = m.panel_work();
        fade = Wk::fade.get(c, w), phase = Wk::phase.get(c, w), suspended = Wk::suspended.get(c, w);
        first_pick = Wk::first_pick.get(c, w), cursor = Wk::cursor.get(c, w);
        front = Wk::front.get(c, w), escort = Wk::escort.get(c, w);
        for (u32 i = 0; i < 3; i++) front_prim[i] = Wk::front_prim.get(c, w, i), escort_prim[i] = Wk::escort_prim.get(c, w, i);
        return "";
    }

    static s32 digits_of(s32 v) {
        s32 n = 1;
        for (s32 q = v / 10; q != 0; q /= 10) n++;
        return n;
    }
    void put_digits(s32 first, s32 value, s32 room) {
        u32 mag = value < 0 ? 0u - (u32)value : (u32)value;
        for (s32 i = 0; i < room; i++, mag /= 10) {
            const Uv& d = digit[mag % 10];
            Prim& p = prims[(u32)(first + i)];
            p.texture = d.texture, p.u = d.u, p.v = d.v, p.w = d.w, p.h = d.h;
        }
    }
    void hide(s32 n) { prims[(u32)n].flags &= (u16)~1u; }
    // The number's digits from the field's first prim, the rest hidden.
    void number(s32 first, s32 value, s32 count) {
        s32 n = digits_of(value);
        put_digits(first, value, n < count ? n : count);
        for (s32 i = n; i < count; i++) hide(first + i);
    }
    // The same digits on the field's last prims, its first prims hidden.
    void number_right(s32 first, s32 value, s32 count) {
        s32 n = digits_of(value), s = count - n;
        if (s < 0) return put_digits(first, value, count);
        put_digits(first + s, value, n);
        for (s32 i = 0; i < s; i++) hide(first + i);
    }

    void panel(u32 k, u32 row, u32 position, s32 bright) {
        s32 f = k ? escort_prim[row] : front_prim[row], e = (s32)k;
        s32 b = units.vrek[position] == 6 ? bright * 4 / 10 : first_pick == position ? 128 : bright;
        u8 mem = slot[position], ch = chara[mem];
        s32 hp = units.hp[ch], max_hp = units.max_hp;
        s32 y = k ? ESCORT_Y + ESCORT_PITCH * (s32)row : FRONT_Y + FRONT_PITCH * (s32)row;
        float cx = (float)(PANEL_X + PANEL_W / 2), cy = (float)(y + height[k] / 2);
        u8 bucket = (u8)PANEL_PRI;
        for (s32 i = 0; i < part_count[k]; i++) {
            const Part& q = parts[k][(u32)i];
            Prim& p = prims[(u32)(f + i)];
            p.flags |= 1;
            for (u32 ch3 = 0; ch3 < 3; ch3++) p.rgba[0][ch3] = (u8)(q.rgba[ch3] * b / 255);
            p.rgba[0][3] = (u8)(q.rgba[3] * 255 / 255);
            p.bucket = (u8)(bucket - q.pri);
            p.scale = 1.0f, p.x = cx, p.y = cy, p.z = 65535.0f;
        }
        u32 lv = level[ch];
        u32 next = lv < (u32)MAX_LEVEL ? exp_table[lv + 1] - exp[ch] : 0;
        number(f + P_HP + e, hp, 4);
        number(f + P_TP + e, tp[mem], 3);
        number(f + P_LEVEL + e, (s32)lv, 2);
        number(f + P_EXP + e, (s32)next, 6);
        number_right(f + P_MAX_HP + e, max_hp, 4);
        number_right(f + P_MAX_TP + e, max_tp[ch], 3);
        // The ailment icon: the Vrek's when its list starts with 0, else the pilot's.
        u8 v = units.vrek[position], pc = units.pilot[position];
        s32 icon1 = f + P_ICON1 + e;
        if (v == 0 || pc != 0xFF) {
            const Uv& d = icon[v == 0 ? 9 : pc];
            Prim& p = prims[(u32)icon1];
            p.texture = d.texture, p.u = d.u, p.v = d.v, p.w = d.w, p.h = d.h;
        } else {
            hide(icon1);
        }
        hide(f + P_ICON2 + e);
        // The cursor's pulse, then its parts hidden off the cursor.
        s32 t = phase < 32 ? phase : 64 - phase;
        Prim& cp = prims[(u32)(f + P_CURSOR + e)];
        for (u32 q = 0; q < 4; q++)
            for (u32 i = 0; i < 3; i++)
                cp.rgba[q][i] = (u8)(t * cursor_colour[4 * WIN_CORNER[q] + i] / 32 * bright / 255);
        if (cursor != position) {
            hide(f + P_CURSOR_B + e);
            hide(f + P_CURSOR_A + e);
            hide(f + P_CURSOR + e);
        }
    }
    void frame() {
        if (suspended == 1) {
            if (fade > 0) fade--;
            phase = 32;
        } else {
            if (fade < 4) fade++;
            phase = (s8)((phase + 1) % 64);
        }
        s32 bright = 128 + fade * 127 / 4;
        for (u32 i = 0; i < front; i++) panel(0, i, i, bright);
        for (u32 j = 0; j < escort; j++) panel(1, j, 3 + j, bright);
    }
};

// The first prim field where the host's frame and the guest's differ, "" when none.
std::string compare(PanelMachine& m, const HostPanels& h) {
    EeCtx* c = m.context();
    using PR = ::B3D2DPrim;
    for (u32 n = 0; n < PanelMachine::prim_count; n++) {
        u32 a = PanelMachine::prims + PanelMachine::prim_size * n;
        const HostPanels::Prim& p = h.prims[n];
        std::string at = "prim " + std::to_string(n);
        if (PR::flags.get(c, a) != p.flags) return at + ": flags";
        for (u32 k = 0; k < 4; k++)
            for (u32 i = 0; i < 4; i++)
                if (ld<u8>(c, a + PR::rgba + 4 * k + i) != p.rgba[k][i]) return at + ": colour";
        if (PR::priority.get(c, a) != p.bucket) return at + ": bucket";
        if (PR::texture.get(c, a) != p.texture || PR::u.get(c, a) != p.u || PR::v.get(c, a) != p.v ||
            PR::w.get(c, a) != p.w || PR::h.get(c, a) != p.h)
            return at + ": texture";
        if (PR::scale.get(c, a) != p.scale || PR::x.get(c, a) != p.x || PR::y.get(c, a) != p.y || PR::z.get(c, a) != p.z)
            return at + ": place";
    }
    return "";
}

// The set-up of both benchmarks: the machine, its host copy, one frame on
// each from the same start, compared; the frame must also have reached
// only the counting stand-ins and drawn six panels.
std::string check_panels(PanelMachine& m, HostPanels& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    if (std::string e = h.read(m); !e.empty()) return e;
    if (h.front + h.escort != 6) return "not six panels";
    m.frame_once();
    h.frame();
    if (m.logged()) return "the frame reached a logging fake";
    if (panel_counts.unit != 6 * 4) return "not six panels drawn";
    return compare(m, h);
}

void BM_PartyPanelFrame(benchmark::State& state) {
    auto m = std::make_unique<PanelMachine>();
    auto h = std::make_unique<HostPanels>();
    std::string e = check_panels(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    PanelCounts before = panel_counts;
    for (auto _ : state) {
        m->frame_once();
        benchmark::ClobberMemory();
    }
    if (e.empty() && m->logged()) state.SkipWithError("a timed frame reached a logging fake");
    // The stand-ins' calls a frame.
    using C = benchmark::Counter;
    state.counters["text_calls"] = C((double)(panel_counts.text - before.text), C::kAvgIterations);
    state.counters["prim_calls"] = C((double)(panel_counts.prim - before.prim), C::kAvgIterations);
    m->done();
}
BENCHMARK(BM_PartyPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_HostPartyPanelFrame(benchmark::State& state) {
    auto m = std::make_unique<PanelMachine>();
    auto h = std::make_unique<HostPanels>();
    std::string e = check_panels(*m, *h);
    if (!e.empty()) state.SkipWithError(e.c_str());
    m->done();
    for (auto _ : state) {
        h->frame();
        benchmark::DoNotOptimize(h->prims.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostPartyPanelFrame)->Unit(benchmark::kMicrosecond);
// goal: BM_PartyPanelFrame within 3x of BM_HostPartyPanelFrame

}  // namespace
