// Fakes of the disc layer and block memory behind the sound driver's call
// table: two stream slots whose states a test sets, read requests that end
// when a test says so, and blocks held by key. Every call is logged by
// name and arguments.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
// (after the fixture)
#include "game/main/sound/snddrv.h"

struct SndFakeCall {
    std::string name;
    std::vector<s32> a;
    bool operator==(const SndFakeCall&) const = default;
};

struct SndFakes {
    std::vector<SndFakeCall> log;
    s32 regist_result = 0;        // DISC_RegistBGM / DISC_RegistSE
    u32 stream_stat[2] = {0, 0};
    s32 stream_vol[2] = {0, 0};
    s32 read_result = 0;          // _DISC_RegistReadFile: next handle, or a negative refusal
    s32 read_end[10] = {};        // DISC_ReadEndChk by handle
    std::vector<s32> held_keys;   // keys a block holds
    s32 lock = 1, close = 1;      // counts of every held block
    s32 fade_result = 0;
};
inline SndFakes snd_fakes;

inline void snd_fake_log(EeCtx* c, const char* name, int n) {
    SndFakeCall k{name, {}};
    for (int i = 0; i < n; i++) k.a.push_back(arg<s32>(c, i));
    snd_fakes.log.push_back(k);
}
inline bool snd_fake_held(s32 key) { return std::find(snd_fakes.held_keys.begin(), snd_fakes.held_keys.end(), key) != snd_fakes.held_keys.end(); }

// Puts the fakes into the driver's call table (and resets their state).
inline void snd_fakes_install() {
    snd_fakes = SndFakes();
    MainCalls& t = main_calls;
    t.DISC_RegistBGM = [](EeCtx* c) { snd_fake_log(c, "DISC_RegistBGM", 1); ret(c, snd_fakes.regist_result); };
    t.DISC_RegistSE = [](EeCtx* c) { snd_fake_log(c, "DISC_RegistSE", 2); ret(c, snd_fakes.regist_result); };
    t.DISC_StreamStartBGM = [](EeCtx* c) { snd_fake_log(c, "DISC_StreamStartBGM", 1); ret(c, 1); };
    t.DISC_GetStreamStat = [](EeCtx* c) { ret(c, snd_fakes.stream_stat[arg(c, 0) & 1]); };
    t.DISC_StreamFadeOut = [](EeCtx* c) { snd_fake_log(c, "DISC_StreamFadeOut", 4); ret(c, snd_fakes.fade_result); };
    t.DISC_StreamFadeIn = [](EeCtx* c) { snd_fake_log(c, "DISC_StreamFadeIn", 4); ret(c, 0); };
    t.DISC_StreamEnd = [](EeCtx* c) { snd_fake_log(c, "DISC_StreamEnd", 1); ret(c, 1); };
    t.DISC_SetVol = [](EeCtx* c) { snd_fake_log(c, "DISC_SetVol", 2); ret(c, 0); };
    t.DISC_GetVol = [](EeCtx* c) { ret(c, snd_fakes.stream_vol[arg(c, 0) & 1]); };
    t.DISC_GetVolumeTbl = [](EeCtx* c) { snd_fake_log(c, "DISC_GetVolumeTbl", 1); ret(c, -473); };
    t.DISC_SetPan = [](EeCtx* c) { snd_fake_log(c, "DISC_SetPan", 3); ret(c, 0); };
    t.DISC_DelSeData = [](EeCtx* c) { snd_fake_log(c, "DISC_DelSeData", 1); ret(c, 0); };
    t.DISC_StreamPause = [](EeCtx* c) { snd_fake_log(c, "DISC_StreamPause", 2); ret(c, 1); };
    t.DISC_GetPlayTime = [](EeCtx* c) { ret(c, 200.0f); };
    t.DISC_IsReadyPlayStart = [](EeCtx* c) { ret(c, 1); };
    t._DISC_RegistReadFile = [](EeCtx* c) {
        snd_fake_log(c, "_DISC_RegistReadFile", 3);
        s32 r = snd_fakes.read_result;
        if (r >= 0) snd_fakes.read_result = r + 1;
        ret(c, r);
    };
    t.DISC_ReadEndChk = [](EeCtx* c) { ret(c, snd_fakes.read_end[(u32)arg(c, 0) % 10]); };
    t.DISC_ReadCancel = [](EeCtx* c) { snd_fake_log(c, "DISC_ReadCancel", 1); ret(c, 1); };
    t.DISC_GetFifoId = [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); };
    t.FIFO_CheckID = [](EeCtx* c) { ret(c, snd_fake_held(arg<s32>(c, 0)) ? 1 : -1); };
    t.FIFO_GetHandle = [](EeCtx* c) { ret(c, arg<s32>(c, 0) - 26000 + 100); };  // block id: file + 100
    t.FIFO_CheckIDLock = [](EeCtx* c) { ret(c, snd_fakes.lock); };
    t.FIFO_CheckIDClose = [](EeCtx* c) { ret(c, snd_fakes.close); };
    t.FIFO_UnLockMemory = [](EeCtx* c) { snd_fake_log(c, "FIFO_UnLockMemory", 1); ret(c, 0); };
    t.FIFO_OpenMemory = [](EeCtx* c) { snd_fake_log(c, "FIFO_OpenMemory", 1); ret(c, 0); };
    t.FIFO_GetAddress = [](EeCtx* c) { ret(c, 0x300000 + 0x10000 * (arg<u32>(c, 0) - 100)); };
}

inline void snd_fakes_remove() { main_calls = main_call_defaults; }

inline std::vector<SndFakeCall> snd_fake_calls(const std::string& name) {
    std::vector<SndFakeCall> v;
    for (auto& k : snd_fakes.log)
        if (k.name == name) v.push_back(k);
    return v;
}
