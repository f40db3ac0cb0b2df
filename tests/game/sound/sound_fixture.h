// The sound test over the sound image's fixture: a task record and its work,
// the switches' jump tables filled with their cases, a file table in which
// every sound number has a file, and every main-executable function the
// test reaches faked (those of the overlays' call table through fake
// addresses, put back at the end).
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "game/main/core/game_pad.h"
#include "game/sound/sound_work.h"
#include "support/game/sound/sound_image_fixture.h"

// Gives the sound test's routines a world to run in: a work record at a fixed address, jump tables
// and a file table they can read, and fakes for the functions they call. SetUp builds all of it on
// top of the image fixture and makes the fakes answer with neutral values; a test then calls
// work_at, sets the fields it cares about, replaces fakes with its own answers and enters a
// routine through run. Calls to the fakes collect in one shared log, which to and reached filter.
// Because the overlays' call table is global, TearDown has to put its defaults back.
class SoundFixture : public SoundImageFixture {
protected:
    using W = SndTestWork;
    // The records lie side by side, so the work has 0xC0 bytes before CAMERA begins; a W::SIZE
    // above that would make work_at wipe the camera's matrix pointer.
    static constexpr u32 TASK = 0x00A00000, WORK = 0x00A00040, CAMERA = 0x00A00100, MATRIX = 0x00A00200;
    static constexpr u32 MAIN_FAKES = 0x007F0000;
    static constexpr u16 FILE_BASE = 2000;  // sound n's file is 2000 + n

    // The calls through the overlays' table.
    enum Main {
        // The order must match main_names(), which on() indexes by these values; a new entry goes
        // in the same place in both and also needs a row in SetUp's table.
        RegistBGM, RegistSE, StreamStartBGM, StreamFadeOut, GetStreamStat, SeReadMachi, SetVol, GetVolumeTbl,
        SetVolumeTbl, StartSE, StopSE, SetVolume, SndGetVolumeTbl, SndSetVolumeTbl, CreateCamera, DelCamera,
        QuatToMatrix, MAIN_COUNT
    };
    // Fakes stand 8 bytes apart, so StartSE, value 9, is at 0x007F0048.
    static u32 main_at(Main m) { return MAIN_FAKES + 8u * (u32)m; }
    void on(Main m, std::function<void(EeCtx*)> fn) { fake(main_at(m), std::move(fn), main_names()[m]); }
    void on_value(Main m, s32 v) {
        on(m, [v](EeCtx* c) { ret(c, v); });
    }
    std::vector<FakeCall> to(Main m) const { return calls_to(main_at(m)); }
    std::vector<FakeCall> to(u32 addr) const { return calls_to(addr); }
    // The addresses of the fakes reached since calls[from], in order.
    std::vector<u32> reached(size_t from) const {
        // Take calls.size() before the step under test and pass it as `from`; if nothing was
        // called since, the result is empty.
        std::vector<u32> out;
        for (size_t i = from; i < calls.size(); i++) out.push_back(calls[i].addr);
        return out;
    }
    // A fake answering the values of `script` in turn, then its last one.
    static std::function<void(EeCtx*)> answers(std::vector<s32> script) {
        // The counter is held by pointer so that copies of the function advance together. With {3,
        // -1} the calls get 3, -1, -1 and so on. The script needs at least one value, because the
        // last index is size() - 1.
        auto n = std::make_shared<size_t>(0);
        return [script, n](EeCtx* c) { ret(c, script[std::min(*n, script.size() - 1)]), ++*n; };
    }

    void SetUp() override {
        SoundImageFixture::SetUp();
        using namespace sound_test;
        // The task's word at +4 leads to the work, so code handed TASK finds the same record that
        // tests edit through WORK.
        st<u32>(c, TASK + 4, WORK);
        B3DCameraSetUp();
        jump_table(L.SndTest_TaskJumpTbl, {&L.SndTest_TaskCase[0], &L.SndTest_TaskCase[1], &L.SndTest_TaskCase[2],
                                           &L.SndTest_TaskCase[3], &L.SndTest_TaskCase[4], &L.SndTest_TaskCase[5],
                                           &L.SndTest_TaskCase[6], &L.SndTest_TaskCase[7], &L.SndTest_TaskCase[8],
                                           &L.SndTest_TaskCase[9]});
        jump_table(L.SndTest_MenuJumpTbl, {&L.SndTest_MenuCase[0], &L.SndTest_MenuCase[1], &L.SndTest_MenuCase[2],
                                           &L.SndTest_MenuCase[3], &L.SndTest_MenuCase[4], &L.SndTest_MenuCase[5]});
        // The action number is the index here. Entries 4 and 5 share one case, so changing an
        // effect's volume runs the same code as playing it.
        jump_table(L.SndTest_PlayJumpTbl, {&L.SndTest_PlayCasePlayBGM, &L.SndTest_PlayCaseBGMVolume,
                                           &L.SndTest_PlayCasePlayADX, &L.SndTest_PlayCaseADXVolume,
                                           &L.SndTest_PlayCasePlaySE, &L.SndTest_PlayCasePlaySE,
                                           &L.SndTest_PlayCaseStop});
        jump_table(L.SndTest_PlayAdxJumpTbl,
                   {&L.SndTest_PlayAdxCase[0], &L.SndTest_PlayAdxCase[1], &L.SndTest_PlayAdxCase[2],
                    &L.SndTest_PlayAdxCase[3], &L.SndTest_PlayAdxCase[4], &L.SndTest_PlayAdxCase[5]});
        jump_table(L.SndTest_DrawJumpTbl, {&L.SndTest_DrawCase[0], &L.SndTest_DrawCase[1], &L.SndTest_DrawCase[2]});
        // Gives sounds 0 to 251 the files 2000 to 2251, all different, so a file number seen in a
        // call tells which sound was meant.
        for (u32 n = 0; n < 252; n++) set_file(n, (u16)(FILE_BASE + n));

        // Pairs each member of the call table with its enumerator, so the loop below can redirect
        // and fake both in one step.
        const std::pair<Callee DllMainCalls::*, Main> entries[] = {
            {&DllMainCalls::DISC_RegistBGM, RegistBGM},         {&DllMainCalls::DISC_RegistSE, RegistSE},
            {&DllMainCalls::DISC_StreamStartBGM, StreamStartBGM}, {&DllMainCalls::DISC_StreamFadeOut, StreamFadeOut},
            {&DllMainCalls::DISC_GetStreamStat, GetStreamStat}, {&DllMainCalls::DISC_SeReadMachi, SeReadMachi},
            {&DllMainCalls::DISC_SetVol, SetVol},               {&DllMainCalls::DISC_GetVolumeTbl, GetVolumeTbl},
            {&DllMainCalls::DISC_SetVolumeTbl, SetVolumeTbl},   {&DllMainCalls::SND_StartSE, StartSE},
            {&DllMainCalls::SND_StopSE, StopSE},                {&DllMainCalls::SND_SetVolume, SetVolume},
            {&DllMainCalls::SND_GetVolumeTbl, SndGetVolumeTbl}, {&DllMainCalls::SND_SetVolumeTbl, SndSetVolumeTbl},
            {&DllMainCalls::B3D_CreateCamera, CreateCamera},    {&DllMainCalls::B3D_DelCamera, DelCamera},
            {&DllMainCalls::B3D_QuatConvertToMatrix, QuatToMatrix}};
        for (auto [entry, m] : entries) {
            dll_main_calls.*entry = Callee(main_at(m));
            // Zero is only a default; a test that needs a slot, a status or a retry installs its
            // own answer over it.
            on_value(m, 0);
        }
        // Registering a task hands back the prepared record, so code that starts the task ends up
        // on WORK as well.
        fake(
            addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, TASK); }, "SYS_RgstTask");
        fake(
            addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAMERA); }, "B3D_GetCamera");
        // These go by their real addresses, not through the call table. They return 0 and exist
        // mainly so that their calls and arguments show up in the log.
        const std::pair<u32, const char*> logged[] = {{addr_of::SYS_DelTask, "SYS_DelTask"},
                                                      {addr_of::_DISC_RegistReadFile, "_DISC_RegistReadFile"},
                                                      {addr_of::DISC_ReadEndChk, "DISC_ReadEndChk"},
                                                      {addr_of::DISC_GetFifoId, "DISC_GetFifoId"},
                                                      {addr_of::FIFO_GetHandle, "FIFO_GetHandle"},
                                                      {addr_of::FIFO_OpenMemory, "FIFO_OpenMemory"},
                                                      {addr_of::DISC_ReadCancel, "DISC_ReadCancel"},
                                                      {addr_of::B3D_MatrixUpdate, "B3D_MatrixUpdate"},
                                                      {addr_of::FSF_Print, "FSF_Print"},
                                                      {addr_of::FSF_SetFont, "FSF_SetFont"},
                                                      {addr_of::FSF_SetDispArea, "FSF_SetDispArea"},
                                                      {addr_of::FSF_MoveFocus, "FSF_MoveFocus"},
                                                      {addr_of::FSF_SetFontColor, "FSF_SetFontColor"},
                                                      {addr_of::FSF_SetPriority, "FSF_SetPriority"}};
        for (auto [addr, name] : logged)
            fake(addr, [](EeCtx* c) { ret(c, 0); }, name);
    }
    void TearDown() override {
        // The table outlives the test, so without this later tests would call addresses whose
        // fakes belong to this one.
        dll_main_calls = dll_main_call_defaults;
        SoundImageFixture::TearDown();
    }

    // Writes one 32-bit address per case, in index order, turning each image offset into its
    // loaded address.
    void jump_table(const Off& table, std::initializer_list<const Off*> cases) {
        u32 a = at(table);
        for (const Off* k : cases) st<u32>(c, a, at(*k)), a += 4;
    }
    // Entries are 16 bits wide, so sound 5 is written at byte offset 10.
    void set_file(u32 sound, u16 file) { st<u16>(c, at(L.SndTestFileTbl) + 2 * sound, file); }
    void pad(u16 bits) { SYS_PadTrg.set(c, 0, bits); }
    // The work as SndTest_Start leaves it, in state `state`.
    void work_at(u8 state) {
        // Clears the whole record, so fields must be set after this call, not before.
        for (u32 k = 0; k < W::SIZE; k++) st<u8>(c, WORK + k, 0);
        // Slots and voices are numbered from 0, so -1 stands for none; the zeros left by the loop
        // would read as slot 0 in use.
        W::bgmSlot.set(c, WORK, -1), W::adxSlot.set(c, WORK, -1), W::seVoice.set(c, WORK, -1);
        W::bgm.set(c, WORK, 1), W::bgmLast.set(c, WORK, 1), W::seVolLast.set(c, WORK, 127);
        W::action.set(c, WORK, -1), W::back.set(c, WORK, 1), W::state.set(c, WORK, state);
    }
    // Enters one routine of the image with the work as its only argument and returns its signed
    // result.
    s32 run(const Off& row) { return call<s32>(c, 0, at(row), WORK); }

private:
    // The camera's word at +20 points to its matrix, so code that follows it lands in memory set
    // aside for the test.
    void B3DCameraSetUp() { st<u32>(c, CAMERA + 20, MATRIX); }
    static const char* const* main_names() {
        static const char* const names[] = {"DISC_RegistBGM", "DISC_RegistSE", "DISC_StreamStartBGM",
                                            "DISC_StreamFadeOut", "DISC_GetStreamStat", "DISC_SeReadMachi",
                                            "DISC_SetVol", "DISC_GetVolumeTbl", "DISC_SetVolumeTbl",
                                            "SND_StartSE", "SND_StopSE", "SND_SetVolume", "SND_GetVolumeTbl",
                                            "SND_SetVolumeTbl", "B3D_CreateCamera", "B3D_DelCamera",
                                            "B3D_QuatConvertToMatrix"};
        return names;
    }
};
