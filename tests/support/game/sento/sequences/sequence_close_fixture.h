// The fixture of the routines that close an action or a charge: every unit
// 0-10 has body model slot 30 + u, shown, on the stage, in posture 0; the
// services they call are fakes whose calls read back as one log of lines
// "name arg arg ..." in call order:
// - SES_SetMotion, SEF_WeaponDispChange, SEB_ResetBgLightColor,
//   SEB_SetBgLightColor, SEF_FuncDelete log;
// - SNDDRV_GetStat answers the queued `stats` in turn (4 once they are used
//   up); the block calls (FIFO_UnLockMemory, FIFO_OpenMemory) log their
//   block;
// - SentoNaibu_GetSobiBuki lists `weapons[unit]` ({item, place code}),
//   SES_KakutoFileLoadCheck answers 1 for the items in `melee`,
//   SentoNaibu_ChargeHangekiChk 1 for the charges in `counters`,
//   SEB_GetBgLightColor `bg_colour`, SES_GetEnemyModelKind the fixture's
//   enemy_model_kind map (each logs);
// - bank(entry, sound, unit) puts a sound in an entry of the prepared unit
//   sounds with its data in a block of its own (block_of(sound)).
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_fixture.h"

class SequenceCloseFixture : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 u = 0; u < 11; u++) {
            SesUnitRec::model.set(c, unit_rec(u), (s32)(30 + u));
            B3DModel::flags.set(c, model(30 + (s32)u), 1);
            SesMotionRec::effect2.set(c, motion_rec(u), 0xFF);
        }
        for (u32 e = 0; e < SesSoundSlot::COUNT; e++) SesSoundSlot::sound.set(c, slot(e), -1);
        logged(fn(S.SES_SetMotion), "SES_SetMotion", 4);
        logged(fn(S.SEF_WeaponDispChange), "SEF_WeaponDispChange", 5);
        logged(fn(S.SEB_ResetBgLightColor), "SEB_ResetBgLightColor", 0);
        logged(fn(S.SEB_SetBgLightColor), "SEB_SetBgLightColor", 4);
        logged(fn(S.SEF_FuncDelete), "SEF_FuncDelete", 1);
        logged(main_call(&DllMainCalls::FIFO_UnLockMemory), "FIFO_UnLockMemory", 1);
        logged(addr_of::FIFO_OpenMemory, "FIFO_OpenMemory", 1);
        logged(addr_of::SNDDRV_GetStat, "SNDDRV_GetStat", 1, [this](EeCtx* c) {
            s32 v = 4;
            if (!stats.empty()) v = stats.front(), stats.pop_front();
            ret(c, v);
        });
        logged(fn(S.SentoNaibu_GetSobiBuki), "SentoNaibu_GetSobiBuki", 1, [this](EeCtx* c) {
            u32 u = arg<u8>(c, 0), items = arg(c, 1), places = arg(c, 2);
            const auto& w = weapons[u];
            for (size_t i = 0; i < w.size(); i++) {
                wr16(c, items + 2 * (u32)i, w[i].first);
                wr16(c, places + 2 * (u32)i, w[i].second);
            }
            ret(c, (s32)w.size());
        });
        logged(fn(S.SES_KakutoFileLoadCheck), "SES_KakutoFileLoadCheck", 1,
               [this](EeCtx* c) { ret(c, melee.count(arg<u16>(c, 0)) ? 1 : 0); });
        logged(fn(S.SentoNaibu_ChargeHangekiChk), "SentoNaibu_ChargeHangekiChk", 1,
               [this](EeCtx* c) { ret(c, counters.count(arg<u8>(c, 0)) ? 1 : 0); });
        logged(fn(S.SEB_GetBgLightColor), "SEB_GetBgLightColor", 0, [this](EeCtx* c) { ret(c, bg_colour); });
        logged(fn(S.SES_GetEnemyModelKind), "SES_GetEnemyModelKind", 1, [this](EeCtx* c) {
            auto it = enemy_model_kind.find(arg<u8>(c, 0));
            ret(c, it == enemy_model_kind.end() ? 0u : it->second);
        });
    }

    // The calls that reached the logged fakes, in order.
    std::vector<std::string> log() const {
        std::vector<std::string> v;
        for (const FakeCall& k : calls) {
            auto it = names_.find(k.addr);
            if (it == names_.end()) continue;
            std::string s = it->second.first;
            for (u32 i = 0; i < it->second.second; i++) s += " " + std::to_string((s32)k.a[i]);
            v.push_back(s);
        }
        return v;
    }
    // The log lines of one function.
    std::vector<std::string> log_of(const std::string& name) const {
        std::vector<std::string> v;
        for (const std::string& s : log())
            if (s.compare(0, name.size(), name) == 0 && (s.size() == name.size() || s[name.size()] == ' ')) v.push_back(s);
        return v;
    }

    // Entry e of the prepared unit sounds.
    u32 slot(u32 e) const { return at(S.SesSoundSlot) + SesSoundSlot::SIZE * e; }
    void bank(u32 e, s32 sound, u32 unit) {
        SesSoundSlot::sound.set(c, slot(e), sound);
        SesSoundSlot::unit.set(c, slot(e), (s32)unit);
        if (!key_block.count(20000 + (u32)sound + FIFO_KEY_BASE)) put_file((u16)(20000 + sound), {0});
    }
    s32 bank_sound(u32 e) const { return SesSoundSlot::sound.get(c, slot(e)); }
    s32 block_of(s32 sound) { return (s32)key_block[20000 + (u32)sound + FIFO_KEY_BASE]; }

    void presence(u32 u, u8 v) { wr8(c, at(S.SesUnitPresence) + u, v); }
    void posture(u32 u, u8 v) { wr8(c, at(S.SesUnitPosture) + u, v); }
    void hide(u32 u) { B3DModel::flags.set(c, model(30 + (s32)u), 0); }
    u8 effects(u32 u) const { return SesMotionRec::shown.get(c, motion_rec(u)); }
    void effects(u32 u, u8 v) { SesMotionRec::shown.set(c, motion_rec(u), v); }

    std::deque<s32> stats;
    std::map<u32, std::vector<std::pair<u16, u16>>> weapons;
    std::set<u16> melee;
    std::set<u32> counters;
    u32 bg_colour = 0;

private:
    void logged(u32 addr, const char* name, u32 args, std::function<void(EeCtx*)> body = {}) {
        names_[addr] = {name, args};
        fake(addr, body ? body : [](EeCtx* c) { ret(c, 0); }, name);
    }
    std::map<u32, std::pair<std::string, u32>> names_;
};
