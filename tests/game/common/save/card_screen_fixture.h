// A scripted world for the load and save screens' tasks: every window, the
// card layer, the disc reads, the directory scan and the save image code
// are fakes whose answers a test sets in `card`; the card windows' messages
// are logged in the order they open, the tasks' steps frame by frame. The
// image fakes copy bytes: the save image is a copy of a stretch of the
// game data, the card keeps the image of each slot written, and a restore
// copies it back.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

class CardScreenFixture : public MapStateFixture {
protected:
    // The task record and its work; the image buffer and the information
    // window's fakes.
    static constexpr u32 REC = TEST_DATA, WORK = TEST_DATA + 0x20;
    static constexpr u32 IMAGE = TEST_DATA + 0x1000, IMAGE_BYTES = 0xF200;
    static constexpr u32 INFOW = 0x1F8000;
    static constexpr u32 INFOW_OPEN = INFOW, INFOW_CHANGE = INFOW + 0x10, INFOW_CLOSE = INFOW + 0x20,
                         INFOW_ISEND = INFOW + 0x30;
    // The stretch of game data the fake image carries.
    static constexpr u32 COVERED = 0x1FDD000, COVERED_BYTES = 0x400;

    struct Card {
        s32 regist = 0;      // _DISC_RegistReadFile's answer (the request index)
        s32 read_end = 1;    // DISC_ReadEndChk's
        u32 type = 2, free = 1000, format = 1;
        s32 connect = 1;     // MC_CheckConnect's
        s32 format_result = 1;
        s32 scan = 1;        // SL_ReadCardDir's
        u8 saves = 3;        // SL_SlotCount after a scan
        s32 port = 1;        // the port window's answer
        s32 slot_key = 0;    // SL_GetSlotWindowKey's
        u32 slot = 2;        // SL_GetSlotWindowNo's
        s32 read = 1;        // MC_Read's
        s32 write = 1;       // SL_WriteSaveFiles's
        s32 check = 0;       // SL_CheckSaveImage's
        std::map<s32, s32> keys;  // the card window's key by message (default 0)
        std::map<u32, std::vector<u8>> files;  // the card's data files by slot
    } card;

    std::vector<s32> shown;  // the card windows' messages, as they open
    std::vector<s32> steps;  // the task's step after each frame
    s32 open_kind = -1;

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        put_words(REC, {0, WORK});
        reset_work();
        fake_world();
    }
    // The work as a screen's Start leaves it.
    void reset_work() {
        for (u32 k = 0; k < 64; k += 4) wr32(c, WORK + k, 0);
        SL_LoadWork::mcwMessage.set(c, WORK, -1);
    }

    u32 slot_dir(u32 n) const { return at(SV.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * n; }
    u32 slot_info(u32 n) const { return at(SV.SL_SlotInfo) + SL_SlotInfoF::SIZE * n; }
    // Slot n holds a save: its directory, its slot number and clock bytes.
    void save_in_slot(u32 n, u8 number, std::initializer_list<u8> clock) {
        put_text(slot_dir(n), "/SAVE0" + std::to_string(number));
        SL_SlotDirRecF::slot.set(c, slot_dir(n), number);
        SL_SlotInfoF::level.set(c, slot_info(n), 1);
        u32 k = 0;
        for (u8 b : clock) wr8(c, slot_info(n) + SL_SlotInfoF::clock + k++, b);
    }
    void empty_slot(u32 n) { SL_SlotInfoF::level.set(c, slot_info(n), SL_SlotInfoF::NO_SAVE); }

    s32 step() const { return SL_LoadWork::step.get(c, WORK); }
    s32 status() const { return SL_LoadWork::status.get(c, WORK); }
    void pad_on() { SL_LoadWork::padOn.set(c, WORK, 1); }

    // One frame of the task.
    void frame(const Off& task) {
        run(task, {REC});
        steps.push_back(step());
    }
    // Frames until the task's step is `to` (at most `max`).
    void until(const Off& task, s32 to, int max = 200) {
        for (int n = 0; n < max && step() != to; n++) frame(task);
        ASSERT_EQ(step(), to);
    }
    // Frames until the port choice has opened `times` times.
    void until_ports(const Off& task, size_t times, int max = 200) {
        for (int n = 0; n < max && calls_to(at(SV.SL_OpenPortWindow)).size() < times; n++) {
            frame(task);
            ASSERT_EQ(status(), 0) << "at step " << step();
        }
        ASSERT_EQ(calls_to(at(SV.SL_OpenPortWindow)).size(), times);
    }
    size_t count(u32 addr) const { return calls_to(addr).size(); }
    std::vector<u32> sounds() const {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr_of::SNDDRV_StartSound)) out.push_back((u32)k.a[0]);
        return out;
    }
    std::vector<u8> save_ident() const {
        std::vector<u8> out;
        for (u32 k = 0; k < 7; k++) out.push_back(GLB_SaveIdent.get(c, k));
        return out;
    }

private:
    void answer(u32 addr, std::function<s32()> fn) {
        fake(addr, [fn](EeCtx* c) { ret(c, fn()); });
    }
    void fake_world() {
        const DllMainCalls& m = dll_main_calls;
        answer(addr_of::_DISC_RegistReadFile, [this] { return card.regist; });
        answer(addr_of::DISC_ReadEndChk, [this] { return card.read_end; });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0) == 0xD837 ? 7u : 8u); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, arg(c, 0) == 7 ? IMAGE : 0u); });
        fake(addr_of::FIFO_OpenMemory);
        fake(m.FIFO_GetMemory.addr, [](EeCtx* c) { ret(c, 7u); });
        answer(at(SV.SL_FadeIsEnd), [] { return 1; });
        fake(at(SV.SL_StartFade)), fake(at(SV.SL_OpenBgPicture)), fake(at(SV.SL_CloseBgPicture));
        for (u32 a : {INFOW_OPEN, INFOW_CHANGE, INFOW_CLOSE}) fake(a);
        answer(INFOW_ISEND, [] { return 1; });
        put_jal(at(SV.SL_INFOW_Open_jal), INFOW_OPEN);
        put_jal(at(SV.SL_INFOW_ChangeMessage_jal), INFOW_CHANGE);
        put_jal(at(SV.SL_INFOW_Close_jal), INFOW_CLOSE);
        put_jal(at(SV.SL_INFOW_IsEnd_jal), INFOW_ISEND);
        fake(at(SV.SL_OpenPortWindow));
        fake(at(SV.SL_GetPortWindowStat), [this](EeCtx* c) {
            wr32(c, arg(c, 0), (u32)card.port);
            ret(c, 1);
        });
        fake(at(SV.MCW_OpenMcWindow), [this](EeCtx* c) {
            open_kind = arg<s32>(c, 0);
            shown.push_back(open_kind);
        });
        answer(at(SV.MCW_OpenMcWindowIsEnd), [] { return 1; });
        fake(at(SV.MCW_CloseMcWindow), [this](EeCtx*) { open_kind = -1; });
        answer(at(SV.MCW_CloseMcWindowIsEnd), [] { return 1; });
        answer(at(SV.MCW_GetMcWindowKey), [this] {
            auto k = card.keys.find(open_kind);
            return k == card.keys.end() ? 0 : k->second;
        });
        answer(m.MC_CheckConnect.addr, [this] { return card.connect; });
        fake(m.MC_GetInfo.addr, [this](EeCtx* c) {
            if (arg(c, 0)) wr32(c, arg(c, 0), card.type);
            if (arg(c, 1)) wr32(c, arg(c, 1), card.free);
            if (arg(c, 2)) wr32(c, arg(c, 2), card.format);
            ret(c, 1);
        });
        answer(m.MC_Format.addr, [this] { return card.format_result; });
        fake(at(SV.SL_ReadCardDir), [this](EeCtx* c) {
            if (card.scan == 1) wr8(c, at(SV.SL_SlotCount), card.saves);
            ret(c, card.scan);
        });
        fake(at(SV.SL_MakeSlotInfo));
        for (const Off* r : {&SV.SL_OpenSlotWindow, &SV.SL_CloseSlotWindow, &SV.SL_ActiveSlotWindow,
                             &SV.SL_WaitSlotWindow})
            fake(at(*r));
        answer(at(SV.SL_GetSlotWindowKey), [this] { return card.slot_key; });
        answer(at(SV.SL_GetSlotWindowNo), [this] { return (s32)card.slot; });
        fake(addr_of::SNDDRV_StartSound);
        // The image: the covered game data, as it stands when it is made.
        fake(at(SV.SL_MakeSaveImage), [](EeCtx* c) {
            for (u32 k = 0; k < COVERED_BYTES; k++) wr8(c, IMAGE + k, rd8(c, COVERED + k));
            ret(c, IMAGE);
        });
        fake(at(SV.SL_WriteSaveFiles), [this](EeCtx* c) {
            if (card.write == 1) {
                std::vector<u8>& f = card.files[card.slot];
                f.resize(COVERED_BYTES);
                for (u32 k = 0; k < COVERED_BYTES; k++) f[k] = rd8(c, IMAGE + k);
            }
            if (card.write == -2) card.type = 0;  // pulled during the write
            ret(c, card.write);
        });
        fake(m.MC_Read.addr, [this](EeCtx* c) {
            if (card.read == 1) {
                const std::vector<u8>& f = card.files[card.slot];
                for (u32 k = 0; k < f.size() && k < arg(c, 2); k++) wr8(c, arg(c, 1) + k, f[k]);
            }
            if (card.read == -2) card.type = 0;  // pulled during the read
            ret(c, card.read);
        });
        fake(at(SV.SL_CheckSaveImage), [this](EeCtx* c) {
            if (card.check != -1)
                for (u32 k = 0; k < COVERED_BYTES; k++) wr8(c, COVERED + k, rd8(c, IMAGE + k));
            ret(c, card.check);
        });
    }
};
