// The image data of the battle-start load on the playback fixture, shared by
// its tests and the battle road: no special animation in set 0, the weapon
// positions' rule words, the file tables (weapons {500 + r, 600 + r}, part
// items {100 + r, 200 + r}, extra parts {700 + r, 800 + r}, one-piece
// bodies {300 + r, 400 + r} for row r), the base model slots 300 and 301,
// the motion models' joint nodes 4, 5, 6; and players and enemies with
// empty parts and equipment.
#pragma once
#include "game/main/core/glb_data.h"
#include "support/game/sento/playback/playback_fixture.h"
#include "support/game/sento/sento_playback_tables.h"

class BattleLoadFixture : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < 4; k++) st<s16>(c, at(S.SesSpecialAnimSetFiles) + 2 * k, -1);  // set 0: none
        for (const SentoTableWord& w : weapon_position_words(S)) st<u32>(c, at(*w.table) + 4 * w.entry, at(*w.row));
        for (u32 r = 0; r < 1024; r++) {
            file_row(at(S.SesWeaponFileTbl), r, 500 + r, 600 + r);
            if (r < 400) file_row(at(S.SesPartsFileTbl), r, 100 + r, 200 + r);
            if (r < 400) file_row(at(S.SesEnemyBodyFileTbl), r, 300 + r, 400 + r);
            if (r < 60) file_row(at(S.SesExtraPartsFileTbl), r, 700 + r, 800 + r);
        }
        put_words(at(S.SesBaseModelSlot), {300, 301});
        put(at(S.SesMotionJointNode), {4, 5, 6});
    }

    void file_row(u32 table, u32 r, s32 model, s32 tex) {
        st<s16>(c, table + 4 * r, (s16)model);
        st<s16>(c, table + 4 * r + 2, (s16)tex);
    }
    void equip(u32 list, u32 w, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, w), pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, w), item);
    }
    // A player in battle slot `slot` with Vrek record `chara`: its part items
    // `parts`, the rest of its ten parts and its six equipment entries empty.
    u32 player(u32 slot, u8 chara, std::initializer_list<u16> parts = {}) {
        party(slot, slot, chara);
        u32 v = GlbVrekRec::at(chara);
        u32 p = 0;
        for (u16 item : parts) GlbVrekRec::parts.set(c, v, p++, item);
        for (; p < 10; p++) GlbVrekRec::parts.set(c, v, p, 0xFFFF);
        for (u32 w = 0; w < 6; w++) equip(v + GlbVrekRec::equip, w, 0xFFFF, 0);
        return v;
    }
    // An enemy in enemy slot e of enemy-Vrek number x and body item / model
    // type `type`: parts 3-5 are 33-35, no further parts or weapons.
    u32 foe(u32 e, u16 x, u16 type) {
        enemy(e, (u16)(20 + e), 1000, x);
        u32 v = GlbEnemyVrekRec::at(x);
        for (u32 p = 0; p < 10; p++) GlbEnemyVrekRec::parts.set(c, v, p, p < 6 && p != 1 && p != 2 ? 30 + p : 0xFFFF);
        GlbEnemyVrekRec::parts.set(c, v, 0, type);
        for (u32 w = 0; w < 6; w++) equip(v + GlbEnemyVrekRec::equip, w, 0xFFFF, 0);
        return v;
    }
};
