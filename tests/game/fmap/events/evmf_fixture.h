// The event message tests' fixture: the message windows and the lip-sync are
// logging fakes that answer what a test sets; message archives come from
// support/evmf_data.h.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/fmap/events/evmf.h"
#include "support/game/fmap/events/event_fixture.h"
#include "support/game/fmap/events/evmf_data.h"

class EvmfFixture : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* row : {&E.msf_init, &E.msf_exit, &E.create, &E.msg_on, &E.req_off, &E.get_status, &E.ge_busy,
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
