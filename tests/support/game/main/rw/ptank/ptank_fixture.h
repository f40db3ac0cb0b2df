// The fixture of the particle tank: the engine-core fixture with the tank's game
// data seeded, recording fakes of the world functions and of the engine's
// render-state query, and the DMA controller reset for the scratchpad
// routines.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank.h"
#include "runtime/dma/dmac.h"

class PTankFixture : public RwFixture {
protected:
    static constexpr u32 EXT = 0x40;          // the tank slot in a fake atomic
    static constexpr u32 ATOMIC_SIZE = 0x80;
    static constexpr u32 OLD_RENDER = 0x000F5000, ALLOC_CB = 0x000F5010, CREATE_CB = 0x000F5020,
                         INSTANCE_CB = 0x000F5030, RENDER_CB = 0x000F5040, RENDERSTATE_GET = 0x000F5050;
    static constexpr u32 DEFAULT_SET = 0x000F5100;  // a callback set the tests fill
    std::vector<std::string> log;
    u32 alloc_result = 0;  // what ALLOC_CB answers (0: a block of 64 bytes)
    s32 create_result = 1;
    s32 render_result = 1;
    int atomics_refused = 0;

    static std::string hx(u32 v) {
        char b[16];
        snprintf(b, sizeof b, "%x", v);
        return b;
    }

    void SetUp() override {
        RwFixture::SetUp();
        dmac_reset();
        ptankAtomicExtOffset.set(c, (s32)EXT);
        // Game data: element sizes equal to the separate-array strides, the
        // default rectangle and size, the default callback set.
        const u32 sizes[9] = {12, 64, 12, 8, 4, 16, 4, 16, 32};
        for (u32 i = 0; i < 9; i++) wr32(c, ptankAttributeSizes + 4 * i, sizes[i]);
        const float uvs[8] = {0, 0, 1, 1, 0.25f, 0.5f, 0.75f, 1};
        for (u32 i = 0; i < 8; i++) st<float>(c, ptankDefaultUVs + 4 * i, uvs[i]);
        st<float>(c, ptankDefaultConstSize, 1.5f);
        st<float>(c, ptankDefaultConstSize + 4, 2.5f);
        put_words(ptankDefaultCallBacks, {addr_of::_rpPTankSkyAlloc, addr_of::_rpPTankSkyCreate, 0, 0});
        put_words(DEFAULT_SET, {0, CREATE_CB, 0, 0});
        wr32(c, RW_DEVICE_GET_RENDER_STATE_SLOT, RENDERSTATE_GET);

        fake(
            addr_of::RpAtomicCreate,
            [this](EeCtx* c) {
                if (atomics_refused > 0) {
                    atomics_refused--;
                    return ret(c, 0u);
                }
                u32 a = call<u32>(c, 0, libc::calloc, 1u, ATOMIC_SIZE);
                RpAtomic::renderCallBack.set(c, a, OLD_RENDER);
                log.push_back("atomic create");
                ret(c, a);
            },
            "RpAtomicCreate");
        fake(
            addr_of::RpAtomicDestroy,
            [this](EeCtx* c) {
                log.push_back("atomic destroy");
                ret(c, 1);
            },
            "RpAtomicDestroy");
        fake(
            addr_of::RpMaterialSetTexture,
            [this](EeCtx* c) {
                log.push_back("texture " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
                ret(c, arg(c, 0));
            },
            "RpMaterialSetTexture");
        fake(RENDERSTATE_GET, [this](EeCtx* c) {
            st<u32>(c, arg(c, 1), 100 + arg(c, 0));
            ret(c, 1);
        }, "render state get");
        fake(OLD_RENDER, [this](EeCtx* c) { log.push_back("default render " + hx(arg(c, 0))); ret(c, arg(c, 0)); });
        fake(ALLOC_CB, [this](EeCtx* c) {
            log.push_back("alloc " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
            ret(c, alloc_result);
        });
        fake(CREATE_CB, [this](EeCtx* c) {
            log.push_back("create " + hx(arg(c, 2)) + " " + hx(arg(c, 3)) + " " + hx(arg(c, 4)));
            // A geometry with one material, as a creation callback gives.
            u32 a = arg(c, 0), g = call<u32>(c, 0, libc::calloc, 1u, 0x40u);
            st<u32>(c, g + 32, g + 0x30);
            st<u32>(c, g + 0x30, 0x7770);
            ::RpAtomic::geometry.set(c, a, g);
            ret(c, create_result);
        });
        fake(INSTANCE_CB, [this](EeCtx* c) {
            log.push_back("instance " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
            ret(c, 1);
        });
        fake(RENDER_CB, [this](EeCtx* c) {
            log.push_back("render " + hx(arg(c, 2)));
            ret(c, render_result);
        });
        calls.clear();
    }

    u32 data(u32 atomic) { return ptank_data(c, atomic); }
    // A bare tank record behind a fake atomic, for the lock and render tests.
    u32 bare_tank(u32* record) {
        u32 a = call<u32>(c, 0, libc::calloc, 1u, ATOMIC_SIZE);
        u32 d = call<u32>(c, 0, libc::calloc, 1u, RpPTankData::SIZE);
        st<u32>(c, a + EXT, d);
        *record = d;
        return a;
    }
};
