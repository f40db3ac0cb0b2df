// A battle frame with the battle windows open against a plain C++ loop
// writing the same prim fields to host structs, in the same run.
//
// Run:
//     ninja -C build battle_windows_bench
//     bench/run.sh battle_windows_bench     (five runs, the ratio against the goal)
//     build/bench/battle_windows_bench      (one run)
// The goal (the line at the end): BM_BattleWindowsFrame within 3x of
// BM_HostWindowPrims.
//
// BM_BattleWindowsFrame: one task pass of the battle image (the vsync count
// advanced by the frame interval, then SYS_TaskExec) with the command menu
// of unit 0, the front-line window, the escort window, the status window,
// the enemy window (three enemies) and the information window (a static
// message) open and done opening. The windows' tables are the tests'
// fixtures' own (each fixture set up on its own, what it wrote over the
// bare fixture copied in); the party, its members and the enemies are set
// here. Every call leaving the windows and the toolkit reaches a counting
// stand-in instead of the fixture's logging fakes: the FSF_ text calls, the
// sound driver's start, the B3D prim, camera and texture calls (the prims
// are the fixture's, in guest memory) and the call words of the other battle
// modules, answering fixed values (the unit records from the global game
// data). The timed frames reach no logging fake (checked).
//
// BM_HostWindowPrims: a plain C++ loop over host structs of the prims the
// frame writes (226 of them, in all six windows): for each such prim the
// fields the frame writes, each computed the way the toolkit's drawing
// computes it (colours scaled by the brightness and the alpha factor, the
// bucket from the priority, the positions as floats) from host inputs set
// from the guest's frame; the toolkit's flat and gouraud updates, most of
// the prims, as straight code, any other set of fields field by field. Which prims and fields a frame writes is found before
// timing: two frames over the prims filled with two different bytes. The
// host's prims are compared with the guest's after its frame.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/common/info_window/info_window_fixture.h"
#include "game/sento/windows/command_menu_fixture.h"
#include "game/sento/windows/enemy_fixture.h"
#include "game/sento/windows/escort_fixture.h"
#include "game/sento/windows/front_line_fixture.h"
#include "game/sento/windows/status_window_fixture.h"
#include "bench/common/sento_bench_setup.h"

namespace {

using PR = ::B3D2DPrim;
constexpr int WARM_FRAMES = 60;

// ---- the counting stand-ins ------------------------------------------------------------

struct Counts {
    u64 text = 0, sound = 0, prim = 0, module = 0, other = 0;
    s32 font = 0, canning = 0, priority = 0, camera = 0;
};
Counts counts;

// The window fixture's addresses, for the stand-ins.
struct BenchAddr : BattleWinFixture {
    static constexpr u32 prims = PRIMS, prim_size = PRIM_SIZE, prim_count = PRIM_COUNT, cams = CAMS;
};

void text_call(EeCtx*) { counts.text++; }
void text_font(EeCtx* c) {
    counts.text++;
    ret(c, std::exchange(counts.font, arg<s32>(c, 0)));
}
void text_canning(EeCtx* c) {
    counts.text++;
    ret(c, std::exchange(counts.canning, (s32)(s8)arg<s32>(c, 0)));
}
void text_priority(EeCtx* c) {
    counts.text++;
    ret(c, std::exchange(counts.priority, arg<s32>(c, 0)));
}
void text_camera(EeCtx* c) {
    counts.text++;
    ret(c, std::exchange(counts.camera, arg<s32>(c, 0)));
}
void text_scale(EeCtx* c) {
    counts.text++;
    c->f[0] = 1.0f;
}
// Every text measures 100 by 20.
void text_measure(EeCtx* c) {
    counts.text++;
    u32 wd = arg(c, 0), ht = arg(c, 1);
    if (wd) st<float>(c, wd, 100.0f);
    if (ht) st<float>(c, ht, 20.0f);
}
void sound_start(EeCtx* c) {
    counts.sound++;
    ret(c, 0);
}
void prim_get(EeCtx* c) {
    counts.prim++;
    u32 n = arg(c, 0);
    ret(c, BenchAddr::prims + BenchAddr::prim_size * (n < BenchAddr::prim_count ? n : 0));
}
void prim_link(EeCtx* c) {
    counts.prim++;
    u32 n = arg(c, 0);
    if (n < BenchAddr::prim_count) wr8(c, BenchAddr::prims + BenchAddr::prim_size * n + 20, 1);
    ret(c, 1);
}
void prim_unlink(EeCtx* c) {
    counts.prim++;
    u32 n = arg(c, 0);
    if (n < BenchAddr::prim_count) wr8(c, BenchAddr::prims + BenchAddr::prim_size * n + 20, 0);
    ret(c, 1);
}
void camera_get(EeCtx* c) {
    counts.other++;
    u32 s = arg(c, 0);
    ret(c, s < 32 ? BenchAddr::cams + 128 * s : 0u);
}
void answer_one(EeCtx* c) {
    counts.other++;
    ret(c, 1);
}
void answer_arg4(EeCtx* c) {
    counts.other++;
    ret(c, arg<s32>(c, 4));
}
template <s32 V>
void module_value(EeCtx* c) {
    counts.module++;
    ret(c, V);
}
// A party unit's records, -1 for an empty slot.
void module_mikata(EeCtx* c) {
    counts.module++;
    win_fixture_mikata_records(c);
}
// An enemy unit's records.
void module_teki(EeCtx* c) {
    counts.module++;
    u32 u = arg(c, 0), out = arg(c, 1);
    u32 slot = GlbEnemySlotRec::at(u >= 6 && u < 11 ? u - 6 : 0);
    u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot));
    st<u32>(c, out, slot);
    st<u32>(c, out + 4, GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind)));
    st<u32>(c, out + 8, GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind)));
    ret(c, 0);
}
// The Vrek's HP and its maximum.
void module_vrek_param(EeCtx* c) {
    counts.module++;
    u32 out = arg(c, 1);
    wr32(c, out, 1000);
    wr32(c, out + 4, 1000);
}
// Status codes: unit 0 shows code 2, unit 1 code 9, the others none.
void module_codes(EeCtx* c) {
    counts.module++;
    u32 unit = arg(c, 0), out = arg(c, 1);
    if (unit > 1) return ret(c, 0);
    wr8(c, out, unit ? 9 : 2);
    ret(c, 1);
}

// ---- the battle frame ------------------------------------------------------------------

template <class F>
struct Filled : F {
    void TestBody() override {}
    void set_up() { F::SetUp(); }
    void tear_down() { F::TearDown(); }
};

class FrameMachine : public BattleWinFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;

    void init() {
        // The bare fixture, then each window's fixture: what the fixture wrote
        // over the bare fixture is kept and copied in after.
        std::vector<u8> bare;
        std::vector<std::pair<u32, u8>> filled;
        keep<BattleWinFixture>(bare, filled);
        keep<CmdMenuFixture>(bare, filled);
        keep<FrontLineFixture>(bare, filled);
        keep<EscortFixture>(bare, filled);
        keep<StatusWindowFixture>(bare, filled);
        keep<EnemyFixture>(bare, filled);
        keep<InfoWindowFixture>(bare, filled);
        if (!error.empty()) return;
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        for (auto [a, v] : filled) rt_ram[a] = v;

        // Three front-line units and three escorts, members 0-5 flying
        // characters 0-5; three enemies in slots 0, 2 and 4.
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)m, (s8)(2 + m), 50, (s16)(600 + 50 * m));
            pilot_name(m, "Pilot" + std::to_string(m));
            vrek_name(m, "Vrek" + std::to_string(m));
        }
        no_enemies();
        for (u32 s = 0; s < 3; s++) {
            u16 number = (u16)(20 + s);
            enemy(2 * s, number, 1000 + number, (s8)(3 * s), 0, 0);
            u32 k = GlbEnemyKindRec::at(number);
            wr16(c, k + 0, 3), wr16(c, k + 2, number), wr16(c, k + 4, number);
            put_text(GlbEnemyVrekRec::at(number), "E" + std::to_string(number));
        }

        install();
        if (!error.empty()) return;
        call(c, 0, at(W.MakeTekiHenkanIdxTbl));
        call(c, 0, at(W.SNTZENEIW_Init));
        call(c, 0, at(W.SNTZENEIW_Open));
        call(c, 0, at(W.SNTKOEIW_Init));
        call(c, 0, at(W.SNTKOEIW_Open));
        call(c, 0, at(W.SNTSTW_Open));
        call(c, 0, at(W.SNTTEKIW_Init));
        call(c, 0, at(W.SNTTEKIW_Open));
        call(c, 0, iw(I(0).INFOW_Open), 480u, 0u);
        call(c, 0, at(W.SNTCMD_Open), 0u);
        for (int i = 0; i < WARM_FRAMES; i++) frame();
        const Off* handles[] = {&W.SNTZENEIW_TaskHandle, &W.SNTKOEIW_handle, &W.SNTSTW_TaskHandle,
                                &W.SNTTEKIW_TaskHandle};
        for (const Off* h : handles)
            if (!rd32(c, w(*h))) return fail(std::string("no window at ") + h->name);
        if (!rd32(c, w(W.SNTCMD_TaskHandle))) return fail("no command menu");
        if (!rd32(c, iw(I(0).INFOW_TaskHandle))) return fail("no information window");
        if (!calls.empty()) return fail("a frame reached a logging fake");
    }
    // Sets up fixture F alone: the bare fixture's memory the first time (bare
    // empty), else the bytes F wrote over it.
    template <class F>
    void keep(std::vector<u8>& bare, std::vector<std::pair<u32, u8>>& filled) {
        auto f = std::make_unique<Filled<F>>();
        f->set_up();
        if (f->HasFatalFailure()) return fail("a fixture's set-up failed");
        if (bare.empty()) bare.assign(rt_ram, rt_ram + RT_RAM_SIZE);
        else
            for (u32 a = 0; a < RT_RAM_SIZE; a++)
                if (rt_ram[a] != bare[a]) filled.push_back({a, rt_ram[a]});
        f->tear_down();
    }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
    // The counting stand-ins in place of the fixture's logging fakes.
    void install() {
        using namespace bwin;
        // The toolkit fixture leaves the unit data's fakes to the tests.
        for (u32 a : {MIKATA, VREK_IJYO, VREK_CHK, VREK_TOKUSHU, CHAR_IJYO, CHAR_CHK}) fake(a, {}, "unit data");
        plain.begin();
        for (u32 a : {addr_of::FSF_SetDispArea, addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus,
                      addr_of::FSF_SetRegion, addr_of::FSF_Print, addr_of::FSF_PrintRegion, addr_of::FSF_PrintNum})
            plain.put(a, text_call);
        plain.put(addr_of::FSF_SetFont, text_font);
        plain.put(addr_of::FSF_SetCanning, text_canning);
        plain.put(addr_of::FSF_SetPriority, text_priority);
        plain.put(addr_of::FSF_ChangeCamera, text_camera);
        plain.put(addr_of::FSF_SetScale, text_scale);
        plain.put(addr_of::FSF_CalDispSize, text_measure);
        plain.put(SOUND, sound_start);
        plain.put(addr_of::B3D_Get2DDrawPrim, prim_get);
        plain.put(addr_of::B3D_Link2DDrawPrim, prim_link);
        plain.put(addr_of::B3D_UnLink2DDrawPrim, prim_unlink);
        plain.put(addr_of::B3D_GetCamera, camera_get);
        plain.put(addr_of::B3D_DelTexture, answer_one);
        plain.put(SUB_RASTER, answer_arg4);
        plain.put(MIKATA, module_mikata);
        plain.put(VREK_IJYO, module_codes);
        plain.put(CHAR_IJYO, module_codes);
        plain.put(VREK_CHK, module_value<0>);
        plain.put(VREK_TOKUSHU, module_value<0>);
        plain.put(CHAR_CHK, module_value<0>);
        const BattleWinSharedRows& s = W;
        for (const Off* r = &s.teki_data_jal; r <= &s.teki_kodo_jal; r++) {
            GuestFn f = module_value<0>;
            if (r == &s.teki_data_jal) f = module_teki;
            else if (r == &s.now_hp_jal || r == &s.max_hp_jal) f = module_value<1000>;
            else if (r == &s.now_tp_jal || r == &s.max_tp_jal) f = module_value<100>;
            else if (r == &s.now_charge_jal) f = module_value<5>;
            else if (r == &s.max_charge_jal) f = module_value<10>;
            else if (r == &s.vrek_param_jal) f = module_vrek_param;
            else if (r == &s.sento_stat_jal) f = module_value<1>;
            plain.put(callee(*r), f);
        }
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
    }
    void frame() { BattleWinFixture::frame(); }
    void done() { TearDown(); }
    bool logged() const { return !calls.empty(); }
    u32 prim_at(s32 n) const { return prim(n); }
    EeCtx* ctx() { return c; }
};

// ---- the prims on the host -------------------------------------------------------------

// The prim fields a frame may write, one bit each (the four-entry fields
// one bit an entry).
enum PrimField : u32 {
    F_FLAGS, F_LAYER, F_BLEND, F_BUCKET, F_PASS,
    F_RGBA,                    // 4
    F_TEXTURE = F_RGBA + 4, F_U, F_V, F_W, F_H, F_PIVOT_X, F_PIVOT_Y,
    F_SCALE, F_ROT, F_X, F_Y, F_Z,
    F_QU,                      // 4
    F_QV = F_QU + 4,           // 4
    F_QX = F_QV + 4,           // 4
    F_QY = F_QX + 4,           // 4
    F_QZ = F_QY + 4,           // 4
    F_QTEXTURE = F_QZ + 4,
    FIELDS
};
struct FieldPlace {
    u32 off, size;
};
constexpr FieldPlace place(u32 f) {
    if (f >= F_RGBA && f < F_RGBA + 4) return {PR::rgba + 4 * (f - F_RGBA), 4};
    if (f >= F_QU && f < F_QU + 4) return {B3D2DQuad::us.off + 2 * (f - F_QU), 2};
    if (f >= F_QV && f < F_QV + 4) return {B3D2DQuad::vs.off + 2 * (f - F_QV), 2};
    if (f >= F_QX && f < F_QX + 4) return {B3D2DQuad::px.off + 4 * (f - F_QX), 4};
    if (f >= F_QY && f < F_QY + 4) return {B3D2DQuad::py.off + 4 * (f - F_QY), 4};
    if (f >= F_QZ && f < F_QZ + 4) return {B3D2DQuad::pz.off + 4 * (f - F_QZ), 4};
    switch (f) {
    case F_FLAGS: return {PR::flags.off, 2};
    case F_LAYER: return {PR::camera.off, 1};
    case F_BLEND: return {PR::blend.off, 1};
    case F_BUCKET: return {PR::priority.off, 1};
    case F_PASS: return {PR::layer.off, 1};
    case F_TEXTURE: return {PR::texture.off, 2};
    case F_U: return {PR::u.off, 2};
    case F_V: return {PR::v.off, 2};
    case F_W: return {PR::w.off, 2};
    case F_H: return {PR::h.off, 2};
    case F_PIVOT_X: return {PR::pivotX.off, 2};
    case F_PIVOT_Y: return {PR::pivotY.off, 2};
    case F_SCALE: return {PR::scale.off, 4};
    case F_ROT: return {PR::angle.off, 4};
    case F_X: return {PR::x.off, 4};
    case F_Y: return {PR::y.off, 4};
    case F_Z: return {PR::z.off, 4};
    default: return {B3D2DQuad::texture.off, 2};
    }
}
constexpr u64 bit(u32 f) { return 1ull << f; }

struct HostPrim {
    u16 flags = 0;
    u8 layer = 0, blend = 0, bucket = 0, pass = 0;
    u8 rgba[4][4] = {};
    s16 texture = 0;
    u16 u = 0, v = 0, w = 0, h = 0;
    s16 pivot_x = 0, pivot_y = 0;
    float scale = 0, rot = 0, x = 0, y = 0, z = 0;
    u16 qu[4] = {}, qv[4] = {};
    float qx[4] = {}, qy[4] = {}, qz[4] = {};
    s16 qtexture = 0;
};
// What the host computes a prim's fields from: the part's colours and
// the request's brightness and alpha factor, the priorities, the centre
// and the corners, the sprite's texture rectangle.
constexpr u64 FLAT = bit(F_FLAGS) | bit(F_RGBA) | bit(F_BUCKET) | bit(F_SCALE) | bit(F_X) | bit(F_Y) | bit(F_Z);
constexpr u64 GOURAUD = bit(F_FLAGS) | bit(F_BUCKET) | 0xFull << F_RGBA | 0xFull << F_QX | 0xFull << F_QY | 0xFull << F_QZ;
enum class DrawKind : u8 { FLAT, GOURAUD, OTHER };
struct HostDraw {
    DrawKind kind = DrawKind::OTHER;
    u64 fields = 0;
    u16 flags = 0;
    u8 layer = 0, blend = 0, pass = 0;
    u8 colour[4][4] = {};
    s32 bright = 255, alpha = 255, pri = 0, pri_off = 0;
    s32 cx = 0, cy = 0;
    float scale = 1.0f, rot = 0.0f, z = 65535.0f;
    float left = 0, top = 0, right = 0, bottom = 0, qz = 65535.0f;
    s16 texture = 0, qtexture = 0;
    u16 u = 0, v = 0, w = 0, h = 0, qu[4] = {}, qv[4] = {};
    s16 pivot_x = 0, pivot_y = 0;
};
struct HostPrims {
    std::vector<HostDraw> draws;
    std::vector<HostPrim> prims;
    u64 field_writes = 0;

    void frame() {
        for (size_t i = 0; i < draws.size(); i++) {
            const HostDraw& d = draws[i];
            HostPrim& p = prims[i];
            // The toolkit's two per-frame draws, then any other set of fields.
            if (d.kind == DrawKind::FLAT) {
                p.flags = d.flags;
                for (u32 ch = 0; ch < 4; ch++) p.rgba[0][ch] = (u8)(d.colour[0][ch] * (ch < 3 ? d.bright : d.alpha) / 255);
                p.bucket = (u8)(d.pri - d.pri_off);
                p.scale = d.scale;
                p.x = (float)d.cx;
                p.y = (float)d.cy;
                p.z = d.z;
                continue;
            }
            if (d.kind == DrawKind::GOURAUD) {
                p.flags = d.flags;
                for (u32 k = 0; k < 4; k++)
                    for (u32 ch = 0; ch < 4; ch++)
                        p.rgba[k][ch] = (u8)(d.colour[k][ch] * (ch < 3 ? d.bright : d.alpha) / 255);
                p.bucket = (u8)(d.pri - d.pri_off);
                const float xs[4] = {d.left, d.right, d.right, d.left};
                const float ys[4] = {d.top, d.top, d.bottom, d.bottom};
                for (u32 k = 0; k < 4; k++) p.qx[k] = xs[k], p.qy[k] = ys[k], p.qz[k] = d.qz;
                continue;
            }
            u64 m = d.fields;
            if (m & bit(F_FLAGS)) p.flags = d.flags;
            if (m & bit(F_LAYER)) p.layer = d.layer;
            if (m & bit(F_BLEND)) p.blend = d.blend;
            if (m & bit(F_PASS)) p.pass = d.pass;
            for (u32 k = 0; k < 4; k++)
                if (m & bit(F_RGBA + k))
                    for (u32 ch = 0; ch < 4; ch++)
                        p.rgba[k][ch] = (u8)(d.colour[k][ch] * (ch < 3 ? d.bright : d.alpha) / 255);
            if (m & bit(F_BUCKET)) p.bucket = (u8)(d.pri - d.pri_off);
            if (m & bit(F_TEXTURE)) p.texture = d.texture;
            if (m & bit(F_U)) p.u = d.u;
            if (m & bit(F_V)) p.v = d.v;
            if (m & bit(F_W)) p.w = d.w;
            if (m & bit(F_H)) p.h = d.h;
            if (m & bit(F_PIVOT_X)) p.pivot_x = d.pivot_x;
            if (m & bit(F_PIVOT_Y)) p.pivot_y = d.pivot_y;
            if (m & bit(F_SCALE)) p.scale = d.scale;
            if (m & bit(F_ROT)) p.rot = d.rot;
            if (m & bit(F_X)) p.x = (float)d.cx;
            if (m & bit(F_Y)) p.y = (float)d.cy;
            if (m & bit(F_Z)) p.z = d.z;
            const float xs[4] = {d.left, d.right, d.right, d.left};
            const float ys[4] = {d.top, d.top, d.bottom, d.bottom};
            for (u32 k = 0; k < 4; k++) {
                if (m & bit(F_QU + k)) p.qu[k] = d.qu[k];
                if (m & bit(F_QV + k)) p.qv[k] = d.qv[k];
                if (m & bit(F_QX + k)) p.qx[k] = xs[k];
                if (m & bit(F_QY + k)) p.qy[k] = ys[k];
                if (m & bit(F_QZ + k)) p.qz[k] = d.qz;
            }
            if (m & bit(F_QTEXTURE)) p.qtexture = d.qtexture;
        }
    }
};

// The host's value of a field, as the guest's bytes.
std::vector<u8> host_bytes(const HostPrim& p, u32 f) {
    std::vector<u8> b(place(f).size);
    auto put = [&](const auto& v) { std::memcpy(b.data(), &v, sizeof v); };
    if (f >= F_RGBA && f < F_RGBA + 4) put(p.rgba[f - F_RGBA]);
    else if (f >= F_QU && f < F_QU + 4) put(p.qu[f - F_QU]);
    else if (f >= F_QV && f < F_QV + 4) put(p.qv[f - F_QV]);
    else if (f >= F_QX && f < F_QX + 4) put(p.qx[f - F_QX]);
    else if (f >= F_QY && f < F_QY + 4) put(p.qy[f - F_QY]);
    else if (f >= F_QZ && f < F_QZ + 4) put(p.qz[f - F_QZ]);
    else switch (f) {
        case F_FLAGS: put(p.flags); break;
        case F_LAYER: put(p.layer); break;
        case F_BLEND: put(p.blend); break;
        case F_BUCKET: put(p.bucket); break;
        case F_PASS: put(p.pass); break;
        case F_TEXTURE: put(p.texture); break;
        case F_U: put(p.u); break;
        case F_V: put(p.v); break;
        case F_W: put(p.w); break;
        case F_H: put(p.h); break;
        case F_PIVOT_X: put(p.pivot_x); break;
        case F_PIVOT_Y: put(p.pivot_y); break;
        case F_SCALE: put(p.scale); break;
        case F_ROT: put(p.rot); break;
        case F_X: put(p.x); break;
        case F_Y: put(p.y); break;
        case F_Z: put(p.z); break;
        default: put(p.qtexture); break;
        }
    return b;
}

struct FrameCheck {
    std::string error;
    std::vector<s32> numbers;  // the prims a frame writes
    HostPrims host;
    u64 fields = 0;  // field writes a frame
};

// The prims and fields a frame writes (two frames over prims filled with
// two bytes, the machine's memory put back after each), then the host's
// inputs from the guest's next frame, and the host's frame compared.
FrameCheck check(FrameMachine& m) {
    FrameCheck r;
    m.init();
    if (!m.error.empty()) return r.error = m.error, r;
    const u32 first = m.prim_at(0);
    std::vector<u64> written(BenchAddr::prim_count, 0);
    EeCtx* c = m.ctx();
    for (u8 fill : {(u8)0xA5, (u8)0x5A}) {
        std::vector<u8> mem(rt_ram, rt_ram + RT_RAM_SIZE);
        EeCtx regs = *c;
        for (u32 n = 0; n < BenchAddr::prim_count; n++)
            for (u32 b = 0; b < BenchAddr::prim_size; b++)
                if (b != 20) rt_ram[first + BenchAddr::prim_size * n + b] = fill;
        m.frame();
        for (u32 n = 0; n < BenchAddr::prim_count; n++)
            for (u32 f = 0; f < FIELDS; f++) {
                FieldPlace pl = place(f);
                for (u32 b = 0; b < pl.size; b++)
                    if (rt_ram[first + BenchAddr::prim_size * n + pl.off + b] != fill) written[n] |= bit(f);
            }
        std::memcpy(rt_ram, mem.data(), RT_RAM_SIZE);
        *c = regs;
    }
    m.frame();
    for (u32 n = 0; n < BenchAddr::prim_count; n++) {
        if (!written[n]) continue;
        u32 a = m.prim_at((s32)n);
        HostDraw d;
        d.fields = written[n];
        d.kind = d.fields == FLAT ? DrawKind::FLAT : d.fields == GOURAUD ? DrawKind::GOURAUD : DrawKind::OTHER;
        d.flags = PR::flags.get(c, a);
        d.layer = PR::camera.get(c, a), d.blend = PR::blend.get(c, a), d.pass = PR::layer.get(c, a);
        for (u32 k = 0; k < 4; k++)
            for (u32 ch = 0; ch < 4; ch++) d.colour[k][ch] = rd8(c, a + PR::rgba + 4 * k + ch);
        d.pri = PR::priority.get(c, a);
        d.cx = fpu_cvt_w(PR::x.get(c, a)), d.cy = fpu_cvt_w(PR::y.get(c, a));
        d.scale = PR::scale.get(c, a), d.rot = PR::angle.get(c, a), d.z = PR::z.get(c, a);
        d.left = B3D2DQuad::px.get(c, a, 0), d.right = B3D2DQuad::px.get(c, a, 1);
        d.top = B3D2DQuad::py.get(c, a, 0), d.bottom = B3D2DQuad::py.get(c, a, 2);
        d.qz = B3D2DQuad::pz.get(c, a, 0);
        d.texture = PR::texture.get(c, a), d.qtexture = B3D2DQuad::texture.get(c, a);
        d.u = PR::u.get(c, a), d.v = PR::v.get(c, a), d.w = PR::w.get(c, a), d.h = PR::h.get(c, a);
        d.pivot_x = PR::pivotX.get(c, a), d.pivot_y = PR::pivotY.get(c, a);
        for (u32 k = 0; k < 4; k++) d.qu[k] = B3D2DQuad::us.get(c, a, k), d.qv[k] = B3D2DQuad::vs.get(c, a, k);
        r.numbers.push_back((s32)n);
        r.host.draws.push_back(d);
        r.fields += (u64)std::popcount(d.fields);
    }
    r.host.prims.assign(r.host.draws.size(), HostPrim{});
    r.host.frame();
    for (size_t i = 0; i < r.numbers.size(); i++) {
        u32 a = m.prim_at(r.numbers[i]);
        for (u32 f = 0; f < FIELDS; f++) {
            if (!(r.host.draws[i].fields & bit(f))) continue;
            std::vector<u8> h = host_bytes(r.host.prims[i], f);
            if (std::memcmp(h.data(), rt_ram + a + place(f).off, h.size()) != 0) {
                r.error = "prim " + std::to_string(r.numbers[i]) + ": field " + std::to_string(f) + " differs";
                return r;
            }
        }
    }
    if (r.numbers.empty()) r.error = "the frame writes no prim";
    if (m.logged()) r.error = "a frame reached a logging fake";
    return r;
}

void BM_BattleWindowsFrame(benchmark::State& state) {
    auto m = std::make_unique<FrameMachine>();
    FrameCheck r = check(*m);
    if (!r.error.empty()) state.SkipWithError(r.error.c_str());
    Counts before = counts;
    u64 frames = 0;
    for (auto _ : state) {
        m->frame();
        frames++;
    }
    if (r.error.empty() && m->logged()) state.SkipWithError("a timed frame reached a logging fake");
    if (frames) {
        state.counters["prims"] = (double)r.numbers.size();
        state.counters["fields"] = (double)r.fields;
        state.counters["text_calls"] = (double)(counts.text - before.text) / (double)frames;
        state.counters["prim_calls"] = (double)(counts.prim - before.prim) / (double)frames;
        state.counters["module_calls"] = (double)(counts.module - before.module) / (double)frames;
    }
    m->done();
}
BENCHMARK(BM_BattleWindowsFrame)->Unit(benchmark::kMicrosecond);

void BM_HostWindowPrims(benchmark::State& state) {
    auto m = std::make_unique<FrameMachine>();
    FrameCheck r = check(*m);
    if (!r.error.empty()) state.SkipWithError(r.error.c_str());
    m->done();
    HostPrims& h = r.host;
    for (auto _ : state) {
        h.frame();
        benchmark::DoNotOptimize(h.prims.data());
        benchmark::ClobberMemory();
    }
    state.counters["prims"] = (double)r.numbers.size();
    state.counters["fields"] = (double)r.fields;
}
BENCHMARK(BM_HostWindowPrims)->Unit(benchmark::kMicrosecond);
// goal: BM_BattleWindowsFrame within 3x of BM_HostWindowPrims

}  // namespace
