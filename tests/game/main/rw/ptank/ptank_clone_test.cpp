// Clone tanks: the data block and its identity matrices, the create
// callback and its failures, the reference atomic's pipes and the lights,
// and rendering against a camera whose planes lie on the axes: culling, the
// clip flag, batches of 48, the record's last quadword and the render
// states.
#include "support/game/main/rw/ptank/ptank_vu0_fixture.h"

namespace {
using D = RpPTankInstanceData;
// Exercises clone tanks, which draw one reference atomic once per particle, against fakes that log
// each engine call in log2. The allocation callback lays out a small record, the matrices and
// optional colours; the create callback gives the atomic an empty geometry; the setters store the
// reference and lights in the record. Rendering then culls each matrix, fills 80-byte instance
// records and uploads them in batches, each followed by a pipeline execute. The callback set in
// the game's data must be bound before calls through its addresses work. Guest objects sit at the
// fixed addresses below, so tests prepare and check them as plain words.
constexpr u32 MALLOC = 0x000F6000, RS_SET = 0x000F6010, RS_GET = 0x000F6020;
// The address lies 8 bytes past a 16-byte boundary, so the code has to align it: the record R
// lands on 0x00E00010 and the matrices on 0x00E00020.
constexpr u32 BLOCK = 0x00E00008;  // what the allocator hands out: R = +8, matrices at +24
constexpr u32 GEOM = 0x00B01000, MORPH = 0x00B01100, MATERIAL = 0x00B01200;
// CAM_EXT is an offset from the camera, unlike its neighbours, which are addresses.
constexpr u32 CAMERA = 0x00B02000, CAM_EXT = 0x300, REF = 0x00B03000, REF_GEOM = 0x00B03100;
constexpr u32 AMBIENT = 0x00B03200, DIRECTIONAL = 0x00B03300, LIGHT_FRAME = 0x00B03400, LTM = 0x00B03500;
constexpr u32 RECORD = 0x00B04000, MATRICES = 0x00E80000, COLOURS = 0x00EC0000;
}  // namespace

class PTankCloneTest : public PTankVu0Fixture {
protected:
    u32 tank = 0, atomic = 0;
    // The fakes read these results when they are called, so a test can turn a step into a failure
    // by assigning 0 here, without installing another fake.
    u32 malloc_result = BLOCK;
    u32 unlock_result = GEOM, material_result = MATERIAL, geometry_result = GEOM;
    std::vector<std::string> log2;
    void SetUp() override {
        PTankVu0Fixture::SetUp();
        atomic = bare_tank(&tank);
        rwAllocFn.set(c, MALLOC);
        st<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT, RS_SET);
        st<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT, RS_GET);
        // A fake that logs its name and its first `nargs` arguments.
        auto logged = [this](u32 addr, const char* name, int nargs, std::function<u32(EeCtx*)> result) {
            // The name, count and result function are captured by value because the fake outlives
            // this helper. The call is logged before the result is worked out, so a refused call
            // still appears in log2.
            fake(addr, [this, name, nargs, result](EeCtx* c) {
                std::string s = name;
                for (int i = 0; i < nargs; i++) s += " " + hx(arg(c, i));
                log2.push_back(s);
                ret(c, result(c));
            }, name);
        };
        logged(MALLOC, "malloc", 2, [this](EeCtx*) { return malloc_result; });
        logged(addr_of::RpGeometryCreate, "geometry", 3, [this](EeCtx*) { return geometry_result; });
        logged(addr_of::RpGeometryUnlock, "unlock", 1, [this](EeCtx*) { return unlock_result; });
        logged(addr_of::RpGeometryDestroy, "destroy", 1, [](EeCtx*) { return 1u; });
        logged(addr_of::RpAtomicSetGeometry, "set geometry", 3, [](EeCtx* c) { return arg(c, 0); });
        logged(addr_of::RpMaterialCreate, "material", 0, [this](EeCtx*) { return material_result; });
        logged(addr_of::_rpMaterialListAppendMaterial, "append", 2, [](EeCtx* c) { return arg(c, 0); });
        logged(addr_of::RpMaterialDestroy, "material destroy", 1, [](EeCtx*) { return 1u; });
        // The low byte of the id is kept in the answer, so a stored 0x700018 shows that pipe
        // 0x50018 was asked for.
        logged(addr_of::RpPDSGetPipe, "pipe", 1, [](EeCtx* c) { return 0x700000u + (arg(c, 0) & 0xFF); });
        logged(addr_of::RpGeometryForAllMaterials, "materials", 3, [](EeCtx* c) { return arg(c, 0); });
        logged(addr_of::RpPDS_G3x_CloneUpload, "upload", 2, [](EeCtx* c) { return arg(c, 0); });
        logged(addr_of::RxPipelineExecute, "execute", 3, [](EeCtx* c) { return arg(c, 0); });
        logged(addr_of::RpPDS_G3x_ADLClone_LightingUpload, "lighting", 2, [](EeCtx*) { return 1u; });
        logged(addr_of::RwFrameGetLTM, "ltm", 1, [](EeCtx*) { return LTM; });
        logged(RS_SET, "set", 2, [](EeCtx*) { return 1u; });
        fake(RS_GET, [this](EeCtx* c) {
            log2.push_back("get " + hx(arg(c, 0)));
            // Each state reads as 0x40 plus its number, so state a reads as 4a. That makes a
            // restored value easy to tell from one the renderer set itself.
            st<u32>(c, arg(c, 1), 0x40 + arg(c, 0));
            ret(c, 1);
        }, "render state get");
        // out = p.x right + p.y up + p.z at + pos, in guest arithmetic.
        fake(
            addr_of::RwV3dTransformPoint,
            [](EeCtx* c) {
                u32 o = arg(c, 0), p = arg(c, 1), m = arg(c, 2);
                for (u32 k = 0; k < 3; k++) {
                    // The products are added in two pairs, x with y and z with the position.
                    // Rounding depends on this grouping, so changing it could shift results that
                    // lie right at a culling limit.
                    float v = fpu_add(fpu_add(fpu_mul(ld<float>(c, p), ld<float>(c, m + 4 * k)),
                                              fpu_mul(ld<float>(c, p + 4), ld<float>(c, m + 16 + 4 * k))),
                                      fpu_add(fpu_mul(ld<float>(c, p + 8), ld<float>(c, m + 32 + 4 * k)),
                                              ld<float>(c, m + 48 + 4 * k)));
                    st<float>(c, o + 4 * k, v);
                }
                ret(c, o);
            },
            "RwV3dTransformPoint");
    }
    // The instance data that the clone callbacks take begins 80 bytes into the tank's record, so
    // the same fields can be reached from either base.
    u32 d() { return tank + 80; }
    // Matches the start of the logged text. The prefix "destroy" therefore leaves out "material
    // destroy", while a short prefix such as "u" takes in both "upload" and "unlock".
    std::vector<std::string> named(const std::string& prefix) {
        std::vector<std::string> v;
        for (const std::string& s : log2)
            if (s.compare(0, prefix.size(), prefix) == 0) v.push_back(s);
        return v;
    }
};

// ---- Data block ------------------------------------------------------------------

TEST_F(PTankCloneTest, DataBlockLayoutAndIdentityMatrices) {
    // The memory is filled with 0x40 beforehand, so a word the callback does not write can be
    // recognised afterwards. The checks for padding and for the end of the block depend on it.
    for (u32 i = 0; i < 0x200; i += 4) st<u32>(c, BLOCK - 8 + i, 0x40);
    // The lock records start out as rubbish, to show that the callback empties the ones it does
    // not use.
    for (u32 i = 4; i < 76; i += 4) st<u32>(c, d() + i, 0xBAD);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 5, 0x1 | 0x4 | 0x2, 0x10), BLOCK);
    // Each particle takes 64 bytes of matrix and 4 of colour, so five take 340; the other 44 bytes
    // cover the 16-byte record and the alignment.
    EXPECT_EQ(log2, (std::vector<std::string>{"malloc " + hx(5 * 68 + 44) + " 3012f"}));
    const u32 R = BLOCK + 8, M = R + 16;
    EXPECT_EQ(D::platformData.get(c, d()), R);
    for (u32 off : {0u, 4u, 8u}) EXPECT_EQ(w(R + off), 0u);
    EXPECT_EQ(w(R + 12), 0x40u);  // never written
    EXPECT_EQ(w(d() + D::matrices), M);
    EXPECT_EQ(w(d() + D::matrices + 4), 64u);
    // Of the requested 0x7 only the colour bit 0x2 is kept. Position and size give way to the
    // matrix bit 0x8, which makes 0xA.
    EXPECT_EQ(D::dataFlags.get(c, d()), 0xAu);
    EXPECT_EQ(D::attributeCount.get(c, d()), 2);
    // The colours follow the last matrix directly: 5 times 64 is 320.
    EXPECT_EQ(w(d() + D::colors), M + 320);
    EXPECT_EQ(w(d() + D::colors + 4), 4u);
    EXPECT_EQ(w(d() + D::positions), 0u);  // the other lock records are emptied
    EXPECT_EQ(w(d() + D::uv4 + 4), 0u);
    for (u32 i = 0; i < 5; i++) {
        u32 m = M + 64 * i;
        EXPECT_EQ(w(m + 12), 0x20043u);
        for (u32 k = 0; k < 4; k++)
            for (u32 j = 0; j < 3; j++) EXPECT_EQ(f(m + 16 * k + 4 * j), k == j ? 1.0f : 0.0f) << i;
        EXPECT_EQ(w(m + 28), 0x40u);  // pad words keep what the memory held
    }
    for (u32 i = 0; i < 20; i++) EXPECT_EQ(ld<u8>(c, M + 320 + i), 0xFF);
    // Twenty bytes of colour end at 340, and the next word still has the fill value, so the loop
    // does not run over.
    EXPECT_EQ(w(M + 340), 0x40u);
    // Without colours: flags 0x8, one array.
    log2.clear();
    call(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 0, 0x1, 0);
    // A tank of no particles still allocates the fixed 44 bytes, 2c in hex, because the record has
    // to exist for the reference and the lights.
    EXPECT_EQ(log2, (std::vector<std::string>{"malloc 2c 3012f"}));
    EXPECT_EQ(D::dataFlags.get(c, d()), 0x8u);
    EXPECT_EQ(D::attributeCount.get(c, d()), 1);
    log2.clear();
    call(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 0, 0x2, 0);
    EXPECT_EQ(log2, (std::vector<std::string>{"malloc 2c 3012f"}));
}

TEST_F(PTankCloneTest, DataBlockRefusals) {
    // A failed allocation writes nothing; a negative count or a size past 31
    // bits allocates nothing.
    malloc_result = 0;
    // A marker just past the range of the lock records. It must survive each refusal below, which
    // shows that nothing is written once the allocation has failed or been turned down.
    st<u32>(c, d() + 76, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 5, 0x2, 0), 0u);
    EXPECT_EQ(w(d() + 76), 0x1234u);
    log2.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), -1, 0x2, 0), 0u);
    // Without colours a particle takes 64 bytes, and 0x2000000 of them need 0x80000000 bytes, one
    // more than fits in 31 bits.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 0x2000000, 0, 0), 0u);
    // With colours a particle takes 68 bytes. This count is 31580642, which needs 2147483656
    // bytes, 8 past the limit of 2147483648, so a check made for 64 bytes alone would let it
    // through.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneAllocCB, d(), 0x1E1E1E2, 0x2, 0), 0u);
    // The size is checked before the allocator is called, so a wrapped size never reaches it.
    EXPECT_TRUE(log2.empty());
    EXPECT_EQ(w(d() + 76), 0x1234u);
}

TEST_F(PTankCloneTest, CallbackSetReachesTheCloneCallbacks) {
    // As the tank's data-block allocation does for platform flag 0x10.
    u32 alloc = w(rpPTankSkyCloneCallBacks);
    // The callbacks are reached through the words of the set: word 0 allocates, word 1 creates and
    // word 3 renders.
    EXPECT_EQ(call<u32>(c, 0, alloc, d(), 2, 0x1, 0x10), BLOCK);
    EXPECT_EQ(D::dataFlags.get(c, d()), 0x8u);
    // Creation writes the bounding sphere through this pointer to the morph target, so it has to
    // be set before the create callback is called.
    st<u32>(c, GEOM + 92, MORPH);
    EXPECT_EQ(call<s32>(c, 0, w(rpPTankSkyCloneCallBacks + 4), atomic, d(), 2, 0x8, 0x10), 1);
    EXPECT_EQ(w(rpPTankSkyCloneCallBacks + 12), addr_of::_rpPTankSkyCloneRenderCB);
}

// ---- Create -----------------------------------------------------------------------

TEST_F(PTankCloneTest, CreateGivesAnEmptyGeometryWithOneMaterialAndNoInstancers) {
    st<u32>(c, GEOM + 92, MORPH);
    // These six words of the tank are filled with rubbish because creation has to clear them, and
    // they would otherwise pass the check by being 0 already.
    for (u32 off = 36; off <= 56; off += 4) st<u32>(c, tank + off, 0xBAD);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneCreateCB, atomic, d(), 10, 0x8, 0x10), 1);
    // The order matters. The geometry is destroyed once the atomic holds it, and the material once
    // the list holds it, so each destroy gives up the creator's reference and leaves the object
    // alive with its new owner.
    EXPECT_EQ(log2, (std::vector<std::string>{"geometry 0 0 0", "unlock " + hx(GEOM),
                                              "set geometry " + hx(atomic) + " " + hx(GEOM) + " 0",
                                              "destroy " + hx(GEOM), "material",
                                              "append " + hx(GEOM + 32) + " " + hx(MATERIAL),
                                              "material destroy " + hx(MATERIAL)}));
    EXPECT_EQ(f(MORPH + 4), 0.0f);
    // The empty geometry gets a sphere of radius 1 about the origin, as it has no vertices to work
    // one out from.
    EXPECT_EQ(f(MORPH + 16), 1.0f);
    for (u32 off = 36; off <= 56; off += 4) EXPECT_EQ(w(tank + off), 0u) << off;
}

TEST_F(PTankCloneTest, CreateFailures) {
    st<u32>(c, GEOM + 92, MORPH);
    geometry_result = 0;
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneCreateCB, atomic), 0);
    geometry_result = GEOM;
    // A geometry that does not unlock is destroyed, the atomic left alone.
    unlock_result = 0;
    log2.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneCreateCB, atomic), 0);
    // The geometry is not attached to the atomic yet, so this single destroy releases it.
    EXPECT_EQ(named("destroy").size(), 1u);
    EXPECT_TRUE(named("set geometry").empty());
    // No material: no 0 appended to the list.
    unlock_result = GEOM;
    material_result = 0;
    log2.clear();
    st<u32>(c, tank + 40, 0xBAD);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneCreateCB, atomic), 0);
    EXPECT_TRUE(named("append").empty());
    // The marker is still there: the words of the tank are cleared after the material has been
    // appended, and a creation that fails earlier leaves them as they were.
    EXPECT_EQ(w(tank + 40), 0xBADu);
}

// ---- Reference atomic and lights -----------------------------------------------------

TEST_F(PTankCloneTest, ReferenceAtomicGetsTheClonePipesAndLightsAreKept) {
    // The reference and the lights are kept in this record, which the setters and getters find
    // through platformData: the reference at +0, the ambient light at +4 and the directional light
    // at +8.
    D::platformData.set(c, d(), RECORD);
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, RECORD + i, 0);
    st<u32>(c, REF + 24, REF_GEOM);
    // Before a light is set the getter answers 0, the value the renderer takes as a missing light.
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneGetAmbientLight, atomic), 0u);
    for (u32 flags : {0xAu, 0x8u}) {
        log2.clear();
        RpPTankData::dataFlags.set(c, tank, flags);
        EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneSetReferenceAtomic, atomic, REF), atomic);
        // A tank with colours (0xA) takes object pipe 0x18 and material pipe 0x17; one without
        // (0x8) takes 0x16 and 0x15. The choice is made when the reference is set, so the data
        // flags must be in place by then.
        const u32 obj = flags == 0xA ? 0x18 : 0x16, mat = obj - 1;
        EXPECT_EQ(log2, (std::vector<std::string>{"pipe " + hx(0x50000 + obj),
                                                  "pipe " + hx(0x50000 + mat),
                                                  "materials " + hx(REF_GEOM) + " " +
                                                      hx(addr_of::_rpPTankSkyCloneSetMaterialPipeCB) + " " +
                                                      hx(0x700000 + mat)}))
            << flags;
        EXPECT_EQ(w(REF + 108), 0x700000 + obj);
    }
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneGetReferenceAtomic, atomic), REF);
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneSetAmbientLight, atomic, AMBIENT), atomic);
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneSetDirectionalLight, atomic, DIRECTIONAL), atomic);
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneGetAmbientLight, atomic), AMBIENT);
    EXPECT_EQ(call<u32>(c, 0, RpPTankAtomicSkyCloneGetDirectionalLight, atomic), DIRECTIONAL);
    // The fourth word of the record is not used by any of the setters.
    EXPECT_EQ(w(RECORD + 12), 0u);
    // The material callback and the pipe creator.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCloneSetMaterialPipeCB, MATERIAL, 0x777), MATERIAL);
    EXPECT_EQ(w(MATERIAL + 8), 0x777u);
    EXPECT_EQ(call<s32>(c, 0, _rpPTankSkyClonePipeCreatePipes), 1);
}

// ---- Rendering -----------------------------------------------------------------------

class PTankCloneRenderTest : public PTankCloneTest {
protected:
    // Adds a camera, a reference atomic and a marked instance buffer to the clone fixture. The
    // base SetUp has to run first, as it installs the tank and the fakes.
    void SetUp() override {
        PTankCloneTest::SetUp();
        // The first word of the engine globals is the current camera, from which the renderer
        // takes its planes.
        st<u32>(c, RW_ENGINE, CAMERA);
        skyCameraExtOffset.set(c, (s32)CAM_EXT);
        // View planes at distance 10 on the six axis directions, clipping
        // planes at 5.
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        // A plane takes 20 bytes, with the normal first and the distance at +12. The view planes
        // form a box that reaches to 10 and the clipping planes one that reaches to 5, so the two
        // tests can be told apart by moving along an axis.
        for (u32 k = 0; k < 6; k++) {
            vec(CAMERA + RwCamera::frustumPlanes + 20 * k, n[k][0], n[k][1], n[k][2]);
            st<float>(c, CAMERA + RwCamera::frustumPlanes + 20 * k + 12, 10);
            vec(CAMERA + CAM_EXT + RwSkyCameraExt::planes + 20 * k, n[k][0], n[k][1], n[k][2]);
            st<float>(c, CAMERA + CAM_EXT + RwSkyCameraExt::planes + 20 * k + 12, 5);
        }
        // The reference has a sphere of radius 1 about its own origin, so a particle's position is
        // also the centre that is tested.
        vec(REF + 28, 0, 0, 0);
        st<float>(c, REF + 40, 1.0f);
        st<u32>(c, REF + 108, 0x5150);
        // Forty-eight records of 80 bytes make 3840, which is the whole buffer. The marker shows
        // which words the renderer leaves alone.
        for (u32 i = 0; i < 3840; i += 4) st<u32>(c, rpPTankSkyCloneInstanceBuffer + i, CANARY);
        // Turns a colour byte from 0 to 255 into a float from 0 to about 1.
        rpPTankSkyCloneColorScale.set(c, 1.0f / 255);
    }
    static constexpr u32 CANARY = 0xCCCCCCCC;
    // Particle i: an identity matrix at (x, y, z), flags 3, axes scaled by s.
    void matrix(u32 i, float x, float y, float z, u32 flags = 3, float s = 1) {
        u32 m = MATRICES + 64 * i;
        for (u32 k = 0; k < 16; k++) st<u32>(c, m + 4 * k, 0);
        st<float>(c, m, s);
        st<float>(c, m + 20, s);
        st<float>(c, m + 40, s);
        st<u32>(c, m + 12, flags);
        vec(m + 48, x, y, z);
    }
    u32 render_colour(s32 n) { return call<u32>(c, 0, _rpPTankSkyCloneRenderColor, REF, MATRICES, n, COLOURS); }
    u32 rec(u32 i) { return rpPTankSkyCloneInstanceBuffer + 80 * i; }
    // The clone tank behind the render callback.
    void clone_tank(u32 flags, s32 vertex_alpha) {
        D::platformData.set(c, d(), RECORD);
        st<u32>(c, RECORD, REF);
        st<u32>(c, RECORD + 4, AMBIENT);
        st<u32>(c, RECORD + 8, DIRECTIONAL);
        st<u32>(c, DIRECTIONAL + 4, LIGHT_FRAME);
        D::dataFlags.set(c, d(), flags);
        st<u32>(c, d() + D::matrices, MATRICES);
        st<u32>(c, d() + D::colors, COLOURS);
        D::vertexAlpha.set(c, d(), vertex_alpha);
        D::srcBlend.set(c, d(), 5);
        D::destBlend.set(c, d(), 6);
    }
};

TEST_F(PTankCloneRenderTest, BatchesOf48WithAnExecuteAfterEachUpload) {
    for (u32 i = 0; i < 49; i++) matrix(i, 0, 0, 0);
    // A count of 0 returns the reference without an upload or an execute.
    EXPECT_EQ(render_colour(0), REF);
    EXPECT_TRUE(log2.empty());
    // Exactly one full batch must not be followed by an empty second one.
    EXPECT_EQ(render_colour(48), REF);
    const std::string up48 = "upload " + hx(rpPTankSkyCloneInstanceBuffer) + " 30";
    const std::string exec = "execute 5150 " + hx(REF) + " 1";
    EXPECT_EQ(named("u").size() + named("e").size(), 2u);
    EXPECT_EQ(log2.back(), exec);
    log2.clear();
    render_colour(49);
    std::vector<std::string> pairs;
    for (const std::string& s : log2)
        if (s[0] == 'u' || s[0] == 'e') pairs.push_back(s);
    // Particle 49 goes into record 0 of the same buffer, so the first batch has to be executed
    // before the buffer is filled again.
    EXPECT_EQ(pairs, (std::vector<std::string>{up48, exec, "upload " + hx(rpPTankSkyCloneInstanceBuffer) + " 1",
                                               exec}));
}

TEST_F(PTankCloneRenderTest, CullingAndTheClipFlag) {
    struct Case { Vec3 p; u32 flags; float s; int drawn; u32 clip; };
    // A sphere is dropped when its distance past a view plane exceeds the radius. At y = -11.5
    // that distance is 1.5: with flags 3 the radius stays 1 and the particle is dropped; with
    // flags 0 the axes of length 2 double it, and the particle is drawn. The clip flag uses the
    // nearer planes and is 0 when the sphere lies wholly inside them.
    const Case cases[] = {
        {v3(0, 0, 0), 3, 1, 1, 0},         // inside both
        {v3(11, 0, 0), 3, 1, 1, 1},        // d = r on a view plane: drawn, crossing the clip planes
        {v3(11.001f, 0, 0), 3, 1, 0, 0},   // past it
        {v3(4, 0, 0), 3, 1, 1, 0},         // d = -r on a clipping plane: inside
        {v3(4.001f, 0, 0), 3, 1, 1, 1},
        {v3(0, -11.5f, 0), 3, 2, 0, 0},    // flags 3: unit radius whatever the axes
        {v3(0, -11.5f, 0), 0, 2, 1, 1},    // flags 0: twice the radius
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p[0] << " " << k.p[1] << " " << k.flags);
        matrix(0, k.p[0], k.p[1], k.p[2], k.flags, k.s);
        log2.clear();
        // The word is marked again for each case, since the value of the case before could pass
        // for a correct clip flag.
        st<u32>(c, rec(0) + 60, CANARY);
        render_colour(1);
        EXPECT_EQ((int)named("upload").size(), k.drawn);
        if (k.drawn) {
            // The clip flag takes the place of the fourth word of the position row, while the
            // matrix's own flags stay at +12.
            EXPECT_EQ(w(rec(0) + 60), k.clip);
            EXPECT_EQ(f(rec(0) + 48), k.p[0]);
            EXPECT_EQ(w(rec(0) + 12), k.flags);
        }
    }
}

TEST_F(PTankCloneRenderTest, ColourAndLightQuadwords) {
    matrix(0, 0, 0, 0);
    // The bytes are read from the lowest address up, so red is FF, green 00, blue 80 and alpha FF.
    st<u32>(c, COLOURS, 0xFF8000FFu);  // bytes 255, 0, 128, 255
    render_colour(1);
    const float s = 1.0f / 255;
    // The expected value is worked out with the guest's multiplication because 255 times the
    // rounded 1/255 need not be exactly 1, and the comparison is exact.
    EXPECT_EQ(f(rec(0) + 64), fpu_mul(255.0f, s));
    EXPECT_EQ(f(rec(0) + 68), 0.0f);
    EXPECT_EQ(f(rec(0) + 72), fpu_mul(128.0f, s));
    EXPECT_EQ(f(rec(0) + 76), fpu_mul(255.0f, s));
    // Lit: the light's direction in the particle's frame, the fourth word left.
    vec(LTM + 32, 0, 0, 1);
    st<u32>(c, rec(0) + 76, CANARY);
    // The particle has an identity matrix, so the direction comes out unchanged. The lit record
    // has three floats at +64, and the word after them must stay as it was.
    call(c, 0, _rpPTankSkyCloneRenderLit, REF, MATRICES, 1, LTM + 32);
    EXPECT_EQ(vtx(rec(0) + 64, 0, 0), v3(0, 0, 1));
    EXPECT_EQ(w(rec(0) + 76), CANARY);
}

TEST_F(PTankCloneRenderTest, RenderCallbackStatesLightsAndRenderers) {
    matrix(0, 0, 0, 0);
    clone_tank(0x8, 1);
    vec(LTM + 32, 0, 1, 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneRenderCB, atomic, d(), 1), 0);
    // Each state is read before it is set, and the values read (4a, 4b and 4c) are put back after
    // the draw. The light is uploaded before the first batch, because the execute that follows
    // depends on it.
    EXPECT_EQ(log2, (std::vector<std::string>{
                        "get c", "set c 1", "get a", "set a 5", "get b", "set b 6",
                        "ltm " + hx(LIGHT_FRAME), "lighting " + hx(AMBIENT) + " " + hx(DIRECTIONAL),
                        "upload " + hx(rpPTankSkyCloneInstanceBuffer) + " 1", "execute 5150 " + hx(REF) + " 1",
                        "set a 4a", "set b 4b", "set c 4c"}));
    // The direction is the third row of the light frame's matrix, set to (0, 1, 0) above, so its y
    // lands in the second word of the light quadword.
    EXPECT_EQ(f(rec(0) + 68), 1.0f);
    // A colour clone without vertex alpha touches no state and no light.
    clone_tank(0xA, 0);
    st<u32>(c, COLOURS, 0x01020304);
    log2.clear();
    call(c, 0, addr_of::_rpPTankSkyCloneRenderCB, atomic, d(), 1);
    EXPECT_EQ(log2, (std::vector<std::string>{"upload " + hx(rpPTankSkyCloneInstanceBuffer) + " 1",
                                              "execute 5150 " + hx(REF) + " 1"}));
    // The lowest byte of 0x01020304 is 4, and it comes first.
    EXPECT_EQ(f(rec(0) + 64), fpu_mul(4.0f, 1.0f / 255));
}

TEST_F(PTankCloneRenderTest, NothingIsDrawnOrTouchedWithoutTheReferenceOrTheLights) {
    matrix(0, 0, 0, 0);
    for (int which = 0; which < 3; which++) {
        clone_tank(0x8, 1);
        // Clears the reference, the ambient light and the directional light in turn. A lit clone
        // needs the three of them.
        st<u32>(c, RECORD + 4 * (u32)which, 0);
        log2.clear();
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyCloneRenderCB, atomic, d(), 1), 0);
        // The check comes before the first render state is touched, so a tank that cannot be drawn
        // leaves the device as it found it.
        EXPECT_TRUE(log2.empty()) << which;
    }
    // A colour clone needs no lights.
    clone_tank(0xA, 0);
    // Both lights are gone, but colours take the place of the light direction in the record, so
    // the tank is still drawn.
    st<u32>(c, RECORD + 4, 0);
    st<u32>(c, RECORD + 8, 0);
    log2.clear();
    call(c, 0, addr_of::_rpPTankSkyCloneRenderCB, atomic, d(), 1);
    EXPECT_EQ(named("upload").size(), 1u);
}

// ---- The callback set bound from the game's data --------------------------------

TEST_F(PTankCloneTest, TheGameDataCallbackSetIsBoundOnceLoaded) {
    char why[256] = "";
    const int before = rt_functab_count;
    // No set in the executable: nothing is bound.
    put_words(rpPTankSkyCloneCallBacks, {0, 0, 0, 0});
    // A set of four zero words counts as success with nothing to bind, so a program without clone
    // tanks still starts.
    EXPECT_TRUE(rt_run_load_binders(why, sizeof why));
    EXPECT_EQ(rt_functab_count, before);

    put_words(rpPTankSkyCloneCallBacks, {0x170000, 0x170100, 0x170200, 0x170300});
    ASSERT_TRUE(rt_run_load_binders(why, sizeof why)) << why;
    // After binding, each address from the game's data leads to the matching host function, which
    // lets guest code call it through its own pointer.
    EXPECT_EQ(rt_find(0x170000)->fn, _rpPTankSkyCloneAllocCB);
    EXPECT_EQ(rt_find(0x170100)->fn, _rpPTankSkyCloneCreateCB);
    EXPECT_EQ(rt_find(0x170300)->fn, _rpPTankSkyCloneRenderCB);
    // The game's instance slot reports success.
    EXPECT_EQ(call<u32>(c, 0, 0x170200u, d(), 2), 1u);
    // Through the game's own word, as the data-block allocation calls it.
    EXPECT_EQ(call<u32>(c, 0, w(rpPTankSkyCloneCallBacks), d(), 2, 0x1, 0x10), BLOCK);
}

// Each set has one word that cannot be bound, and the message must name that word. Word 2 is 0 in
// each set and is not reported, so an empty instance slot is accepted while a 0 in word 3 is not.
TEST_F(PTankCloneTest, ACallbackSetOutsideTheCloneCodeStopsTheStart) {
    struct Case {
        std::initializer_list<u32> words;
        const char* message;
    } cases[] = {
        {{0x170000, addr_of::_rpPTankGenCreate, 0, 0x170300}, "word 1 (_rpPTankSkyCloneCreateCB) is 0017A958"},
        {{0x170000, 0x170100, 0, 0}, "word 3 (_rpPTankSkyCloneRenderCB) is 00000000"},
        {{0x165FFC, 0x170100, 0, 0x170300}, "word 0 (_rpPTankSkyCloneAllocCB) is 00165FFC"},
        // An address that already has a function.
        {{addr_of::_rpPTankSkyInstanceSelectCB, 0x170100, 0, 0x170300}, "where _rpPTankSkyInstanceSelectCB already is"},
    };
    for (const Case& k : cases) {
        // Both the table's address and its count are remembered. A refused set must leave neither
        // changed, even when, as in the second case, the words before the bad one are good.
        const FuncTabEntry* tab = rt_functab;
        const int count = rt_functab_count;
        char why[256] = "";
        put_words(rpPTankSkyCloneCallBacks, k.words);
        EXPECT_FALSE(rt_run_load_binders(why, sizeof why));
        EXPECT_NE(std::string(why).find(k.message), std::string::npos) << why;
        EXPECT_EQ(rt_functab, tab);
        EXPECT_EQ(rt_functab_count, count);
    }
}
