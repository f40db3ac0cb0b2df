// The hangar tests' global game data: units, items, parts and equipment
// records written as the states read them.
#pragma once
#include <functional>
#include <string>
#include <initializer_list>
#include <vector>

#include "game/fmap/screen_effects/seff.h"

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

class HangarFixture : public TownFixture {
protected:
    static constexpr u16 NONE = 0xFFFF;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 r = 0; r < GlbStockVrekRec::COUNT; r++) unit(~(s32)r, {});
        for (u32 n = 0; n < GlbVrekRec::COUNT; n++) {
            unit((s32)n, {});
            for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) piece(n, e, NONE, NONE);
        }
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, NONE), GlbInventoryNum.set(c, i, 0);
    }
    // Party member m, standing in battle slot s, is character `chara`.
    void member(u32 s, u32 m, u32 chara) {
        GlbBattleSlot.set(c, s, (u8)m);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), (u8)chara);
    }
    static u32 record(s32 u) { return u < 0 ? GlbStockVrekRec::at((u32)~u) : GlbVrekRec::at((u32)u); }
    static u32 parts_at(s32 u) {
        return u < 0 ? GlbStockVrekRec::parts.at(record(u)) : GlbVrekRec::parts.at(record(u));
    }
    // The unit's ten part words, the rest of them empty.
    void unit(s32 u, std::initializer_list<u16> words) {
        u32 k = 0;
        for (u16 w : words) wr16(c, parts_at(u) + 2 * k++, w);
        for (; k < 10; k++) wr16(c, parts_at(u) + 2 * k, NONE);
    }
    u16 word(s32 u, u32 k) { return rd16(c, parts_at(u) + 2 * k); }
    void piece(u32 chara, u32 e, u16 place, u16 item) {
        u32 a = GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e);
        GlbEquipEntry::pos.set(c, a, place);
        GlbEquipEntry::item.set(c, a, item);
    }
    // Item `item` is a unit part with parts record `rec`.
    void part(u16 item, u32 rec, u8 kind, s16 sum, s32 price = 0, s8 charge = 0) {
        u32 i = GlbItemRec::at(item), p = GlbPartsRec::at(rec);
        GlbItemRec::itemClass.set(c, i, 2);
        GlbItemRec::index.set(c, i, (u16)rec);
        GlbItemRec::price.set(c, i, price);
        GlbPartsRec::kind.set(c, p, kind);
        GlbPartsRec::hp.set(c, p, (s16)(sum - 4));
        for (const Field<s16>* f : {&GlbPartsRec::melee, &GlbPartsRec::shooting, &GlbPartsRec::armour, &GlbPartsRec::speed})
            f->set(c, p, 1);
        GlbPartsRec::charge.set(c, p, (u8)charge);
    }
    // Item `item` is an equipment piece with equipment record `rec`.
    void equipment(u16 item, u32 rec, u8 mount, u8 category) {
        u32 i = GlbItemRec::at(item), e = GlbEquipRec::at(rec);
        GlbItemRec::itemClass.set(c, i, 1);
        GlbItemRec::index.set(c, i, (u16)rec);
        GlbEquipRec::mountKind.set(c, e, mount);
        GlbEquipRec::category.set(c, e, category);
    }
    // Inventory entry i holds `count` of `item`.
    void held(u32 i, u16 item, u8 count) {
        GlbInventoryItem.set(c, i, item);
        GlbInventoryNum.set(c, item, count);
    }
    // The part word of a nine-slot number: slots 0-3 are words 6-9, 4-8 words 1-5.
    static u32 word_of_slot(u32 slot) { return slot < 4 ? 6 + slot : slot - 3; }

    // A function of another file or module: at its row in the image, or,
    // for a call-word row, where the word points (a new fake the first
    // time): a fake that answers `v` (or runs `fn`), and the calls that
    // reached it.
    u32 target(const MapStateLayout& L, const Off& row) {
        if (std::string(row.name).find(" call word") == std::string::npos) return at_in(L, row);
        u32 word = rd32(c, at_in(L, row));
        if ((word >> 26) == 3 && (word & 0x03FFFFFFu) != 0) return jal_target(c, at_in(L, row));
        return hook(L, row);
    }
    void answer(const MapStateLayout& L, const Off& row, s32 v) {
        fake(target(L, row), [v](EeCtx* c) { ret(c, v); });
    }
    void on(const MapStateLayout& L, const Off& row, std::function<void(EeCtx*)> fn = {}) {
        fake(target(L, row), std::move(fn));
    }
    std::vector<FakeCall> got(const MapStateLayout& L, const Off& row) { return calls_to(target(L, row)); }
    // A state's jump table, the labels in sub-state order.
    void state_table(const MapStateLayout& L, const Off& table, std::initializer_list<const Off*> labels) {
        u32 t = at_in(L, table);
        for (const Off* l : labels) wr32(c, t, at_in(L, *l)), t += 4;
    }
    // A window state poll through a call word: it writes `v` where a0 points.
    u32 window_state(const MapStateLayout& L, const Off& jal, s32 v) {
        return hook(L, jal, [v](EeCtx* c) { wr32(c, arg(c, 0), (u32)v); });
    }
    // The fades: SWEF_FadeSync answers `fading`.
    bool fade_busy = false;
    void fades() {
        fake(addr_of::SWEF_FadeSync, [this](EeCtx* c) { ret(c, fade_busy ? 1 : 0); });
        fake(addr_of::SWEF_FadeOut);
        fake(addr_of::SWEF_FadeIn);
        fake(addr_of::SWEF_FadeCancel);
    }
    // MNMF_GetPartsList over the unit records: the nine part items and the
    // count of each kind 0-12 among part words 1-9.
    void parts_list_fake(const MapStateLayout& L) {
        on(L, L.MNMF_GetPartsList, [](EeCtx* c) {
            s32 u = (s32)arg(c, 0);
            u32 counts = arg(c, 2);
            static const u32 order[] = {6, 7, 8, 9, 1, 2, 3, 4, 5};
            if (counts)
                for (u32 k = 0; k < 13; k++) wr8(c, counts + k, 0);
            for (u32 i = 0; i < 9; i++) {
                u16 item = rd16(c, parts_at(u) + 2 * order[i]);
                wr32(c, arg(c, 1) + 4 * i, item == NONE ? 0xFFFFFFFFu : item);
                if (item == NONE || !counts) continue;
                u32 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
                if (kind < 13) wr8(c, counts + kind, (u8)(rd8(c, counts + kind) + 1));
            }
        });
    }
    // The map menu's message window: the messages shown, in order.
    std::vector<u32> shown;
    void messages(const MapStateLayout& L) {
        on(L, L.msg_on, [this](EeCtx* c) { shown.push_back(arg(c, 1)); });
        on(L, L.msg_off);
    }

    // Every routine the hangar's states reach outside their own file, as a
    // fake that only logs (answering 0): the other module's list windows,
    // the call words of the hangar's rows, the unit window helpers, the
    // field display and the message window. A test fakes again what it
    // answers.
    void quiet(const MapStateLayout& L) {
        MapStateLayout& rows = const_cast<MapStateLayout&>(L);
        auto each = [&](auto& part) {
            auto [r, n] = fixture_plain_rows(part);
            for (size_t i = 0; i < n; i++) {
                std::string name = r[i].name;
                if (name.find(' ') == std::string::npos) {
                    if (name.find("MNMF_") != 0) answer(L, r[i], 0);
                } else if (name.find(" call word in ") != std::string::npos) {
                    answer(L, r[i], 0);
                }
            }
        };
        each(static_cast<MenuPartsRows&>(rows));
        each(static_cast<MenuColorRows&>(rows));
        each(static_cast<MenuRideRows&>(rows));
        each(static_cast<MenuNameRows&>(rows));
        each(static_cast<MenuAutoPartsRows&>(rows));
        for (const Off* r : {&L.MNMF_VrekListOn, &L.MNMF_VrekListOff, &L.MNMF_VrekDispOpen, &L.MNMF_VrekDispClose,
                             &L.MNMF_VrekDispSetUnit, &L.MNMF_SosaGuideSwitch, &L.MNMF_StatusWinFrame,
                             &L.MNMF_PartsInfoPoll, &L.MNMF_VrekParamDisp, &L.MNMF_GetItemHelpMsg,
                             &L.MNMF_PilotListOn, &L.MNMF_PilotListOff, &L.MNMF_PilotListPoll, &L.MNMF_StatusCharNo,
                             &L.MNMF_GetCharaSlot, &L.MNMF_PartsHenko, &L.MNMF_PartsHenkoChk, &L.FMAP_TaskDispOff,
                             &L.FMAP_TaskDispOn, &L.FMAP_TaskSleepOn, &L.FMAP_TaskSleepOff, &L.FMAP_VrekFree,
                             &L.FMAP_VrekReload, &L.FMAP_chkVrekReloadIsEnd, &L.lf_set_disp_chunk, &L.set_flag,
                             &L.get_status, &L.INPUTVREKNAME_Start, &L.INPUTVREKNAME_IsEnd,
                             &L.TownNaibu_VrekNorikae})
            answer(L, *r, 0);
        fake(addr_of::SNDDRV_StartSound);
        fades();
        messages(L);
    }
};
