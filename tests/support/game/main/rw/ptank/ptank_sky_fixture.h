// The fixture of the PS2 tank's platform data: the tank fixture with the PS2
// game data seeded (strides, entry flags, eight synthetic chain templates,
// the alternative callback set), the plugin's globals record in place, an
// engine allocator and free function that log what they are asked, and
// recording fakes of the world and geometry functions the creation
// callback and the destructor call.
#pragma once
#include "support/game/main/rw/ptank/ptank_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sky_data.h"

class PTankSkyFixture : public PTankFixture {
protected:
    static constexpr u32 LOG_ALLOC = 0x000F5300, LOG_FREE = 0x000F5310, ALT_ALLOC = 0x000F5320,
                         ALT_CREATE = 0x000F5330;
    static constexpr u32 GLOBALS = 0x000F5400;  // the plugin's RpPTankSkyGlobals
    static constexpr s32 ENGINE_EXT = 0x200;
    static constexpr u32 FAST_PIPE = 0xFA57, SPR2D_GEN = 0x2D6E, SPR2D_OBJ = 0x2D0B, SPR3D_GEN = 0x3D6E,
                         SPR3D_OBJ = 0x3D0B, GENERIC_OBJ = 0x6E0B;
    struct Alloc { u32 size, hint, addr; };
    std::vector<Alloc> allocs;
    std::vector<u32> frees;
    u32 geometry_created = 0;  // what the fake RpGeometryCreate made last

    // Template t: batches of 20 particles; entries position, size, colour
    // and texture rectangle, and for t > 0 a fifth entry for the attribute
    // of t's lowest bit (vertex colour, vertex UV, rotation).
    static constexpr u32 BATCH = 20;
    static u32 tpl_attr(u32 t, u32 j) {
        const u32 base[4] = {0, 3, 4, 7};
        if (j < 4) return base[j];
        return (t & 1) ? 5 : (t & 2) ? 8 : 6;
    }
    static u32 qw_per_batch(u32 k) { return k == 0 || k == 7 || k == 8 ? 20 : k == 3 ? 10 : 5; }

    void SetUp() override {
        PTankFixture::SetUp();
        const u32 strides[9] = {0x10, 0x40, 0x0C, 0x08, 0x04, 0x10, 0x04, 0x10, 0x20};
        for (u32 k = 0; k < 9; k++) {
            wr32(c, ptankSkyStrides + 4 * k, strides[k]);
            wr32(c, ptankSkyEntryFlags + 4 * k, 0xA0 + k);
        }
        for (u32 t = 0; t < 8; t++) {
            u32 tp = ptankSkyTemplates + RpPTankSkyTemplate::SIZE * t;
            put_words(tp, {0x11110000 + t, 0x22220000, 0x33330000, 0x44440000});
            put_words(tp + 16, {BATCH, 0x100 + t, t == 0 ? 4u : 5u, 0x7000 + 0x10 * t, 0x7008 + 0x10 * t});
            for (u32 j = 0; j < 5; j++) {
                u32 k = tpl_attr(t, j);
                put_words(tp + 36 + 24 * j,
                          {k, qw_per_batch(k), 1, 0x68000000 + 0x100 * t + j, 0x6C000000 + 0x100 * t + j, 0x01000000 + j});
            }
        }
        put_words(rpPTankSkyCloneCallBacks, {ALT_ALLOC, ALT_CREATE, 0xA17C, 0xA17D});
        fake(ALT_ALLOC, [this](EeCtx* c) {
            log.push_back("alt alloc " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
            ret(c, 0xA110Cu);
        });
        fake(ALT_CREATE, [this](EeCtx* c) {
            log.push_back("alt create " + hx(arg(c, 2)) + " " + hx(arg(c, 3)) + " " + hx(arg(c, 4)));
            ret(c, 7);
        });

        ptankEngineOffset.set(c, ENGINE_EXT);
        wr32(c, 0x4F1050 + ENGINE_EXT, GLOBALS);
        put_words(GLOBALS, {FAST_PIPE, SPR2D_GEN, SPR2D_OBJ, SPR3D_GEN, SPR3D_OBJ, GENERIC_OBJ});

        fake(LOG_ALLOC, [this](EeCtx* c) {
            u32 a = call<u32>(c, 0, FIXTURE_ALLOC, arg(c, 0), arg(c, 1));
            allocs.push_back({arg(c, 0), arg(c, 1), a});
            ret(c, a);
        }, "logging alloc");
        fake(LOG_FREE, [this](EeCtx* c) { frees.push_back(arg(c, 0)); }, "logging free");
        rwAllocFn.set(c, LOG_ALLOC);
        rwFreeFn.set(c, LOG_FREE);

        fake(
            addr_of::RpGeometryCreate,
            [this](EeCtx* c) {
                log.push_back("geometry create " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)));
                if (refuse_geometry) return ret(c, 0u);
                u32 g = call<u32>(c, 0, libc::calloc, 1u, 0x80u), mt = call<u32>(c, 0, libc::calloc, 1u, 28u);
                st<float>(c, mt + 16, -5.0f);
                RpGeometry::morphTarget.set(c, g, mt);
                geometry_created = g;
                ret(c, g);
            },
            "RpGeometryCreate");
        fake(
            addr_of::RpGeometryUnlock,
            [this](EeCtx* c) {
                log.push_back("geometry unlock");
                ret(c, refuse_unlock ? 0u : arg(c, 0));
            },
            "RpGeometryUnlock");
        fake(
            addr_of::RpAtomicSetGeometry,
            [this](EeCtx* c) {
                log.push_back("set geometry " + hx(arg(c, 2)));
                RpAtomic::geometry.set(c, arg(c, 0), arg(c, 1));
                ret(c, arg(c, 0));
            },
            "RpAtomicSetGeometry");
        fake(
            addr_of::RpGeometryDestroy,
            [this](EeCtx* c) {
                log.push_back("geometry destroy");
                ret(c, 1);
            },
            "RpGeometryDestroy");
        fake(
            addr_of::RpMaterialCreate,
            [this](EeCtx* c) {
                log.push_back("material create");
                ret(c, 0x3A7u);
            },
            "RpMaterialCreate");
        fake(
            addr_of::_rpMaterialListAppendMaterial,
            [this](EeCtx* c) {
                u32 list = arg(c, 0), m = arg(c, 1);
                log.push_back("append " + hx(list - geometry_created) + " " + hx(m));
                // A list of up to four materials: {array, count}.
                if (ld<u32>(c, list) == 0) {
                    u32 array = call<u32>(c, 0, libc::calloc, 4u, 4u);
                    st<u32>(c, list, array);
                }
                s32 n = ld<s32>(c, list + 4);
                if (n < 4) {
                    st<u32>(c, ld<u32>(c, list) + 4 * (u32)n, m);
                    st<s32>(c, list + 4, n + 1);
                }
                ret(c, n);
            },
            "_rpMaterialListAppendMaterial");
        fake(
            addr_of::RpMaterialDestroy,
            [this](EeCtx* c) {
                log.push_back("material destroy " + hx(arg(c, 0)));
                ret(c, 1);
            },
            "RpMaterialDestroy");
        calls.clear();
    }
    bool refuse_geometry = false, refuse_unlock = false;

    // A fake atomic with a tank record of n particles and data flags df.
    u32 tank(s32 n, u32 df, u32 pf, u32* record) {
        u32 a = bare_tank(record);
        RpPTankData::maxParticles.set(c, *record, n);
        RpPTankData::dataFlags.set(c, *record, df);
        RpPTankData::platformFlags.set(c, *record, pf);
        return a;
    }
    u32 sky_alloc(u32 d, s32 n, u32 pf) {
        return call<u32>(c, 0, addr_of::_rpPTankSkyAlloc, d + RpPTankData::formatBlock, n, 0xBADu, pf);
    }
};
