// The fixture of the particle tank's PS2 instancers and clone tanks: the tank
// fixture with a tank record and its arrays at fixed addresses, the pass's
// right and up vectors and output record, and a recorder of the scratchpad
// steps (cache write-backs, channel waits and transfer starts).
#pragma once
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/game/main/rw/ptank/ptank_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_vu0.h"

class PTankVu0Fixture : public PTankFixture {
protected:
    static constexpr u32 TANK = 0x00B00000, ID = TANK + 80;  // RpPTankData and its instance data
    static constexpr u32 RIGHT = 0x00B00200, UP = 0x00B00210, OUTREC = 0x00B00220;
    static constexpr u32 POS = 0x00C00000, SIZES = 0x00D00000, ROTS = 0x00D80000, MATS = 0x00E00000,
                         OUT = 0x01900000, OUT2 = 0x01B00000;

    // The steps of the last run, one string each ("F", "f", "t", "T 0 c00000 204", "M cc0 1900000 816").
    static inline std::vector<std::string>* steps_sink = nullptr;
    std::vector<std::string> steps;

    static void record(char step, u32 spr, u32 madr, u32 qwc) {
        if (!steps_sink) return;
        if (step == 'T' || step == 'M') {
            char b[64];
            snprintf(b, sizeof b, "%c %x %x %u", step, spr, madr, qwc);
            steps_sink->push_back(b);
        } else {
            steps_sink->push_back(std::string(1, step));
        }
    }
    void SetUp() override {
        PTankFixture::SetUp();
        steps_sink = &steps;
        ptank_spr_trace.store(record);
        vec(RIGHT, 1, 0, 0);
        vec(UP, 0, 1, 0);
        // The clone callback set of the game's data, on the clone callbacks.
        put_words(rpPTankSkyCloneCallBacks,
                  {addr_of::_rpPTankSkyCloneAllocCB, addr_of::_rpPTankSkyCloneCreateCB, 0, addr_of::_rpPTankSkyCloneRenderCB});
    }
    void TearDown() override {
        ptank_spr_trace.store(nullptr);
        steps_sink = nullptr;
        PTankFixture::TearDown();
    }

    // Only the transfers of the recorded steps.
    std::vector<std::string> transfers() const {
        std::vector<std::string> t;
        for (const std::string& s : steps)
            if (s[0] == 'T' || s[0] == 'M') t.push_back(s);
        return t;
    }
    static std::string to(u32 spr, u32 madr, u32 q) { return tr('T', spr, madr, q); }
    static std::string from(u32 spr, u32 madr, u32 q) { return tr('M', spr, madr, q); }
    static std::string tr(char k, u32 spr, u32 madr, u32 q) {
        char b[64];
        snprintf(b, sizeof b, "%c %x %x %u", k, spr, madr, q);
        return b;
    }

    void vec(u32 at, float x, float y, float z) {
        st<float>(c, at, x);
        st<float>(c, at + 4, y);
        st<float>(c, at + 8, z);
    }
    void lock(u32 off, u32 data, s32 stride) {
        st<u32>(c, ID + off, data);
        st<s32>(c, ID + off + 4, stride);
    }
    void out(u32 data, s32 stride) {
        st<u32>(c, OUTREC, data);
        st<s32>(c, OUTREC + 4, stride);
    }
    float f(u32 at) { return ld<float>(c, at); }
    u32 w(u32 at) { return ld<u32>(c, at); }
    // A position instancer: (output record, right, up, n, instance data).
    void pos(u32 fn, s32 n) { call(c, 0, fn, OUTREC, RIGHT, UP, n, ID); }
    // An attribute instancer: (output record, n, instance data).
    void attrib(u32 fn, s32 n) { call(c, 0, fn, OUTREC, n, ID); }

    // x, y, z of vertex k of particle i in an output array of 16-byte vertices.
    std::array<float, 3> vtx(u32 base, u32 i, u32 k) {
        u32 a = base + 64 * i + 16 * k;
        return {f(a), f(a + 4), f(a + 8)};
    }
    // The words of n particles' vertex blocks, xyz only or all four.
    std::vector<u32> blocks(u32 base, u32 n, bool with_w) {
        std::vector<u32> v;
        for (u32 i = 0; i < 16 * n; i++)
            if (with_w || (i & 3) != 3) v.push_back(w(base + 4 * i));
        return v;
    }
    // Fills a VF register's four lanes with a word pattern.
    void vf_fill(u32 n, u32 bits) {
        for (u32 l = 0; l < 4; l++) std::memcpy(&c->vf[n][l], &bits, 4);
    }
    u32 vf_bits(u32 n, u32 l) {
        u32 b;
        std::memcpy(&b, &c->vf[n][l], 4);
        return b;
    }
};

using Vec3 = std::array<float, 3>;
inline Vec3 v3(float x, float y, float z) { return {x, y, z}; }
