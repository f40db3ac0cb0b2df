// A recording stand-in for the sound module's server (0x7073) and for the
// SPU2 library's server, over the real SIF library and IOP: every call is
// kept with its function word and request bytes; replies come from a
// queue per function word, else a default per function.
#pragma once
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "support/game/game_fixture.h"
// (after the fixture)
#include "game/main/lib/sce.h"
#include "game/main/sound/snddrv.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"

struct SndSeen {
    u32 fn;
    std::vector<u8> req;
    u32 reply_size;
};

struct SndServer {
    std::vector<SndSeen> seen;
    std::vector<SndSeen> sd;                    // SPU2 library commands
    std::map<u32, std::deque<s32>> replies;     // by function word
    std::map<u32, std::vector<u8>> reply_tail;  // bytes 4.. of a function's reply
    s32 fade_level = 0x300;
};
inline SndServer snd_server;
constexpr u32 SND_TEST_MIDI_IOP = 0x1C0000;

inline u32 snd_server_fn(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    snd_server.seen.push_back({fn, std::vector<u8>(req, req + req_size), reply_size});
    if (reply_size == 0) return 0;
    std::memset(reply, 0, reply_size);
    s32 v = 0;
    auto q = snd_server.replies.find(fn);
    if (q != snd_server.replies.end() && !q->second.empty()) {
        v = q->second.front();
        q->second.pop_front();
    } else if (fn == 0x80000000u) v = 1;
    else if (fn == 0x8000000Eu) v = (s32)SND_TEST_MIDI_IOP;
    else if (fn == 0x80000013u) v = snd_server.fade_level;
    rt_store_<u32>(reply, (u32)v);
    auto t = snd_server.reply_tail.find(fn);
    if (t != snd_server.reply_tail.end())
        std::memcpy(reply + 4, t->second.data(), std::min<size_t>(t->second.size(), reply_size - 4));
    return reply_size;
}

inline u32 snd_sd_fn(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    snd_server.sd.push_back({fn, std::vector<u8>(req, req + req_size), reply_size});
    if (reply_size >= 4) rt_store_<u32>(reply, 0);
    return reply_size >= 4 ? 4 : 0;
}

class SndIopFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
        iop_init();
        snd_server = SndServer();
        iop_register_server(SND_SERVER, "test-rodivo", snd_server_fn);
        iop_register_server(0x80000701, "test-libsd", snd_sd_fn);
    }
    void TearDown() override {
        kernel_reset();
        GameFixture::TearDown();
    }
    // The 16 request bytes of a call without a block: the argument word
    // followed by `tail`.
    static std::vector<u8> words(std::initializer_list<u32> w) {
        std::vector<u8> v;
        for (u32 x : w)
            for (int i = 0; i < 4; i++) v.push_back((u8)(x >> (8 * i)));
        return v;
    }
    std::vector<u32> fns() {
        std::vector<u32> v;
        for (auto& s : snd_server.seen) v.push_back(s.fn);
        return v;
    }
    std::vector<u8> iop_bytes(u32 addr, u32 n) {
        u8* p = iop_mem(addr, n);
        return p ? std::vector<u8>(p, p + n) : std::vector<u8>();
    }
};
