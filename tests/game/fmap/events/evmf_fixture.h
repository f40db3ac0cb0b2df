// The event message tests' bench: the message windows and the lip-sync are
// logging fakes that answer what a test sets, and message archives are
// built byte by byte.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/fmap/events/evmf.h"
#include "support/event_bench.h"

using Bytes = std::vector<u8>;

inline void put_u16(Bytes& b, u32 v) { b.push_back((u8)v), b.push_back((u8)(v >> 8)); }
inline void put_u32(Bytes& b, u32 v) { put_u16(b, v & 0xFFFF), put_u16(b, v >> 16); }

// A message archive of these entries: magic, total size, count, offsets.
inline Bytes mrg_archive(const std::vector<Bytes>& entries) {
    u32 off = 12 + 4 * (u32)entries.size(), total = off;
    for (const Bytes& e : entries) total += (u32)e.size();
    Bytes b;
    put_u32(b, EVMF_MRG_MAGIC), put_u32(b, total), put_u32(b, (u32)entries.size());
    for (const Bytes& e : entries) put_u32(b, off), off += (u32)e.size();
    for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

// A text block of messages (number, text) in ascending numbers, its text
// offsets `width` bytes wide.
struct Msg {
    u16 number;
    std::string text;
};
inline Bytes text_block(const std::vector<Msg>& msgs, u32 width = 2) {
    u32 n = (u32)msgs.size(), off = 8 + n * width + 2 * n;
    Bytes b;
    put_u32(b, 0x0032444D), put_u16(b, n), put_u16(b, width);
    for (const Msg& m : msgs) {
        for (u32 i = 0; i < width; i++) b.push_back((u8)(off >> (8 * i)));
        off += (u32)m.text.size() + 1;
    }
    for (const Msg& m : msgs) put_u16(b, m.number);
    for (const Msg& m : msgs) b.insert(b.end(), m.text.begin(), m.text.end()), b.push_back(0);
    return b;
}

class EvmfBench : public EventBench {
protected:
    void SetUp() override {
        EventBench::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* row : {&E.MsfRows::init, &E.MsfRows::exit, &E.create, &E.msg_on, &E.req_off, &E.get_status, &E.ge_busy,
                               &E.get_context, &E.add, &E.set_insert_cb, &E.set_select_cb, &E.set_pak_cb,
                               &E.set_anim_cb_wnd, &E.set_anim_cb_pgcur, &E.set_anim_cb_edcur, &E.set_spk_color,
                               &E.set_region, &E.set_region_flag, &E.set_offset, &E.set_space_size, &E.set_speed,
                               &E.set_priority, &E.set_camera, &E.get_camera, &E.set_flag, &E.set_fade,
                               &E.trigger_assign, &E.get_trigger, &E.trigger_auto_on, &E.setup_form, &E.update_form,
                               &E.remove_form, &E.attr_form, &E.update_2d, &E.get_size_max, &E.EVPF_PakStart,
                               &E.EVPF_PakStop, &E.EVPF_PakPause, &E.EVPF_PakQuery})
            answer(*row, 0);
    }
    // The fake at a row gives `v` from now on.
    void answer(const Off& row, s32 v) {
        fake(at(row), [v](EeCtx* c) { ret(c, v); });
    }
    void put_bytes(u32 addr, const Bytes& b) {
        for (size_t i = 0; i < b.size(); i++) wr8(c, addr + (u32)i, b[i]);
    }
    // The module's archive table: the common data, the map and the NPC
    // message buffers, in this search order.
    void archive_table() {
        put_words(at(E.EVMF_MsgFileTbl), {at(E.EVMF_CommonMsg), at(E.EVMF_MapMsgBuf), at(E.EVMF_NpcMsgBuf)});
    }
    // The calls that reached a row's fake, and their first arguments.
    std::vector<FakeCall> to(const Off& row) const { return calls_to(at(row)); }
    // The (mask, value) pairs of the MSF_MsgSetFlag calls.
    std::vector<std::pair<u32, u32>> flags() const {
        std::vector<std::pair<u32, u32>> out;
        for (const FakeCall& k : to(E.set_flag)) out.push_back({(u32)k.a[1], (u32)k.a[2]});
        return out;
    }
};
