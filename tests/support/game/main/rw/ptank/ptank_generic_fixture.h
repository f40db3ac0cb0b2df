// The fixture of the generic tank pipe: the tank fixture with recording fakes
// of the geometry, material, atomic, frame and render-state functions. The
// geometry fake lays out real arrays (positions, normals, colours, texture
// coordinates, triangles) in guest memory, so the pipe's writes can be
// read back.
#pragma once
#include "support/game/main/rw/ptank/ptank_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_generic.h"

// SetUp runs the tank fixture's set-up first, then puts its own fakes over the engine's entry
// points. The fakes share log, so a test can check the order of calls, and they leave the last
// geometry and material made in the fields below. A test builds a tank with tank(), locks arrays
// into it with attribute(), runs the pipe and reads the results back through geometry.
class PTankGenericFixture : public PTankFixture {
protected:
    static constexpr u32 RENDERSTATE_SET = 0x000F5060, CAMERA = 0x00A40000, CAM_FRAME = 0x00A40100,
                         LTM = 0x00A40200;
    u32 geometry = 0, material = 0;
    u32 geometry_format = 0;
    // Each refused creation takes one off its count and answers 0: with a count of 1 the first
    // call fails and the second succeeds. A refused call is logged all the same.
    int geometries_refused = 0, materials_refused = 0;
    // Indexed by the low four bits of the state number, so states 3 and 19 share a slot.
    u32 render_state[16] = {};
    float sphere_centre[3] = {0.25f, 0.5f, 0.75f};  // what the sphere fake computes

    void SetUp() override {
        PTankFixture::SetUp();
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, RENDERSTATE_SET);
        // Takes the place of the base fixture's fake, which answers 100 plus the state number.
        // This one gives back what the set fake stored, so a test can see whether a state was
        // saved and restored.
        fake(RENDERSTATE_GET, [this](EeCtx* c) {
            log.push_back("get " + std::to_string(arg(c, 0)));
            st<u32>(c, arg(c, 1), render_state[arg(c, 0) & 15]);
            ret(c, 1);
        }, "render state get");
        fake(RENDERSTATE_SET, [this](EeCtx* c) {
            log.push_back("set " + std::to_string(arg(c, 0)) + " " + std::to_string(arg(c, 1)));
            render_state[arg(c, 0) & 15] = arg(c, 1);
            ret(c, 1);
        }, "render state set");
        fake(
            addr_of::RpGeometryCreate,
            [this](EeCtx* c) {
                s32 nv = arg<s32>(c, 0), nt = arg<s32>(c, 1);
                u32 fmt = arg(c, 2);
                log.push_back("geometry create " + std::to_string(nv) + " " + std::to_string(nt) + " " + hx(fmt));
                if (geometries_refused > 0) {
                    geometries_refused--;
                    return ret(c, 0u);
                }
                // The block comes zeroed from alloc, so the fields not written below read as 0.
                geometry = alloc(0x80);
                geometry_format = fmt;
                u32 mt = alloc(28);
                st<u32>(c, geometry + 8, fmt);
                st<u32>(c, geometry + 92, mt);
                st<u32>(c, geometry + 44, alloc(8 * (u32)nt));
                // The format bits decide which optional arrays exist: 0x4 texture coordinates, 0x8
                // colours, 0x10 normals. An array left out has a null pointer. With 4 vertices, 2
                // triangles and format 0xC the blocks are 16 bytes of triangles, 32 of
                // coordinates, 16 of colours and 48 of positions.
                st<u32>(c, geometry + 52, (fmt & 0x4) ? alloc(8 * (u32)nv) : 0u);
                st<u32>(c, geometry + 48, (fmt & 0x8) ? alloc(4 * (u32)nv) : 0u);
                st<u32>(c, mt + 20, alloc(12 * (u32)nv));
                st<u32>(c, mt + 24, (fmt & 0x10) ? alloc(12 * (u32)nv) : 0u);
                ret(c, geometry);
            },
            "RpGeometryCreate");
        fake(
            addr_of::RpMaterialCreate,
            [this](EeCtx* c) {
                log.push_back("material create");
                if (materials_refused > 0) {
                    materials_refused--;
                    return ret(c, 0u);
                }
                material = alloc(0x40);
                ret(c, material);
            },
            "RpMaterialCreate");
        fake(addr_of::RpGeometryDestroy, [this](EeCtx* c) {
            log.push_back("geometry destroy " + hx(arg(c, 0)));
            ret(c, 1);
        });
        fake(addr_of::RpMaterialDestroy, [this](EeCtx* c) {
            log.push_back("material destroy " + hx(arg(c, 0)));
            ret(c, 1);
        });
        fake(addr_of::RpGeometryTriangleSetVertexIndices, [](EeCtx* c) {
            u32 t = arg(c, 1);
            st<u16>(c, t, arg<u16>(c, 2));
            st<u16>(c, t + 2, arg<u16>(c, 3));
            st<u16>(c, t + 4, arg<u16>(c, 4));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpGeometryTriangleSetMaterial, [this](EeCtx* c) {
            // The fourth halfword of the 8-byte triangle, after its three indices. 0xFFFF marks a
            // material other than the last one created.
            st<u16>(c, arg(c, 1) + 6, arg(c, 2) == material ? 0 : 0xFFFF);
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpMorphTargetCalcBoundingSphere, [this](EeCtx* c) {
            log.push_back("sphere");
            for (u32 i = 0; i < 3; i++) st<float>(c, arg(c, 1) + 4 * i, sphere_centre[i]);
            // A fixed radius: the vertices are not looked at.
            st<float>(c, arg(c, 1) + 12, 99.0f);
            ret(c, arg(c, 1));
        });
        fake(addr_of::RpGeometryLock, [this](EeCtx* c) {
            log.push_back("lock " + hx(arg(c, 1)));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpGeometryUnlock, [this](EeCtx* c) {
            log.push_back("unlock");
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpAtomicSetGeometry, [this](EeCtx* c) {
            log.push_back("set geometry " + hx(arg(c, 2)));
            u32 a = arg(c, 0), g = arg(c, 1), mt = ld<u32>(c, g + 92);
            st<u32>(c, a + 24, g);
            // Copies the sphere, the four words ahead of the position pointer at +20, into the
            // atomic. The copy ends at +44, short of the tank slot at 0x40.
            for (u32 i = 0; i < 16; i += 4) st<u32>(c, a + 28 + i, ld<u32>(c, mt + 4 + i));
            ret(c, a);
        });
        // Answers the same matrix whatever frame is passed.
        fake(
            addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, LTM); }, "RwFrameGetLTM");
        // The camera: frame LTM with right (1, 2, 3) and up (4, 5, 6).
        wr32(c, RW_ENGINE, CAMERA);
        wr32(c, CAMERA + 4, CAM_FRAME);
        const float ltm[8] = {1, 2, 3, 0, 4, 5, 6, 0};
        for (u32 i = 0; i < 8; i++) st<float>(c, LTM + 4 * i, ltm[i]);
        // Kill position and ambient.
        st<float>(c, rpPTankGENKillPosition, 1e5f);
        st<float>(c, rpPTankGENKillPosition + 4, -2e5f);
        st<float>(c, rpPTankGENKillPosition + 8, 3e5f);
        st<float>(c, rpPTankGENMaterialAmbient, 0.75f);
        calls.clear();
    }

    u32 alloc(u32 bytes) { return call<u32>(c, 0, libc::calloc, 1u, bytes); }
    // A tank atomic with a zeroed record of `max` particles and data flags.
    u32 tank(s32 max, u32 flags, u32* record) {
        u32 a = bare_tank(record);
        RpPTankData::maxParticles.set(c, *record, max);
        RpPTankData::dataFlags.set(c, *record, flags);
        return a;
    }
    // An attribute array of `n` elements of `stride` bytes, locked at record
    // offset `lock`.
    u32 attribute(u32 d, u32 lock, u32 n, u32 stride) {
        // The 16 spare bytes keep the request above zero when n is 0.
        u32 p = alloc(n * stride + 16);
        // A lock is a pair of words, the data address and then the stride.
        st<u32>(c, d + lock, p);
        st<u32>(c, d + lock + 4, stride);
        return p;
    }
    std::vector<float> floats(u32 addr, u32 n) {
        std::vector<float> v;
        for (u32 i = 0; i < n; i++) v.push_back(ld<float>(c, addr + 4 * i));
        return v;
    }
};
