// The records of the enemy battle AI: the work area of one pass
// (BlgfWork) with its player-unit evaluations (BlgfMikataRec), its enemy
// logic entries (BlgfLogicData, with their candidate lists) and the
// commands decided for them (BlgfLogicCommand); the rules of the pattern
// lists (BlgfPatternRule) and the AI's memory that lives for the whole
// battle (BlgfLogicMemory).
//
// Logic numbers: a player unit is its BlgfMikataRec index (0-2), an enemy
// 6 + its entry index (6-10). Target codes: a logic number, 11 the whole
// player side, 12 the whole enemy side, 13 both, 14 none.
#pragma once
#include <algorithm>

#include "game/guest.h"

constexpr u8 BLGF_ENEMY0 = 6, BLGF_ALL_PLAYERS = 11, BLGF_ALL_ENEMIES = 12, BLGF_BOTH_SIDES = 13,
             BLGF_NO_TARGET = 14;

// One standing front-line player unit, 60 bytes at BlgfWork +164 + 60 i.
struct BlgfMikataRec {
    static constexpr Field<u8> index{0};
    static constexpr Field<u8> unit{1};
    static constexpr Field<u16> chara{2};
    static constexpr Field<s8> healCost{5};  // highest affordable healing cost; 0 none
    static constexpr Field<s16> tp{6};
    static constexpr Field<u16> maxTp{8};
    static constexpr Field<u16> pilotBits{10};
    static constexpr Field<u16> chara2{12};
    static constexpr Field<u8> hpPercent{15};
    static constexpr Field<s32> hp{16}, maxHp{20};
    static constexpr Field<s8> charge{24};
    static constexpr Field<u8> maxCharge{25};
    static constexpr Field<u32> vrekBits{28};
    static constexpr Field<u32> aimed{32};
    static constexpr Field<s32> melee{36}, shooting{40}, armour{44}, intelligence{48}, spirit{52}, speed{56};
    static constexpr u32 SIZE = 60, COUNT = 3;
};

// The items a list's count names, within the list's room: a count read
// from the work area never walks past its list.
inline u32 blgf_held(s32 count, u32 max) { return count <= 0 ? 0 : std::min((u32)count, max); }

// A weapon list of an entry (and a charge attack's weapon sub-list):
// s32 count (at most 6), then 6 items.
struct BlgfWeaponList {
    static constexpr Field<s32> count{0};
    static constexpr u32 ITEMS = 4, ITEM = 4, MAX = 6, SIZE = 28;
    static constexpr u32 item(u32 list, u32 k) { return list + ITEMS + ITEM * k; }
    static u32 held(EeCtx* c, u32 list) { return blgf_held(count.get(c, list), MAX); }
};
struct BlgfWeaponItem {
    static constexpr Field<u16> id{0};
    static constexpr Field<s8> chargeNeed{2};
    static constexpr Field<u8> flag{3};  // becomes bit 15 of the weapon id in a command
};

// A technique list: s32 count (at most 8), then 8 items of 8 bytes.
struct BlgfTechList {
    static constexpr Field<s32> count{0};
    static constexpr u32 ITEMS = 4, ITEM = 8, MAX = 8, SIZE = 68;
    static constexpr u32 item(u32 list, u32 k) { return list + ITEMS + ITEM * k; }
    static u32 held(EeCtx* c, u32 list) { return blgf_held(count.get(c, list), MAX); }
};
struct BlgfTechItem {
    static constexpr Field<u16> id{0};
    static constexpr Field<u8> tpCost{2};
    static constexpr Field<u8> targetMode{3};  // 1 single, 2 group
    static constexpr Field<u8> effectKind{4};  // 255 none
};

// A charge-attack list: s32 count (at most 14), 14 items of 8 bytes from
// +4, and 14 weapon sub-lists of 28 bytes from +116.
struct BlgfChargeList {
    static constexpr Field<s32> count{0};
    static constexpr u32 ITEMS = 4, ITEM = 8, MAX = 14, SUBLISTS = 116, SIZE = 508;
    static constexpr u32 item(u32 list, u32 k) { return list + ITEMS + ITEM * k; }
    static constexpr u32 sublist(u32 list, u32 k) { return list + SUBLISTS + BlgfWeaponList::SIZE * k; }
    static u32 held(EeCtx* c, u32 list) { return blgf_held(count.get(c, list), MAX); }
};
struct BlgfChargeItem {
    static constexpr Field<u16> id{0};
    static constexpr Field<s8> chargeNeed{2};
    static constexpr Field<u8> targetMode{3};
    static constexpr Field<u8> effectKind{4};
    static constexpr Field<s8> weaponClass{6};
    static constexpr Field<s8> sublist{7};  // index of its weapon sub-list; < 0 none
};

// One enemy's logic entry, 6808 bytes at BlgfWork +344 + 6808 i.
struct BlgfLogicData {
    static constexpr Field<u8> index{0};  // entry index i (logic number - 6)
    static constexpr Field<u8> slot{1};   // enemy slot s (unit number - 6)
    static constexpr Field<u16> pilotNo{2};
    static constexpr Field<u8> healCost{5};
    static constexpr Field<s16> tpBudget{6};  // the maximum TP
    static constexpr Field<u16> maxTp{8};
    static constexpr Field<u16> weaponGroup{10};  // the Vrek's charge-attack weapon group; 0xFFFF none
    static constexpr Field<u16> pilotBits{12};
    static constexpr Field<u16> vrekNo{14};
    static constexpr Field<u8> hpPercent{17};
    static constexpr Field<s32> hp{20}, maxHp{24};
    static constexpr Field<s8> charge{28}, maxCharge{29};
    static constexpr Field<u32> vrekBits{32};
    static constexpr Field<u32> aimed{36};
    static constexpr Field<s16> usableCharge{40};
    static constexpr Field<u16> chargeModeNow{42};
    static constexpr Field<s32> melee{44}, shooting{48}, armour{52}, intelligence{56}, spirit{60}, speed{64};
    static constexpr Field<u8> chargeMode{68};
    static constexpr Field<u8> logicKind{69};
    static constexpr Field<u8> targetRule{70};
    static constexpr Field<u8> behaviour{71};
    static constexpr Field<s8> preferredWeapon{6804}, preferredTech{6805}, preferredCharge{6806};
    static constexpr Field<s8> highestNeed{6807};
    static constexpr u32 WEAPONS = 72, TECHS = 128, CHARGES = 1216;
    static constexpr u32 WEAPON_LISTS = 2, TECH_LISTS = 16, CHARGE_LISTS = 11;
    static constexpr u32 weapons(u32 e, u32 l) { return e + WEAPONS + BlgfWeaponList::SIZE * l; }
    static constexpr u32 techs(u32 e, u32 g) { return e + TECHS + BlgfTechList::SIZE * g; }
    static constexpr u32 charges(u32 e, u32 g) { return e + CHARGES + BlgfChargeList::SIZE * g; }
    static constexpr u32 SIZE = 6808, COUNT = 5;
};
static_assert(BlgfLogicData::WEAPONS + 2 * BlgfWeaponList::SIZE == BlgfLogicData::TECHS);
static_assert(BlgfLogicData::TECHS + 16 * BlgfTechList::SIZE == BlgfLogicData::CHARGES);
static_assert(BlgfLogicData::CHARGES + 11 * BlgfChargeList::SIZE == 6804);
static_assert(BlgfChargeList::SUBLISTS + 14 * BlgfWeaponList::SIZE == BlgfChargeList::SIZE);

// The command decided for entry i, 8 bytes at BlgfWork +0x8650 + 8 i.
struct BlgfLogicCommand {
    static constexpr Field<u8> kind{0};    // as SentoCommandRec +13
    static constexpr Field<u8> target{1};  // target code; 14 none
    static constexpr Field<u16> id{2}, id2{4};  // 0xFFFF none; a weapon's bit 15 is its flag
    static constexpr Field<u8> cls{6};     // command class; 5 after the reset
    static constexpr Field<u8> decision{7};  // decision code; 9 after the reset
    static constexpr u32 SIZE = 8;
    // The values the driver resets a command to before an entry's logic runs.
    static void reset(EeCtx* c, u32 cmd) {
        kind.set(c, cmd, 0), target.set(c, cmd, BLGF_NO_TARGET), id.set(c, cmd, 0xFFFF), id2.set(c, cmd, 0xFFFF);
        cls.set(c, cmd, 5), decision.set(c, cmd, 9);
    }
};

// The work area of one pass, 0x8678 bytes from the FIFO block manager.
struct BlgfWork {
    static constexpr Field<s16> turn{0};  // Sento_GetSentoTurn() + 1
    static constexpr Field<u8> mikataCount{2};
    static constexpr Field<u8> entryCount{3};
    static constexpr Field<u8> lowestHp{4}, lowestMelee{6}, lowestArmour{8}, lowestIntelligence{9},
        lowestSpirit{10};
    static constexpr Field<s8> bestHealer{12};  // -1 none
    static constexpr Field<u8> downedEnemies{138};  // bit s: enemy slot s is down
    static constexpr Field<u8> revival{139};        // bit i: entry i's command aims at downed enemies
    static constexpr Field<s8> variant{140};        // 0 BLGF_BattleLogic, 1 BLGF_BattleLogic2
    static constexpr u32 SUMMARY = 141;             // +141..+161: the revision pass's summary
    // The friend attack summary of the revision pass: counts and bit sets
    // (player units by logic number, enemies by entry index).
    static constexpr Field<u8> meleeCount{141}, meleeUnits{142};      // player weapon class 0
    static constexpr Field<u8> shotCount{143}, shotUnits{144};        // player weapon class 1
    static constexpr Field<u8> shot0Count{145}, shot0Units{146};      // class 1, bullet class 0
    static constexpr Field<u8> shot1Count{147}, shot1Units{148};      // class 1, bullet class 1
    static constexpr Field<u8> enemyMeleeCount{149}, enemyMeleeUnits{150};  // enemies' class 0
    static constexpr Field<u8> meleeAimed{151}, meleeAimedBits{152};  // distinct enemies aimed at
    static constexpr Field<u8> shotAimed{153}, shotAimedBits{154};
    static constexpr Field<u8> shot0Aimed{155}, shot0AimedBits{156};
    static constexpr Field<u8> shot1Aimed{157}, shot1AimedBits{158};
    static constexpr Field<u8> firstActors{159};  // [3] logic numbers of the first player units to act
    static constexpr u32 MIKATA = 164, ENTRIES = 344, COMMANDS = 0x8650;
    static constexpr u32 mikata(u32 w, u32 i) { return w + MIKATA + BlgfMikataRec::SIZE * i; }
    static constexpr u32 entry(u32 w, u32 i) { return w + ENTRIES + BlgfLogicData::SIZE * i; }
    static constexpr u32 command(u32 w, u32 i) { return w + COMMANDS + BlgfLogicCommand::SIZE * i; }
    static constexpr u32 SIZE = 0x8678;
    static constexpr u32 FIFO_KEY = 0xD804;
};
static_assert(BlgfWork::MIKATA + 3 * BlgfMikataRec::SIZE <= BlgfWork::ENTRIES);
static_assert(BlgfWork::ENTRIES + 5 * BlgfLogicData::SIZE == BlgfWork::COMMANDS);
static_assert(BlgfWork::COMMANDS + 5 * BlgfLogicCommand::SIZE == BlgfWork::SIZE);

// One rule of a pattern list, 8 bytes in the battle module's data.
struct BlgfPatternRule {
    static constexpr Field<s16> routine{0};  // -1 ends the list
    static constexpr Field<s16> threshold{4};  // HP percent, read by the support routines
    static constexpr Field<s16> chance{6};     // percent
    static constexpr u32 SIZE = 8;
};

// The AI's memory for the whole battle; masks by enemy slot (bit s).
struct BlgfLogicMemory {
    static constexpr Field<u32> scriptPos{0};     // [5] next operation of slot s's boss script; 0 none
    static constexpr Field<u32> scriptStart{20};  // [5] start of slot s's boss script
    static constexpr u32 HISTORY = 40;            // the charge-attack history's place: +40..+179
    static constexpr Field<u8> resume{180};
    static constexpr Field<u8> interrupt{181};
    static constexpr Field<u8> held{182};
    static constexpr Field<s8> chargeUpChance{184};  // [5]
    static constexpr u32 SIZE = 192;  // the bytes a battle's first pass clears
};

// The charge-attack history, 140 bytes: a row of 14 u16 items per enemy
// slot, item = (charge-attack id << 1) | used bit; 0xFFFE and 0xFFFF hold
// no attack.
struct BlgfChargeHistory {
    static constexpr u32 ROW = 28, ITEMS = 14, SIZE = 140;
    static constexpr u32 item(u32 h, u32 s, u32 k) { return h + ROW * s + 2 * k; }
};
