// The opening, command and winning presentations: made from the units'
// state, one step per unit, as action 0 of the step table. The looping
// ailment effects of the units (effects registered to repeat endlessly)
// keep their slots in the units' motion records.
#include "game/main/core/glb_data.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr u16 KIND_ACTS = 1, KIND_BARRED = 27, KIND_WINS = 28;
constexpr u16 ENDLESS = 0xFFFF;
constexpr u32 EFFECT_AILMENT0 = 30, EFFECT_AILMENT2 = 32;
constexpr u8 NO_SLOT = 0xFF;
constexpr u8 SHOWN0 = 0x01, SHOWN4 = 0x02, SHOWN2 = 0x04, SHOWN_PILOT2 = 0x08;

struct Maker {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    u32 count = 0;

    // Writes step `count` for unit u: every field it has, 0 but those given.
    void step(u8 u, u16 kind, u32 hp = 0, u8 charge = 0, u32 unit_word = 0) {
        u32 r = SesStepRec::at(L.at(c, L.SesStepTbl), count++);
        SesStepRec::flags.set(c, r, 0);
        SesStepRec::unit.set(c, r, u);
        SesStepRec::target.set(c, r, u);
        SesStepRec::action.set(c, r, 0);
        SesStepRec::kind.set(c, r, kind);
        SesStepRec::id.set(c, r, 0);
        SesStepRec::id2.set(c, r, 0);
        SesStepRec::word1.set(c, r, hp);
        SesStepRec::half1.set(c, r, 0);
        SesStepRec::byte1.set(c, r, 0);
        SesStepRec::word2.set(c, r, 0);
        SesStepRec::half2.set(c, r, 0);
        SesStepRec::byte2.set(c, r, charge);
        SesStepRec::word3.set(c, r, 0);
        SesStepRec::word4.set(c, r, 0);
        SesStepRec::unitWord.set(c, r, unit_word);
    }
    void begin() { st<u16>(c, L.at(c, L.SesActionStepStart), 0); }
    void end() {
        u32 s = L.at(c, L.SesActionStepStart);
        st<u16>(c, s + 2, (u16)count);
        st<u16>(c, s + 4, 0xFFFF);
    }
    s32 unit_call(const Off& fn, u32 u) { return sento_call(c, self, L, fn, u); }
    s32 unit_call(const Off& fn, u32 u, u32 code) { return sento_call(c, self, L, fn, u, code); }
    bool acts(u32 u) { return unit_call(L.SentoNaibu_KodoKanoChk, u) == 0; }
    u8 effect(u32 kind, u32 u) {
        return (u8)sento_call<u32>(c, self, L, L.SEF_FuncRgst, kind, u, u, 0u, 0u, 0u, (u32)ENDLESS);
    }
    void delete_effect(u32 motion, const Field<u8>& slot) {
        u8 s = slot.get(c, motion);
        if (s == NO_SLOT) return;
        sento_call(c, self, L, L.SEF_FuncDelete, (u32)s);
        slot.set(c, motion, NO_SLOT);
    }
};
using ses_units::motion_rec;
}  // namespace

// Kind 1 for each unit that can act (with the looping effect of Vrek
// ailment 0), kind 27 for a front-line member who cannot.
void SES_OpeningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    Maker m{c, L, L.at(c, L.SES_OpeningEnshutsuDataMake)};
    m.begin();
    u32 inactive = L.at(c, L.SesUnitInactive);
    for (u8 u = 0; u < SENTO_UNITS; u++) {
        if (u >= 3 && u < SENTO_PARTY) {
            st<u8>(c, inactive + u, 1);
            continue;
        }
        if (m.acts(u)) {
            m.step(u, KIND_ACTS);
            if (m.unit_call(L.Naibu_VrekJyotaiChk, u, 0) == 1) {
                u8 slot = m.effect(EFFECT_AILMENT0, u);
                u32 mr = motion_rec(c, L, u);
                SesMotionRec::effect0.set(c, mr, slot);
                SesMotionRec::shown.set(c, mr, SesMotionRec::shown.get(c, mr) | SHOWN0);
            }
            st<u8>(c, inactive + u, 0);
        } else {
            if (u < 3 && GlbBattleSlot.get(c, u) != 0xFF) m.step(u, KIND_BARRED);
            st<u8>(c, inactive + u, 1);
        }
    }
    m.end();
}

// A step for each unit that can act, its kind telling whether the unit was
// marked last turn and whether HP was restored to it; the looping effects
// of ailments that are gone are removed, and the turn's unit data cleared.
void SES_CommandEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    Maker m{c, L, L.at(c, L.SES_CommandEnshutsuDataMake)};
    st<u8>(c, L.at(c, L.SesCommandFlag), 1);
    m.begin();
    u32 marks = L.at(c, L.SesUnitMarkTbl), recover = L.at(c, L.SesTurnRecoverHp);
    for (u8 u = 0; u < SENTO_UNITS; u++) {
        if (m.acts(u)) {
            u32 hp = ld<u32>(c, recover + 4u * u);
            u16 k1 = 73, k2 = 92, k0 = 1;
            u32 word = 0, unit_word = 0;
            u8 charge = 0;
            if ((s32)hp >= 1) {
                word = (u32)(s32)(s16)hp;
                charge = (u8)m.unit_call(L.SentoNaibu_GetNowCharge, u);
                unit_word = 0xFFFFFFFFu;
                k1 = 125, k2 = 126, k0 = 124;
            }
            u8 mark = ld<u8>(c, marks + u);
            m.step(u, mark == 1 ? k1 : mark == 2 ? k2 : k0, word, charge, unit_word);

            u32 mr = motion_rec(c, L, u);
            auto shown = [&] { return SesMotionRec::shown.get(c, mr); };
            auto clear = [&](u8 bit) { SesMotionRec::shown.set(c, mr, shown() & (u8)~bit); };
            if ((shown() & SHOWN0) && m.unit_call(L.Naibu_VrekJyotaiChk, u, 0) == 0) {
                clear(SHOWN0);
                m.delete_effect(mr, SesMotionRec::effect0);
            }
            if ((shown() & SHOWN4) && m.unit_call(L.Naibu_VrekJyotaiChk, u, 4) == 0) {
                clear(SHOWN4);
                m.delete_effect(mr, SesMotionRec::effect4);
                if (shown() & SHOWN2) SesMotionRec::effect2.set(c, mr, m.effect(EFFECT_AILMENT2, u));
            }
            if ((shown() & SHOWN2) && m.unit_call(L.Naibu_VrekJyotaiChk, u, 2) == 0) {
                clear(SHOWN2);
                m.delete_effect(mr, SesMotionRec::effect2);
            }
            if ((shown() & SHOWN_PILOT2) && m.unit_call(L.Naibu_CharJyotaiChk, u, 2) == 0) clear(SHOWN_PILOT2);
        }
        st<u8>(c, marks + u, 0);
        st<u8>(c, L.at(c, L.SesUnitTurnFlag) + u, 0);
        st<u32>(c, recover + 4u * u, 0);
    }
    st<u8>(c, L.at(c, L.SesTurnFlagA), 0);
    st<u8>(c, L.at(c, L.SesTurnFlagB), 0);
    m.end();
}

// Kind 28 for each front-line member still alive.
void SES_WinningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L) {
    Maker m{c, L, L.at(c, L.SES_WinningEnshutsuDataMake)};
    m.begin();
    for (u8 u = 0; u < 3; u++)
        if (GlbBattleSlot.get(c, u) != 0xFF && m.unit_call(L.Naibu_GetNowHp, u) > 0) m.step(u, KIND_WINS);
    m.end();
}

SENTO_STAGE_REGISTER(presentations, "the opening, command and winning presentation data", presentations_funcs);
