// The placement editor's panels and files benchmarks, each against a plain
// C++ loop doing the same work on host data, in the same run.
//
// Run:
//     ninja -C build editor_panels_bench
//     bench/run.sh editor_panels_bench     (five runs, the ratios against the goals)
//     build/bench/editor_panels_bench      (one run)
//
// BM_DispMarkers: one frame of the editing aids (dispmarkers) on the tests'
// placement editor fixture: an area with one placement table of 256 used
// entries (kinds 1 and 2) and one terrain block of 1,023 triangles, two
// thirds of attributes the first pass outlines and one third of attribute
// 1, so that both passes together fill the 3,069 shared segments, and four
// tint models. Every call out of the body (the map references, the prim
// look-up, the model search and the tint) reaches a counting stand-in; the
// timed frames reach no logging fake (checked).
//
// BM_HostDispMarkers: the same arcs, planes, phase and pulse steps on host
// copies of the entries, the arc tables, the triangles and the selection,
// taken after the set-up; one frame of each from the same start is
// compared segment by segment.
//
// The marker frame measures about 1.8x: per entry the body reads its
// fields through one host view and writes the 72 floats of its two arcs
// through host views of the arrays, as the plain loop does; what is left
// is the views' bounds test on every field, the triangle walk's state kept
// in guest registers across its jump-table labels, fresh host views of the
// arrays for each outlined triangle and the frame's 33 calls by guest
// address (the list walks, the prim look-ups, the model searches and the
// tints).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor_panels_bench_files.h"
#include "game/fmap/field/field_records.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/markers_funcs.h"
#include "game/main/b3d/b3d.h"
#include "bench/common/machine_frames.h"
#include "bench/common/sento_bench_setup.h"
#include "support/game/haichi/haichi_fixture.h"

namespace editor_panels_markers {

inline constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100, AREA = 0x122000,
                     PRIMS = 0x125000, BLOCK = 0xA40000, MODELS = 0xA80000;
inline constexpr u32 ENTRIES = 256, TRIANGLES = 1023, MODEL_COUNT = 4, MARKER_SEGS = 6 * ENTRIES,
                     TRI_SEGS = 3 * TRIANGLES;
inline constexpr u16 FIRST = 550;

struct Counts {
    u64 ref = 0, prim = 0, search = 0, tint = 0;
    u64 total() const { return ref + prim + search + tint; }
};
inline Counts counts;

inline void stand_maddr(EeCtx* c) {
    counts.ref++;
    ret(c, arg(c, 0));
}
inline void stand_isnull(EeCtx* c) {
    counts.ref++;
    ret(c, arg(c, 0) == 0 ? 1 : 0);
}
inline void stand_next(EeCtx* c) {
    counts.ref++;
    ret(c, ld<u32>(c, arg(c, 0) + 8));
}
inline void stand_prim(EeCtx* c) {
    counts.prim++;
    s32 n = (s32)arg(c, 0);
    ret(c, n >= FIRST && n < FIRST + 4 ? PRIMS + 160 * (u32)(n - FIRST) : 0u);
}
inline void stand_search(EeCtx* c) {
    counts.search++;
    u32 r = arg(c, 0);
    s16 id = (s16)arg(c, 2);
    while (r && ld<s16>(c, r + 32) != id) r = ld<u32>(c, r + 8);
    ret(c, r);
}
inline void stand_tint(EeCtx*) { counts.tint++; }

class MarkersMachine : public HaichiFixture {
public:
    void TestBody() override {}
    std::string error;
    PlainFunctions plain;

    void init() {
        SetUp();
        if (HasFatalFailure()) return fail("the fixture's set-up failed");
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        st<u32>(c, AREA + 136, TABLE);
        st<u32>(c, AREA + 132, BLOCK);
        st<u32>(c, AREA + 128, MODELS);
        const Off* numbers[4] = {&L.markprim1, &L.markprim2, &L.markprim3, &L.markprim4};
        for (u16 k = 0; k < 4; k++) st<u16>(c, at(*numbers[k]), (u16)(FIRST + k));
        st<u32>(c, at(L.markenable), 1);
        st<s16>(c, at(L.markphase), 3);
        st<u8>(c, at(L.markpulse1), 32), st<u8>(c, at(L.markpulse2), 7);
        for (u32 r = 0; r < 8; r++)
            for (u32 i = 0; i < 7; i++) {
                u32 o = 28 * r + 4 * i;
                float a = 0.3f * (float)i - 0.1f * (float)r;
                st<float>(c, at(L.markarcx1) + o, a);
                st<float>(c, at(L.markarcz1) + o, 1.0f - a);
                st<float>(c, at(L.markarcx2) + o, -a);
                st<float>(c, at(L.markarcz2) + o, a * 0.5f);
            }
        for (u32 k = 2; k <= 32; k++)
            st<u32>(c, at(L.trikindtable) + 4 * (k - 2),
                    L.label(c, k % 2 == 0 ? L.dispmarkers_outline : L.dispmarkers_pass));
        HaichiTable::nextref.set(c, TABLE, 0);
        HaichiTable::entrycount.set(c, TABLE, (s16)ENTRIES);
        for (u32 i = 0; i < ENTRIES; i++) {
            u32 e = HaichiTable::entry(TABLE, i);
            HaichiEntry::kind.set(c, e, (u16)(1 + i % 2));
            HaichiEntry::status.set(c, e, (u16)(i & 0x7F));
            HaichiEntry::radius1.set(c, e, 1.0f + 0.01f * (float)i);
            HaichiEntry::radius2.set(c, e, 3.0f - 0.005f * (float)i);
            for (u32 k = 0; k < 3; k++) {
                HaichiEntry::pos.set(c, e, k, 0.7f * (float)i - 13.0f * (float)k);
                HaichiEntry::posofs.set(c, e, k, 0.1f * (float)k);
            }
        }
        st<u32>(c, BLOCK + 8, 0);
        st<u16>(c, BLOCK + 60, (u16)TRIANGLES);
        for (u32 i = 0; i < TRIANGLES; i++) {
            u32 t = BLOCK + 64 + 56 * i;
            st<u8>(c, t, i % 3 == 0 ? 1 : (u8)(2 + 2 * (i % 16)));
            for (u32 j = 0; j < 3; j++) {
                st<float>(c, t + 12 + 8 * j, 0.5f * (float)i + (float)j);
                st<float>(c, t + 16 + 8 * j, -0.25f * (float)i + 2.0f * (float)j);
            }
            st<float>(c, t + 40, 0.01f * (float)(i % 7));
            st<float>(c, t + 44, 1.0f + 0.001f * (float)i);
            st<float>(c, t + 48, -0.02f);
            st<float>(c, t + 52, 5.0f);
        }
        const s16 ids[MODEL_COUNT] = {4751, 4752, 4751, 100};
        for (u32 i = 0; i < MODEL_COUNT; i++) {
            u32 m = MODELS + 64 * i;
            st<u32>(c, m + 8, i + 1 < MODEL_COUNT ? m + 64 : 0);
            st<s16>(c, m + 32, ids[i]);
            st<s16>(c, m + 34, (s16)i);
        }
        for (u32 a : {addr_of::B3D_Get2DDrawPrim, addr_of::B3D_ModelSetMaterialColorInFrame}) fake(a);
        counts = {};
        plain.begin();
        plain.put(at(L.maddr2ptr), stand_maddr);
        plain.put(at(L.isnullref), stand_isnull);
        plain.put(at(L.nextmref), stand_next);
        plain.put(at(L.FMAP_MdlSerch), stand_search);
        plain.put(addr_of::B3D_Get2DDrawPrim, stand_prim);
        plain.put(addr_of::B3D_ModelSetMaterialColorInFrame, stand_tint);
        if (!plain.error.empty()) return fail(plain.error);
        plain.install();
        calls.clear();
    }
    void frame_once() { dispmarkers_body(c, L); }
    bool logged() const { return !calls.empty(); }
    EeCtx* context() const { return c; }
    u32 row(const Off& r) const { return at(r); }
    void done() { TearDown(); }
    void fail(const std::string& e) {
        if (error.empty()) error = e;
    }
};

// The frame on host data.
struct HostMarkers {
    struct Entry {
        u16 kind, status;
        float r1, r2, pos[3], ofs[3];
    };
    struct Tri {
        u8 attr;
        float x[3], z[3], a, b, c, d;
    };
    Entry entries[ENTRIES];
    Tri tris[TRIANGLES];
    float arcx1[8][7], arcz1[8][7], arcx2[8][7], arcz2[8][7];
    bool selected[31];
    s16 model_id[MODEL_COUNT], model_slot[MODEL_COUNT];
    s16 phase = 0;
    u8 pulse1 = 0, pulse2 = 0;
    float v1[3][2 * MARKER_SEGS], v2[3][2 * MARKER_SEGS], tv[3][2 * TRI_SEGS];
    u32 n_markers = 0, n_first = 0, n_second = 0, tints = 0;

    void read(MarkersMachine& m) {
        EeCtx* c = m.context();
        const HaichiLayout& L = MarkersMachine::L;
        for (u32 i = 0; i < ENTRIES; i++) {
            u32 e = HaichiTable::entry(HaichiFixture::TABLE, i);
            Entry& h = entries[i];
            h.kind = HaichiEntry::kind.get(c, e), h.status = HaichiEntry::status.get(c, e);
            h.r1 = HaichiEntry::radius1.get(c, e), h.r2 = HaichiEntry::radius2.get(c, e);
            for (u32 k = 0; k < 3; k++) h.pos[k] = HaichiEntry::pos.get(c, e, k), h.ofs[k] = HaichiEntry::posofs.get(c, e, k);
        }
        for (u32 i = 0; i < TRIANGLES; i++) {
            u32 t = BLOCK + 64 + 56 * i;
            Tri& h = tris[i];
            h.attr = ld<u8>(c, t);
            for (u32 j = 0; j < 3; j++) h.x[j] = ld<float>(c, t + 12 + 8 * j), h.z[j] = ld<float>(c, t + 16 + 8 * j);
            h.a = ld<float>(c, t + 40), h.b = ld<float>(c, t + 44), h.c = ld<float>(c, t + 48), h.d = ld<float>(c, t + 52);
        }
        for (u32 r = 0; r < 8; r++)
            for (u32 i = 0; i < 7; i++) {
                u32 o = 28 * r + 4 * i;
                arcx1[r][i] = ld<float>(c, m.row(L.markarcx1) + o), arcz1[r][i] = ld<float>(c, m.row(L.markarcz1) + o);
                arcx2[r][i] = ld<float>(c, m.row(L.markarcx2) + o), arcz2[r][i] = ld<float>(c, m.row(L.markarcz2) + o);
            }
        for (u32 k = 0; k < 31; k++)
            selected[k] = ld<u32>(c, m.row(L.trikindtable) + 4 * k) == L.label(c, L.dispmarkers_outline);
        for (u32 i = 0; i < MODEL_COUNT; i++)
            model_id[i] = ld<s16>(c, MODELS + 64 * i + 32), model_slot[i] = ld<s16>(c, MODELS + 64 * i + 34);
        phase = ld<s16>(c, m.row(L.markphase));
        pulse1 = ld<u8>(c, m.row(L.markpulse1)), pulse2 = ld<u8>(c, m.row(L.markpulse2));
    }
    static void arc(float (&v)[3][2 * MARKER_SEGS], const float (&tx)[8][7], const float (&tz)[8][7], s32 row, u32 n,
                    float cx, float cy, float cz, float r) {
        float px[7], pz[7];
        for (u32 i = 0; i < 7; i++) {
            px[i] = fpu_add(cx, fpu_mul(r, tx[row][i]));
            pz[i] = fpu_add(cz, fpu_mul(r, tz[row][i]));
        }
        for (u32 j = 0; j < 6; j++) {
            u32 s = 2 * (n + j);
            v[0][s] = px[j], v[1][s] = cy, v[2][s] = pz[j];
            v[0][s + 1] = px[j + 1], v[1][s + 1] = cy, v[2][s + 1] = pz[j + 1];
        }
    }
    void outline(const Tri& t, u32 m) {
        float y[3];
        for (u32 j = 0; j < 3; j++) y[j] = fpu_div(fpu_sub(fpu_sub(fpu_mul(t.x[j], -t.a), fpu_mul(t.z[j], t.c)), t.d), t.b);
        for (u32 j = 0; j < 3; j++) {
            u32 e = (j + 1) % 3, s = 2 * (m + j);
            tv[0][s] = t.x[j], tv[1][s] = y[j], tv[2][s] = t.z[j];
            tv[0][s + 1] = t.x[e], tv[1][s + 1] = y[e], tv[2][s + 1] = t.z[e];
        }
    }
    void frame() {
        u32 n = 0;
        for (const Entry& e : entries) {
            if ((e.kind == 1 || e.kind == 2) && !(e.status & 0x8000) && n + 6 <= MARKER_SEGS) {
                float cx = fpu_add(e.pos[0], e.ofs[0]), cy = fpu_add(e.pos[1], e.ofs[1]), cz = fpu_add(e.pos[2], e.ofs[2]);
                arc(v1, arcx1, arcz1, phase, n, cx, cy, cz, e.r1);
                arc(v2, arcx2, arcz2, 7 - phase, n, cx, cy, cz, e.r2);
                n += 6;
            }
            if (e.kind > 2) break;
        }
        n_markers = n;
        phase = phase <= 6 ? (s16)(phase + 1) : (s16)0;
        u32 m = 0;
        n_first = n_second = 0;
        for (const Tri& t : tris)
            if ((u32)t.attr - 2 <= 30 && selected[t.attr - 2] && m < TRI_SEGS) outline(t, m), m += 3, n_first += 3;
        for (const Tri& t : tris)
            if (t.attr == 1 && m < TRI_SEGS) outline(t, m), m += 3, n_second += 3;
        auto step = [](u8 p) {
            p = (u8)(p + 16);
            while (p > 254) p = (u8)(p + 1);
            return p;
        };
        pulse1 = step(pulse1);
        for (u32 i = 0; i < MODEL_COUNT; i++) tints += model_id[i] == 4751 && model_slot[i] >= 0;
        pulse2 = step(pulse2);
        for (u32 i = 0; i < MODEL_COUNT; i++) tints += model_id[i] == 4752 && model_slot[i] >= 0;
    }
};

// The first place where the host's frame and the guest's differ, "" when none.
inline std::string compare(MarkersMachine& m, const HostMarkers& h) {
    EeCtx* c = m.context();
    const HaichiLayout& L = MarkersMachine::L;
    using LL = B3D2DLineList;
    if (LL::count.get(c, PRIMS) != h.n_markers || LL::count.get(c, PRIMS + 160) != h.n_markers) return "marker counts";
    if (LL::count.get(c, PRIMS + 480) != h.n_first || LL::count.get(c, PRIMS + 320) != h.n_second)
        return "triangle counts";
    if (h.n_markers != MARKER_SEGS || h.n_first + h.n_second != TRI_SEGS) return "not every segment drawn";
    const Off* arrays[9] = {&L.markvtx1x, &L.markvtx1y, &L.markvtx1z, &L.markvtx2x, &L.markvtx2y,
                            &L.markvtx2z, &L.trivtxx,   &L.trivtxy,   &L.trivtxz};
    for (u32 a = 0; a < 9; a++) {
        const float* host = a < 3 ? h.v1[a] : a < 6 ? h.v2[a - 3] : h.tv[a - 6];
        u32 entries = a < 6 ? 2 * MARKER_SEGS : 2 * TRI_SEGS;
        for (u32 i = 0; i < entries; i++)
            if (ld<float>(c, m.row(*arrays[a]) + 4 * i) != host[i])
                return std::string(arrays[a]->name) + " entry " + std::to_string(i);
    }
    if (ld<s16>(c, m.row(L.markphase)) != h.phase) return "phase";
    if (ld<u8>(c, m.row(L.markpulse1)) != h.pulse1 || ld<u8>(c, m.row(L.markpulse2)) != h.pulse2) return "pulse";
    if (counts.tint != h.tints) return "tints";
    return "";
}

inline std::string check(MarkersMachine& m, HostMarkers& h) {
    m.init();
    if (!m.error.empty()) return m.error;
    h.read(m);
    m.frame_once();
    h.frame();
    if (m.logged()) return "the frame reached a logging fake";
    return compare(m, h);
}

inline void BM_DispMarkers(benchmark::State& state) {
    bench_machine_frames<MarkersMachine, HostMarkers>(state, check, [] { return counts.total(); });
}

inline void BM_HostDispMarkers(benchmark::State& state) {
    bench_host_frames<MarkersMachine, HostMarkers>(state, check);
}

}  // namespace editor_panels_markers

using editor_panels_markers::BM_DispMarkers, editor_panels_markers::BM_HostDispMarkers;
BENCHMARK(BM_DispMarkers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostDispMarkers)->Unit(benchmark::kMicrosecond);
// goal: BM_DispMarkers within 3x of BM_HostDispMarkers
// The placement text file's half (editor_panels_bench_files.h):
// goal: BM_ReadPlacementFile within 3x of BM_HostReadPlacementFile
