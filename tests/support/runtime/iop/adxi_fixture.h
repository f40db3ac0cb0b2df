// Plays the EE library's side of the CRI ADX voice server for tests: RPC
// calls straight into the server, transfer slots with their IOP buffers and
// EE-side buffers, chunk lists and voice command lists sent as SIF
// transfers, and the consumption reports read back from EE memory.
#pragma once
#include <array>
#include <cstring>
#include <vector>

#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/sif.h"
#include "support/runtime/ee/guest_fixture.h"

class AdxiTest : public GuestTest {
protected:
    static constexpr u32 SLOT_SIZE = 0x900;  // room for 128 report entries
    static constexpr u32 EE_DATA = 0x00200000, IOP_DATA = 0x00040000;
    static constexpr u32 EE_CMD = 0x00201000, IOP_CMD = 0x00041000;
    static constexpr u32 PCM = 0x00200000;   // IOP memory for sample data

    struct Chunk {
        u32 stream, addr, bytes;
    };
    struct Command {
        u32 cmd, handle, value;
    };
    struct Report {
        u32 tag, addr, bytes;
    };

    void SetUp() override {
        GuestTest::SetUp();
        std::memset(iop_ram, 0, sizeof iop_ram);
        cri_adxi_reset();
    }

    u32 rpc(u32 fn, std::vector<u32> w, u32 reply_size = 4, u32* written = nullptr) {
        std::vector<u8> req(4 * w.size());
        if (!w.empty()) std::memcpy(req.data(), w.data(), req.size());
        u8 reply[16] = {};
        u32 n = srv_cri_adxi(c, fn, req.data(), (u32)req.size(), reply, reply_size);
        if (written) *written = n;
        u32 v;
        std::memcpy(&v, reply, 4);
        return v;
    }
    void make_slots(u32 size = SLOT_SIZE) {
        rpc(2, {0, EE_DATA, IOP_DATA, size});
        rpc(2, {1, EE_CMD, IOP_CMD, size});
        slot_size = size;
    }
    u32 make_stream(u32 remote, u32 tag) { return rpc(1024, {0, remote, 0, tag}); }
    u32 make_voice(u32 left, u32 right) { return rpc(1032, {0, 0, left, right}); }

    // Writes a list into an IOP buffer and shows the transfer to the server.
    void transfer(u32 iop, const std::vector<std::array<u32, 4>>& entries, u32 seq) {
        u32 n = (u32)entries.size();
        std::memcpy(iop_ram + iop, &n, 4);
        for (u32 i = 0; i < n; i++) std::memcpy(iop_ram + iop + 16 + 16 * i, entries[i].data(), 16);
        std::memcpy(iop_ram + iop + slot_size - 4, &seq, 4);
        cri_adxi_dma(c, iop, slot_size);
    }
    // Sends chunks (and gives the EE side a fresh report to read).
    std::vector<Report> chunks(const std::vector<Chunk>& list, u32 seq = 0) {
        std::vector<std::array<u32, 4>> e;
        for (auto& ch : list) e.push_back({0, ch.stream, ch.addr, ch.bytes});
        std::memset(rt_ram + EE_DATA, 0xEE, slot_size);
        transfer(IOP_DATA, e, seq);
        std::vector<Report> out;
        u32 n = ee_word(EE_DATA);
        for (u32 k = 0; k < n && k < 128; k++) {
            u32 at = EE_DATA + 16 + 16 * k;
            EXPECT_EQ(ee_word(at), 0u) << "entry " << k;
            out.push_back({ee_word(at + 4), ee_word(at + 8), ee_word(at + 12)});
        }
        return out;
    }
    void commands(const std::vector<Command>& list, u32 seq = 0) {
        std::vector<std::array<u32, 4>> e;
        for (auto& cm : list) e.push_back({cm.cmd, cm.handle, cm.value, 0});
        transfer(IOP_CMD, e, seq);
    }
    u32 ee_word(u32 addr) {
        u32 v;
        std::memcpy(&v, rt_ram + addr, 4);
        return v;
    }
    void put_pcm(u32 addr, const std::vector<s16>& pcm) { std::memcpy(iop_ram + addr, pcm.data(), 2 * pcm.size()); }

    u32 slot_size = SLOT_SIZE;
};
