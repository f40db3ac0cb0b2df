// GlbData: the game's global data, one block of guest RAM at a fixed
// address that every map, town, battle and menu module reads and writes in
// place. A saved game keeps the fields the save's descriptor table selects,
// packed to their kept bits; nothing else of the block travels with a save.
// The block is a stored format: every address, width and count here is
// fixed, and the bytes between the fields are reserved (no code writes them).
//
// Single fields are `Global<T>` (an array when indexed). The tables of
// records are record types whose `at(i)` is the address of record i and
// whose `Field<T>` members are taken from that address.
#pragma once
#include <atomic>

#include "game/guest.h"

constexpr u32 GLB_DATA = 0x1FDD000, GLB_DATA_SIZE = 0x22D40;  // 142,656 bytes, to 0x1FFFD40

// A table of Count records of Size bytes from Base.
template <u32 Base, u32 Size, u32 Count>
struct GlbTable {
    static constexpr u32 BASE = Base, SIZE = Size, COUNT = Count;
    static constexpr u32 at(u32 i) { return BASE + SIZE * i; }
};

// Whether record n of table T exists. The numbers come from the save data,
// so one past the table names no record: the reader shows nothing for it,
// and the first such number of each table is logged. Callers test their
// own "none" marker (0xFFFF) before, which is no fault.
template <class T>
bool glb_record_ok(u32 n, const char* table) {
    if (n < T::COUNT) return true;
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) rt_log("glb", "%s record %u lies past the table's %u: shown as none", table, n, T::COUNT);
    return false;
}

// ---- Money, inventory and the party --------------------------------------------

constexpr Global<s32> GlbMoney{0x1FDD000};
// GlbInventory: the item numbers held, in the order first acquired (0xFFFF
// ends the list), and the counts of each held item indexed by item number.
constexpr Global<u16> GlbInventoryItem{0x1FDD004};  // [983]
constexpr Global<u8> GlbInventoryNum{0x1FDD7B2};    // [983]
constexpr u32 GLB_ITEMS = 983;
// The battle slot table: slot n (0-2 the front line, 3-5 the escorts) holds
// the party member record standing there, 0xFF when empty.
constexpr Global<u8> GlbBattleSlot{0x1FDDB89};  // [6]
constexpr u32 GLB_SLOTS = 6;
constexpr Global<u8> GlbVehicle{0x1FDDB8F};

struct GlbPartyMemberRec : GlbTable<0x1FDDB90, 12, 6> {
    static constexpr Field<u8> chara{0};  // indexes GlbPilotRec and GlbVrekRec; 0xFF empty
    static constexpr Field<s8> charge{1};
    static constexpr Field<s16> tp{2}, hp{4};
    static constexpr Field<u16> charJyotai{6};  // pilot ailment bits
    static constexpr Field<u32> vrekJyotai{8};  // unit ailment and state bits
};

// One equipment entry of a unit record: the piece's mount position (0xFFFF
// none) and its item number (0xFFFF empty). A record's six entries start at
// its `equip` offset: entry e of `rec` is at(rec + equip, e).
struct GlbEquipEntry {
    static constexpr Field<u16> pos{0}, item{2};
    static constexpr u32 SIZE = 4, COUNT = 6;
    static constexpr u32 at(u32 list, u32 e) { return list + SIZE * e; }
};

struct GlbStockVrekRec : GlbTable<0x1FDDBD8, 72, 45> {
    static constexpr Field<u8> name{0};     // char [18]
    static constexpr Field<u8> levels{18};  // [3]
    static constexpr Field<u8> charge{21};
    static constexpr Field<s16> maxHp{22}, melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u16> parts{32};  // [10]: slot 0 the body; 0xFFFF there = record free
    static constexpr Field<u8> colours{52};  // [11]
    static constexpr Field<u32> abilities{64}, unitWord{68};
};

// ---- The characters' records -----------------------------------------------------

struct GlbPilotRec : GlbTable<0x1FDE880, 120, 11> {
    static constexpr Field<u8> name{0};  // char [14], zero-terminated
    static constexpr Field<u8> level{14};
    static constexpr Field<u8> animVariant{15};  // added to the file of the battle's motion 26
    static constexpr Field<u32> exp{16};
    static constexpr Field<s16> maxTp{20}, melee{22}, shooting{24}, reaction{26}, intelligence{28}, spirit{30};
    static constexpr Field<u16> techs{32};    // [28]
    static constexpr Field<u16> charges{88};  // [14]
    static constexpr Field<u8> growthType{116}, learnType{117};  // rows of the level tables
    static constexpr Field<u16> flags{118};
};

struct GlbVrekRec : GlbTable<0x1FDEDA8, 124, 11> {
    static constexpr Field<u8> name{0};     // char [18]
    static constexpr Field<u8> levels{18};  // [3]
    static constexpr Field<u8> charge{21};
    static constexpr Field<s16> maxHp{22}, melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u8> gridW{32}, gridH{33};
    static constexpr u32 equip = 34;      // GlbEquipEntry [6]
    static constexpr u32 equipGrid = 58;  // [6] of {u16 column, u16 row} of each piece's origin
    static constexpr Field<u16> parts{82};    // [10]: slot 0 the body
    static constexpr Field<u8> colours{102};  // [11]
    static constexpr Field<u32> abilities{116}, unitWord{120};
};

// ---- The master tables -----------------------------------------------------------

struct GlbItemRec : GlbTable<0x1FDF2FC, 40, 983> {
    static constexpr Field<u8> name{0};  // char [30]
    static constexpr Field<u8> iconKind{30};
    static constexpr Field<u8> itemClass{31};  // 0 usable item, 1 equipment piece, 2 unit part
    static constexpr Field<u16> index{32};     // into GlbUseItemRec, GlbEquipRec or GlbPartsRec
    static constexpr Field<s32> price{36};
};

struct GlbUseItemRec : GlbTable<0x1FE8C94, 6, 131> {
    static constexpr Field<u8> useKind{0}, itemKind{1}, targetKind{2};
    static constexpr Field<u8> effect{3};  // [2], 0xFF ends
    static constexpr Field<u8> usedUp{5};
};

struct GlbEquipRec : GlbTable<0x1FE8FA8, 32, 440> {
    static constexpr Field<u8> chargeNeed{0};  // the charge gauge a weapon needs and costs
    static constexpr Field<s16> power{2};      // also the ordering value within one mount position
    static constexpr Field<u8> hitChance{4};   // percent; 0: the piece cannot attack by itself
    static constexpr Field<u8> critBonus{5};   // percent
    static constexpr Field<u8> addedAilment{6}, addedChance{7};  // kind (0 none) and percent
    static constexpr Field<s16> paramChange{8};  // [3]
    static constexpr Field<u8> mountKind{14};  // the equipment category: 5 = built-in piece
    static constexpr Field<u8> category{15};   // the weapon kind: below 5 and 27, 28, 35 melee
    static constexpr Field<u32> pieceWord{16};  // bit 0: blocks the knuckle weapon
    static constexpr Field<u8> weaponDisplay{20};  // its low 5 bits are the weapon class
    static constexpr Field<u16> value{22};  // [2]
    static constexpr Field<s16> effectSize{24};  // the hit effects' size in tenths (value [1] read signed)
    static constexpr Field<u8> classCheck{26};  // not 0: the weapon counts for charge rules 4 and 5
    static constexpr Field<u8> hits{26};        // the number of hits of the weapon's attack (the classCheck byte)
    static constexpr Field<u8> hitsPerGroup{27};  // the hit effects of one group of a weapon's hits
    static constexpr Field<u8> shape{28};   // 255 = no grid shape
};

struct GlbPartsRec : GlbTable<0x1FEC6A8, 20, 412> {
    static constexpr Field<u8> kind{0};  // 0 = body
    static constexpr Field<u8> size{1};  // internal slots the part takes
    static constexpr Field<s16> hp{2};
    static constexpr Field<u8> charge{4};
    static constexpr Field<s16> melee{6}, shooting{8}, armour{10}, speed{12};
    static constexpr Field<u16> equipItem{14};  // 0xFFFF none
    static constexpr Field<u32> abilities{16};
};

struct GlbTechRec : GlbTable<0x1FEE6D8, 34, 70> {
    static constexpr Field<u8> name{0};  // char [24]
    static constexpr Field<u8> tpCost{24}, techKind{26}, targetKind{27};
    static constexpr Field<u8> techByte25{25};  // 0xFF at a new game
    static constexpr Field<u8> effects{28};  // [3], 0xFF ends
    static constexpr Field<u8> statusKind{31}, techByte32{32}, amountKind{33};
};

struct GlbChargeRec : GlbTable<0x1FEF024, 35, 111> {
    static constexpr Field<u8> name{0};  // char [24]
    static constexpr Field<u8> cost{24};  // the gauge cost, also the sort key of the charge lists
    static constexpr Field<u8> kind{25};  // the weapon-condition kind
    static constexpr Field<u8> chargeKind{26}, targetKind{27};
    static constexpr Field<u8> effects{28};  // [3], 0xFF ends
    static constexpr Field<u8> applyKind{31}, evadeClass{32}, chargeByte33{33}, power{34};
};

// ---- The battle set-up and the enemy tables --------------------------------------

// The battle set-up, written by the map on an encounter and read by the
// battle overlay; its five enemy slot records follow it.
struct GlbBattleSetup {
    static constexpr u32 ADDR = 0x1FEFF52, SIZE = 94;
    static constexpr Field<u8> stage{0};    // the battle background number
    static constexpr Field<u8> kind{1};     // 0xFF a random encounter
    static constexpr Field<u16> enemyNo{2};  // [5]: 0xFFFF = no enemy
    static constexpr Field<u8> escapeLock{12};
    static constexpr u32 slots = 14;  // GlbEnemySlotRec [5]
    static constexpr u32 ENEMIES = 5;
};

struct GlbEnemySlotRec : GlbTable<GlbBattleSetup::ADDR + GlbBattleSetup::slots, 16, 5> {
    static constexpr Field<u16> enemyNo{0};  // 0xFFFF = empty slot
    static constexpr Field<s16> tp{2};
    static constexpr Field<s32> hp{4};
    static constexpr Field<s8> charge{8};
    static constexpr Field<u16> charJyotai{10};
    static constexpr Field<u32> vrekJyotai{12};
};

// By enemy number.
struct GlbEnemyKindRec : GlbTable<0x1FEFFB0, 20, 270> {
    static constexpr Field<u16> kind{0};
    static constexpr Field<u16> vrekNo{2};   // the enemy's GlbEnemyVrekRec
    static constexpr Field<u16> pilotNo{4};  // the enemy's GlbEnemyPilotRec
    // The items the enemy may drop and their rates out of 200.
    static constexpr Field<u16> dropA{6}, dropB{8};
    static constexpr Field<u8> dropRateA{10}, dropRateB{11};
    static constexpr Field<u16> exp{12}, money{14};  // given when beaten
    // The enemy AI's logic kind (0-4); the action resolution also reads 0
    // as "the enemy aims gauge techniques at itself".
    static constexpr Field<u8> gaugeSelf{16};
    // The enemy AI's logic bytes beside +16 (its logic kind): charge mode,
    // target rule and behaviour byte.
    static constexpr Field<u8> chargeMode{17}, targetRule{18}, behaviour{19};
};

struct GlbEnemyPilotRec : GlbTable<0x1FF14C8, 112, 270> {
    static constexpr Field<u8> name{0};  // char [14]
    static constexpr Field<u8> animVariant{14};  // added to the file of the battle's motion 26
    static constexpr Field<u16> maxTp{16};
    static constexpr Field<s16> melee{18}, shooting{20}, reaction{22}, intelligence{24}, spirit{26};
    static constexpr Field<u16> techs{28};    // [28]
    static constexpr Field<u16> charges{84};  // [14]
};

struct GlbEnemyVrekRec : GlbTable<0x1FF8AE8, 100, 270> {
    static constexpr Field<u8> name{0};  // char [18]
    // Bit 0: the unit has a recoil motion; the battle start ORs every
    // present enemy's byte into the battle's enemy feature byte.
    static constexpr Field<u8> motionFlags{18};
    static constexpr Field<s8> startCharge{19};  // 11 or more raises the maximum charge
    static constexpr Field<u32> maxHp{20};
    static constexpr Field<s16> melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u16> size{32};     // the unit's size in tenths
    static constexpr u32 equip = 34;          // GlbEquipEntry [6]
    // [10]: slot 0 the body, which the enemy AI takes as the Vrek's
    // charge-weapon group (0xFFFF none); slots 3-5 the part ids.
    static constexpr Field<u16> parts{58};
    static constexpr Field<u8> colours{78};   // [11]
    static constexpr Field<u32> abilities{92}, unitWord{96};
};

// ---- Play time, options, event words and the flag area ---------------------------

// The event mark flags, one byte per mark, set and read by the map's and
// the battle's event commands (they share the bytes the last enemy unit
// records span).
constexpr Global<u8> GlbEventMark{0x1FFF36C};
constexpr Global<u8> GlbPlayHour{0x1FFF460};
constexpr Global<u8> GlbPlayMin{0x1FFF461};
constexpr Global<u8> GlbPlaySec{0x1FFF462};
constexpr Global<u8> GlbEnemyMet{0x1FFF463};  // [270]: 1 = met in battle
constexpr Global<u8> GlbFlag571{0x1FFF571}, GlbFlag572{0x1FFF572};  // flag bytes, 0 at a new game
// The entrance a map exit into next-mode 4 keeps (from 0x1FFF870, or the
// halfword at 0x1FFF574 when that is negative). A halfword: its high byte
// is the message speed byte below.
constexpr Global<u16> GlbMapKeepEntry{0x1FFF572};
constexpr Global<u8> GlbMsgSpeed{0x1FFF573};
constexpr Global<u16> GlbMapKeepEntryDef{0x1FFF574};
// The same bytes as the battle's shortcut settings of the square, L1 and R1
// keys: 0 none, 1-3 an entry of the command menu's shortcut table (0, 0, 3
// at a new game).
constexpr Global<u8> GlbShortcutKey{0x1FFF574};  // [3]
constexpr Global<u8> GlbCursorMemory{0x1FFF577};
constexpr Global<u8> GlbSoundMode{0x1FFF578};
constexpr Global<u16> GlbMapNo{0x1FFF57A};
constexpr Global<float> GlbMapPos{0x1FFF57C};  // [3]
constexpr Global<float> GlbMapDir{0x1FFF588};  // [3]
// The parked ship's place: position x, y, z, then rotation x, y, z. Its x
// and z are also the world-map position an event stores.
constexpr Global<float> GlbShipPlace{0x1FFF594};  // [6]
// The small-map setting: 0 never shows the small corner map (a new game sets 1).
constexpr Global<u8> GlbSmallMapOn{0x1FFF5AC};
// The game's top-level task: its mode now and the next-step selector.
constexpr Global<u8> GAME_ModeNow{0x1FFF5AD};
constexpr Global<u8> GAME_ModeNext{0x1FFF5AE};
// A map change the event commands ask for: the flag (1 = asked) and the
// kind 0..6 by which the map main state machine picks its next state.
constexpr Global<u8> GlbMapChangeReq{0x1FFF5AF};
constexpr Global<u8> GlbMapChangeKind{0x1FFF5B0};
constexpr Global<u32> GlbEventWords{0x1FFF5B4};  // [175]: the event variables
// The entrance number of the map change asked for.
constexpr Global<u16> GlbMapEntryNo{0x1FFF870};
// An entrance number kept by the event commands; an effect request's
// destination may take it in place of a town's entrance.
constexpr Global<u16> GlbKeptEntranceNo{0x1FFF872};
// The entrance number of the last map change whose entrance operand lay in
// 2800..3763 (the operand itself is kept at 0x1FFF870); 0 for a new game.
constexpr Global<s16> GlbMapEntranceNo{0x1FFF874};
constexpr Global<s32> GlbMapSound{0x1FFF878};     // [2]: sound numbers kept by the maps, -1 none
constexpr Global<u8> GlbMapTarget{0x1FFF880};     // [683]
// The town selection bits: bit n set, the sub-menu's town selection lists
// field area n + 1.
constexpr Global<u32> GlbTownSelectBits{0x1FFFB2C};
// The field map's place bits (bit i set: place marker i may be shown),
// which are also the dungeon-area visit bits (bit n: dungeon area n + 1
// has been visited).
constexpr Global<u32> GlbFGMapPlaceBits{0x1FFFB30};
constexpr Global<u32> GlbMapVisitBits{0x1FFFB34};  // [27 * 3]: area a, map n: word 3(a-1) + (n-1)/32, bit (n-1)%32
constexpr Global<u8> GlbFlagC78{0x1FFFC78};  // a flag byte, 0 at a new game
// The sub-menu's remembered cursors: the command cursor, then the members
// chosen for techniques, equipment, status and member change, and a sixth
// value.
constexpr Global<s8> GlbSubCursor{0x1FFFC79};  // [6]
// The battle cursors remembered per member record i: the command window's
// two bytes at +2i, the selection lists' u16 pairs at +4i.
constexpr Global<u8> GlbBattleCmdCursor{0x1FFFC7F};  // [12]
constexpr Global<u16> GlbBattleListCursorA{0x1FFFC8C}, GlbBattleListCursorB{0x1FFFCA4},
    GlbBattleListCursorC{0x1FFFCBC}, GlbBattleListCursorD{0x1FFFCD4};  // [12] each
// The item selection list's first visible entry and cursor, kept between
// openings when cursor memory is on.
constexpr Global<s16> GlbItemListPos{0x1FFFCEC};  // [2]
// The technique selection list's {first visible entry, cursor offset} of
// each party member record.
constexpr Global<s16> GlbTechListPos{0x1FFFCF0};  // [6 * 2]
// Four pairs of list cursor values (the weapon selection window's at +0,
// the town selection window's at +4; the colour list's two below are the
// third pair).
constexpr Global<u16> GlbListCursorPairs{0x1FFFD08};  // [4 * 2]
constexpr Global<s16> GlbColorListCursor{0x1FFFD10};  // the colour list's cursor row between openings
constexpr Global<s16> GlbColorListTop{0x1FFFD12};     // and its first entry shown
constexpr Global<u8> GlbFlagD18{0x1FFFD18};  // a flag byte, 0 at a new game
constexpr Global<u16> GlbEncountRate{0x1FFFD1A};  // 100 = normal
// A timed change of the encounter settings: distance units left (0 = none)
// and the distance percent that scales the encounter thresholds.
constexpr Global<s16> GlbEncountTime{0x1FFFD1C};
constexpr Global<s16> GlbEncountDist{0x1FFFD1E};  // 100 = normal
constexpr Global<u8> GlbMapFlags{0x1FFFD20};      // [4]
// GlbMapFlags +0: the encounter level offset of a timed setting in bits 0-6
// (bit 6 the sign), and bit 7, set when a timed setting has run out.
// GlbMapFlags +1: while it is not 0, the screen switch starts and stops no
// map sound.
constexpr Global<u8> GlbSoundKeep{0x1FFFD21};
// Event flag bits the event commands set one by one.
constexpr Global<u8> GlbCollisionOff{0x1FFFD22};  // 1 after a load: the walk state resets collision
// A field use the sub-menu hands to the map: the request kind in the high
// nibble, the request flag (1 an item, 2 a technique) in the low one.
constexpr Global<u8> GlbFieldUse{0x1FFFD23};
// Also the joined-character mask: bit c set once character c has joined
// the party.
constexpr Global<u16> GlbEventFlagBits{0x1FFFD24};
// The field map's marker bits (bit i set: marker 85 + i may be shown),
// which are also the field-area visit bits (bit n: field area n + 1 has
// been visited).
constexpr Global<u32> GlbFGMapMarkBits{0x1FFFD28};
// The save identity: the slot of the game's own save (0xFF none) and the
// six clock bytes of its time stamp.
constexpr Global<u8> GLB_SaveIdent{0x1FFFD2C};  // [7]
constexpr Global<u32> GlbStateWords{0x1FFFD34};  // [3]: the last field of the block

// The character number of the party member standing in battle slot n (0-5).
inline u32 GlbSlotChara(EeCtx* c, u32 n) {
    return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)));
}

// The block map: the tables lie in address order inside the block.
template <class A, class B>
constexpr bool glb_before = A::BASE + A::SIZE * A::COUNT <= B::BASE;
static_assert(GlbBattleSlot.at(GLB_SLOTS) <= GlbVehicle.addr && GlbVehicle.addr < GlbPartyMemberRec::BASE);
static_assert(GlbInventoryItem.at(GLB_ITEMS) <= GlbInventoryNum.addr && GlbInventoryNum.at(GLB_ITEMS) <= GlbBattleSlot.addr);
static_assert(glb_before<GlbPartyMemberRec, GlbStockVrekRec> && glb_before<GlbStockVrekRec, GlbPilotRec> &&
              glb_before<GlbPilotRec, GlbVrekRec> && glb_before<GlbVrekRec, GlbItemRec> &&
              glb_before<GlbItemRec, GlbUseItemRec> && glb_before<GlbUseItemRec, GlbEquipRec> &&
              glb_before<GlbEquipRec, GlbPartsRec> && glb_before<GlbPartsRec, GlbTechRec> &&
              glb_before<GlbTechRec, GlbChargeRec>);
static_assert(GlbChargeRec::at(GlbChargeRec::COUNT) <= GlbBattleSetup::ADDR &&
              GlbEnemySlotRec::at(GlbEnemySlotRec::COUNT) <= GlbBattleSetup::ADDR + GlbBattleSetup::SIZE &&
              GlbBattleSetup::ADDR + GlbBattleSetup::SIZE == GlbEnemyKindRec::BASE);
static_assert(glb_before<GlbEnemyKindRec, GlbEnemyPilotRec> && glb_before<GlbEnemyPilotRec, GlbEnemyVrekRec> &&
              GlbEnemyVrekRec::at(GlbEnemyVrekRec::COUNT) <= GlbPlayHour.addr);
static_assert(GlbStateWords.at(3) == GLB_DATA + GLB_DATA_SIZE);
