// The weapons on the units: the custom weapon and the file weapons joined,
// the erase and change paths with their fades, the enemy models' two
// weapons, and the start of the locus.
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {

// Follows one unit's weapon record through showing, changing and erasing, and checks the record
// against the B3D calls made. The setup fills the weapon tables for two weapons, empties the
// records and fakes the model lookup, the file check and the recolouring. SEF_WeaponDispCustomVREK
// shows a weapon, SEF_WeaponDispChange swaps it at once or by a fade that SEF_WeaponFadeMain
// advances frame by frame, and SEF_WeaponEraseCustomVREK takes it off. The last tests cover the
// enemy models' weapons, which switch by alpha alone, and the record behind the weapon's trail.
class WeaponDisplayTest : public StageFixture {
protected:
    static constexpr u32 UNIT = 2, MODEL = 202;  // the unit's own model
    static constexpr u16 WEAPON = 5, OTHER = 9;
    static constexpr u16 MODEL_FILE = 3000, TEX_FILE = 3001, MODEL_FILE2 = 3010, TEX_FILE2 = 3011;
    u32 tex_addr = 0, model_addr = 0, tex2_addr = 0, model2_addr = 0;
    std::map<u16, s32> melee;  // SES_KakutoFileLoadCheck's answers (1 unless set)
    struct Colour {
        u8 rgba[4];
        u32 mask;
        s32 model, node;
    };
    std::vector<Colour> colours;

    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        // Unit 2 therefore has model 202, the parent the weapons are joined to.
        fake(fn(S.SES_GetModelID), [](EeCtx* c) { ret(c, 200 + arg<u8>(c, 0)); }, "SES_GetModelID");
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) {
            auto it = melee.find(arg<u16>(c, 0));
            ret(c, it == melee.end() ? 1 : it->second);
        }, "SES_KakutoFileLoadCheck");
        // The colour is passed by pointer, so its bytes are copied during the call; the memory may
        // hold something else by the time a test looks.
        fake(
            addr_of::B3D_ModelSetMaterialColorInFrame,
            [this](EeCtx* c) {
                Colour k{{}, arg(c, 1), arg<s32>(c, 2), arg<s32>(c, 3)};
                for (u32 i = 0; i < 4; i++) k.rgba[i] = rd8(c, arg(c, 0) + i);
                colours.push_back(k);
            },
            "B3D_ModelSetMaterialColorInFrame");
        // Flags 0 and weapon 0xFFFF mean that a unit shows nothing.
        for (u32 u = 0; u < 11; u++) {
            wr8(c, rec(u), 0);
            wr16(c, rec(u) + 4, 0xFFFF);
        }
        // The node of the unit's model that each custom weapon is joined to.
        wr8(c, at(S.SefCustomNodeTbl) + WEAPON, 21);
        wr8(c, at(S.SefCustomNodeTbl) + OTHER, 22);
        put(at(S.SefWeaponColorTbl), {1, 2, 3, 4, 10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42});
        // The second half's row of WEAPON and the first half's of OTHER.
        put_words(at(S.SefWeaponFileTbl) + 4 * (WEAPON + 440u), {MODEL_FILE | (u32)TEX_FILE << 16});
        // A row packs the model file in the low halfword and the texture file in the high one. The
        // second half of the tables starts 440 rows on.
        put_words(at(S.SefWeaponFileTbl) + 4 * OTHER, {MODEL_FILE2 | (u32)TEX_FILE2 << 16});
        wr8(c, at(S.SefWeaponNodeTbl) + WEAPON + 440, 31);
        wr8(c, at(S.SefWeaponNodeTbl) + OTHER, 32);
        tex_addr = put_file(TEX_FILE, {1});
        model_addr = put_file(MODEL_FILE, {2});
        tex2_addr = put_file(TEX_FILE2, {3});
        model2_addr = put_file(MODEL_FILE2, {4});
        calls.clear();
    }
    // In a 20-byte record the flags are at +0, the joint node at +1, the weapon shown at +4, the
    // next weapon at +6, the model at +8, the texture dictionary at +12 and the fade's frames at
    // +16.
    static u32 rec(u32 unit) { return at(S.SefWeaponRec) + 20 * unit; }
    u8 flags() { return rd8(c, rec(UNIT)); }
    u16 shown() { return rd16(c, rec(UNIT) + 4); }
    u32 slot() { return rd32(c, rec(UNIT) + 8); }
    // The colour index is the top three bits of the byte; the 3 in the low bits checks that they
    // are masked off. Index 2 gives 0x43.
    void colour_index(u16 weapon, u8 index) { wr8(c, GlbEquipRec::at(weapon) + 20, (u8)(index << 5 | 3)); }
    // The parameters are reordered for the call, where the half comes before the mode. Mode 0 is
    // the custom weapon and mode 1 the file weapon; a half of 1 picks the first half of the
    // tables.
    void show(u16 weapon, u32 mode, u32 nofade, u32 half = 1) {
        run(S.SEF_WeaponDispCustomVREK, {UNIT, weapon, half, mode, nofade});
    }
    // Collects the alpha values of all models in call order, so a fade out and the following fade
    // in form one list.
    std::vector<s32> alphas() {
        std::vector<s32> v;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) v.push_back((s32)k.a[0]);
        return v;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) run(S.SEF_WeaponFadeMain);
    }
};

TEST_F(WeaponDisplayTest, CustomWeaponIsRecolouredJoinedAndFadesIn) {
    colour_index(WEAPON, 2);
    show(WEAPON, 0, 0);
    ASSERT_EQ(calls_to(fn(S.SES_KakutoFileLoadCheck)).size(), 1u);
    // The file check gets the weapon number plus 412, here 417.
    EXPECT_EQ(calls_to(fn(S.SES_KakutoFileLoadCheck))[0].a[0], WEAPON + 412u);
    ASSERT_EQ(colours.size(), 1u);  // row 2 of the colour table, R, G and B, node 152
    EXPECT_EQ(colours[0].rgba[0], 11);
    EXPECT_EQ(colours[0].mask, 7u);
    EXPECT_EQ(colours[0].model, 34 + (s32)UNIT);
    EXPECT_EQ(colours[0].node, 152);
    EXPECT_EQ(B3DModel::flags.get(c, model(34 + UNIT)), 1);
    EXPECT_EQ(B3DModel::scene.get(c, model(34 + UNIT)), 0);
    auto joint = main_calls_to(&DllMainCalls::B3D_JointModel);
    ASSERT_EQ(joint.size(), 1u);
    // The weapon model 36 is joined as a child of the unit's model 202.
    EXPECT_EQ(joint[0].a[0], MODEL);
    EXPECT_EQ(joint[0].a[1], 34 + UNIT);
    EXPECT_EQ(joint[0].a[2], 21u);
    EXPECT_EQ(joint[0].a[3], 21u);
    auto node_alpha = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    ASSERT_EQ(node_alpha.size(), 1u);
    // The fade works on node 101 of a custom weapon and node 100 of a file weapon; the last
    // argument is 1 while the fade runs and 0 once it is over.
    EXPECT_EQ(node_alpha[0].a[1], 101u);
    EXPECT_EQ(node_alpha[0].a[2], 1u);
    // Alpha 0 is set in the same call that joins the model, so it is not seen opaque before the
    // fade begins.
    EXPECT_EQ(alphas(), (std::vector<s32>{0}));
    // Flag bits: 0x01 joined, 0x02 fading in, 0x04 fading out, 0x08 custom weapon, 0x10 file
    // weapon. Here 0x01 + 0x02 + 0x08.
    EXPECT_EQ(flags(), 0x0B);
    EXPECT_EQ(shown(), WEAPON);
    EXPECT_EQ(rd8(c, rec(UNIT) + 1), 21);
    EXPECT_EQ(rd8(c, rec(UNIT) + 16), 4);

    // Shown already: nothing more.
    calls.clear();
    // Even a different custom weapon is ignored while one is joined; it has to be erased first.
    show(OTHER, 0, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WeaponDisplayTest, CustomWeaponColourSevenKeepsTheModelsColours) {
    colour_index(WEAPON, 7);
    show(WEAPON, 0, 1);
    // Index 7 is no row of the colour table but the sign to leave the model alone.
    EXPECT_TRUE(colours.empty());
    EXPECT_TRUE(alphas().empty());  // no fade: opaque at once
    EXPECT_EQ(flags(), 0x09);
}

TEST_F(WeaponDisplayTest, RefusedCustomWeaponShowsNothingAndKeepsTheFlags) {
    // The check is asked for 5 + 412, so the entry is made under that key.
    melee[WEAPON + 412] = 0;
    // A fade bit set beforehand shows that a refusal does not touch the flags.
    wr8(c, rec(UNIT), 0x02);
    show(WEAPON, 0, 0);
    EXPECT_EQ(shown(), 0xFFFF);
    // The model number becomes 0xFFFF too, which the erase later takes as nothing to remove.
    EXPECT_EQ(slot(), 0xFFFFu);
    EXPECT_EQ(flags(), 0x02);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_JointModel).empty());
}

TEST_F(WeaponDisplayTest, FileWeaponIsMadeFromItsFilesWhichGoBackToTheCache) {
    show(WEAPON, 1, 1, 0);  // half 0: the second half of the tables
    auto dict = main_calls_to(&DllMainCalls::B3D_SetTextureDictionary);
    ASSERT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict[0].a[0], tex_addr);
    // Dictionary and model numbers are fixed per unit: 265 + 2 = 267 and 104 + 2 = 106.
    EXPECT_EQ(dict[0].a[1], 265 + UNIT);
    auto mdl = main_calls_to(&DllMainCalls::B3D_SetModel);
    ASSERT_EQ(mdl.size(), 1u);
    EXPECT_EQ(mdl[0].a[0], model_addr);
    EXPECT_EQ(mdl[0].a[1], 265 + UNIT);
    EXPECT_EQ(mdl[0].a[2], 104 + UNIT);
    EXPECT_EQ(slot(), 104 + UNIT);
    EXPECT_EQ(rd32(c, rec(UNIT) + 12), 265 + UNIT);
    auto unlock = main_calls_to(&DllMainCalls::FIFO_UnLockMemory);
    auto open = calls_to(addr_of::FIFO_OpenMemory);
    // Two files opened and two unlocked: each file's memory goes back once B3D has been given its
    // contents. The texture comes first.
    ASSERT_EQ(unlock.size(), 2u);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(unlock[0].a[0], key_block[TEX_FILE + FIFO_KEY_BASE]);
    EXPECT_EQ(open[1].a[0], key_block[MODEL_FILE + FIFO_KEY_BASE]);
    // Row 5 + 440 of the node table.
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_JointModel)[0].a[2], 31u);
    EXPECT_EQ(flags(), 0x11);
    EXPECT_EQ(rd8(c, rec(UNIT) + 1), 31);

    // The same file weapon again: nothing.
    calls.clear();
    // A fade is asked for here, but the same weapon in the same mode returns before any fade can
    // start.
    show(WEAPON, 1, 0, 0);
    EXPECT_TRUE(calls.empty());
    // The first half of the tables for half 1.
    show(OTHER, 1, 1, 1);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_SetModel)[0].a[0], model2_addr);
    EXPECT_EQ(rd8(c, rec(UNIT) + 1), 32);
}

TEST_F(WeaponDisplayTest, FadedChangeGoesOutThenInWithTheNewWeapon) {
    colour_index(WEAPON, 7);
    show(WEAPON, 0, 1);
    calls.clear();
    run(S.SEF_WeaponDispChange, {UNIT, OTHER, 0, 1, 0});  // half 0 is not kept for the change
    // The old 0x09 plus the fade-out bit 0x04: the weapon stays joined and shown while it fades.
    EXPECT_EQ(flags(), 0x0D);
    // The new weapon waits in the record until the fade out is over.
    EXPECT_EQ(rd16(c, rec(UNIT) + 6), OTHER);
    auto node_alpha = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    ASSERT_EQ(node_alpha.size(), 1u);
    EXPECT_EQ(node_alpha[0].a[0], 34 + UNIT);
    EXPECT_EQ(node_alpha[0].a[1], 101u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_RemoveChildModel).empty());

    // Alpha falls by 64 a frame: 192, 128, 64. The old weapon is still the one shown.
    frames(3);
    EXPECT_EQ(shown(), WEAPON);
    frames(1);  // the custom model is kept, hidden; the file weapon joins transparent
    auto removed = main_calls_to(&DllMainCalls::B3D_RemoveChildModel);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a[0], 34 + UNIT);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelModel).empty());
    // The file of the table's first half, although the change asked for half 0.
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_SetModel)[0].a[0], model2_addr);
    EXPECT_EQ(shown(), OTHER);
    EXPECT_EQ(flags(), 0x13);
    frames(4);
    // Four steps out, the 0 set when the new model joins, then four steps in. The last step would
    // be 256 and is held at 255.
    EXPECT_EQ(alphas(), (std::vector<s32>{192, 128, 64, 0, 0, 64, 128, 192, 255}));
    EXPECT_EQ(flags(), 0x11);
    node_alpha = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    EXPECT_EQ(node_alpha.back().a[0], 104 + UNIT);
    EXPECT_EQ(node_alpha.back().a[1], 100u);
    EXPECT_EQ(node_alpha.back().a[2], 0u);
    calls.clear();
    // With both fade bits cleared the frame step leaves the unit alone.
    frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WeaponDisplayTest, FadedChangeToNoWeaponErasesAndShowsNothing) {
    show(OTHER, 1, 1);
    // 0xFFFF as the new weapon means none: the fade out runs as usual, but nothing is joined at
    // its end.
    run(S.SEF_WeaponDispChange, {UNIT, 0xFFFF, 1, 1, 0});
    frames(4);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelModel).size(), 1u);  // a file weapon is deleted
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelTextureDictionary)[0].a[0], 265 + UNIT);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(shown(), 0xFFFF);
    calls.clear();
    frames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WeaponDisplayTest, ImmediateChangeChoosesTheErase) {
    // The flags and the weapon in the record, the change asked for, and the mode expected for the
    // erase: 1 deletes a file weapon, 0 hides a custom one.
    struct Case {
        const char* what;
        u8 flags;
        u16 shown, weapon;
        u32 mode, immediate;
        s32 erase;  // -1 none
    } cases[] = {
        {"file to custom", 0x11, WEAPON, OTHER, 0, 1, 1},
        {"custom to file", 0x09, WEAPON, OTHER, 1, 1, 0},
        {"file to another file", 0x11, WEAPON, OTHER, 1, 1, 1},
        {"file to the same file", 0x11, WEAPON, WEAPON, 1, 1, -1},
        {"custom to custom", 0x09, WEAPON, OTHER, 0, 1, -1},
        {"no weapon, fading in", 0x00, 0xFFFF, OTHER, 1, 0, -1},
    };
    // Both functions are replaced, so only the choice between them is tested and the record stays
    // as each case sets it.
    fake(fn(S.SEF_WeaponEraseCustomVREK), {}, "erase");
    fake(fn(S.SEF_WeaponDispCustomVREK), {}, "show");
    for (const Case& k : cases) {
        calls.clear();
        wr8(c, rec(UNIT), k.flags);
        wr16(c, rec(UNIT) + 4, k.shown);
        run(S.SEF_WeaponDispChange, {UNIT, k.weapon, 0, k.mode, k.immediate});
        auto erase = calls_to(fn(S.SEF_WeaponEraseCustomVREK));
        if (k.erase < 0) {
            EXPECT_TRUE(erase.empty()) << k.what;
        } else {
            ASSERT_EQ(erase.size(), 1u) << k.what;
            EXPECT_EQ(erase[0].a[1], (u32)k.erase) << k.what;
        }
        auto show = calls_to(fn(S.SEF_WeaponDispCustomVREK));
        // The show is called in every case, also without an erase, with the five arguments
        // unchanged; here half 0 is passed on, unlike in the faded change.
        ASSERT_EQ(show.size(), 1u) << k.what;
        for (u32 i = 0; i < 5; i++)
            EXPECT_EQ(show[0].a[i], (std::vector<u64>{UNIT, k.weapon, 0, k.mode, k.immediate})[i]) << k.what;
    }
}

TEST_F(WeaponDisplayTest, EraseHidesOrDeletesOnlyAJoinedWeapon) {
    // The custom bit without the joined bit 0x01 must not lead to a removal.
    wr8(c, rec(UNIT), 0x08);  // not joined
    run(S.SEF_WeaponEraseCustomVREK, {UNIT, 1});
    EXPECT_TRUE(calls.empty());

    wr8(c, rec(UNIT), 0);
    colour_index(WEAPON, 7);
    show(WEAPON, 0, 0);
    calls.clear();
    run(S.SEF_WeaponEraseCustomVREK, {UNIT, 0});
    // The custom model is only hidden, since it is not made anew for the next show.
    EXPECT_EQ(B3DModel::flags.get(c, model(34 + UNIT)), 0);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelModel).empty());
    // 0x0B loses the joined and custom bits; only the fade-in bit remains.
    EXPECT_EQ(flags(), 0x02);  // the running fade stays
    EXPECT_EQ(shown(), 0xFFFF);

    // A refused custom weapon left model 0xFFFF: nothing to take off.
    wr8(c, rec(UNIT), 0x09);
    wr32(c, rec(UNIT) + 8, 0xFFFF);
    calls.clear();
    run(S.SEF_WeaponEraseCustomVREK, {UNIT, 1});
    EXPECT_TRUE(calls.empty());
    // No B3D call is made for model 0xFFFF, but the record is still cleared.
    EXPECT_EQ(flags(), 0);
}

TEST_F(WeaponDisplayTest, EnemyWeaponsSwitchByAlpha) {
    run(S.SEF_WeaponChangeEnemyVREK, {7, 0x10000});  // the low halfword: 0
    run(S.SEF_WeaponChangeEnemyVREK, {7, 1});
    run(S.SEF_WeaponEraseEnemyVREK, {7, 0});
    // Two calls for each change, first the weapon to show and then the one to hide, and one for
    // the erase.
    ASSERT_EQ(colours.size(), 5u);
    s32 nodes[] = {101, 100, 100, 101, 101};
    // Mask 8 writes the alpha alone and keeps the colour; mask 15 writes all four channels.
    u32 masks[] = {8, 15, 8, 15, 8};
    u8 alpha[] = {255, 0, 255, 0, 0};
    for (u32 i = 0; i < 5; i++) {
        EXPECT_EQ(colours[i].model, 207) << i;
        EXPECT_EQ(colours[i].node, nodes[i]) << i;
        EXPECT_EQ(colours[i].mask, masks[i]) << i;
        EXPECT_EQ(colours[i].rgba[3], alpha[i]) << i;
    }
    EXPECT_EQ(colours[1].rgba[0], 255);
    EXPECT_EQ(colours[1].rgba[1], 0);
}

TEST_F(WeaponDisplayTest, LocusCallbackIsTheDrawingsAndEndStopsSampling) {
    fake(fn(S.SES_SetModelCallback), [](EeCtx* c) { ret(c, 255); }, "SES_SetModelCallback");
    // The result of SES_SetModelCallback is handed back as it is, also 255.
    EXPECT_EQ(run(S.SEF_SetWeaponLocasDispCB, {UNIT}), 255);
    auto set = calls_to(fn(S.SES_SetModelCallback));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].a[0], UNIT);
    EXPECT_EQ(set[0].a[1], fn(S.SEF_WeaponLocasDraw));

    u32 r = at(S.SefLocasRec) + 128 * UNIT;
    // What an ended trail left: its rings part way round, old ages.
    put(r + 1, {2, 3});
    put_words(r + 24, {0x00010002, 0xFFFF});
    run(S.SEF_WeaponLocasDispStart, {UNIT});
    // Bit 0 keeps the trail drawn and bit 1 takes new samples. The end clears only bit 1, so the
    // existing trail can still run out.
    EXPECT_EQ(rd8(c, r), 3);
    EXPECT_EQ(rd8(c, r + 1), 0);
    EXPECT_EQ(rd8(c, r + 2), 0);
    for (u32 s = 0; s < 3; s++) {
        EXPECT_EQ(rd16(c, r + 3 + 2 * s), 0xFFFF) << s;
        // -1 marks a quad entry as empty; a number left here would be given back at the next
        // start.
        EXPECT_EQ(ld<s32>(c, r + 12 + 4 * s), -1) << s;
        EXPECT_EQ(rd16(c, r + 24 + 2 * s), 0) << s;
    }
    run(S.SEF_WeaponLocasDispEnd, {UNIT});
    EXPECT_EQ(rd8(c, r), 1);
}

TEST_F(WeaponDisplayTest, LocusStartGivesBackTheQuadsStillHeld) {
    u32 r = at(S.SefLocasRec) + 128 * UNIT;
    u32 set = at(S.SefLocasIdSet);
    // A trail still drawn: quads 1630 and 1632 held.
    wr8(c, r, 1);
    put_words(r + 12, {1630, 0xFFFFFFFF, 1632});
    // Bit 0 stands for quad 1630, so 0x15 holds 1630, 1632 and 1634. The last belongs to no entry
    // of this record and must survive, leaving 0x10.
    wr32(c, set, 0x15);
    run(S.SEF_WeaponLocasDispStart, {UNIT});
    auto unlinked = calls_to(addr_of::B3D_UnLink2DDrawPrim);
    ASSERT_EQ(unlinked.size(), 2u);
    EXPECT_EQ(unlinked[0].a[0], 1630u);
    EXPECT_EQ(unlinked[1].a[0], 1632u);
    EXPECT_EQ(rd32(c, set), 0x10u);
    EXPECT_EQ(ld<s32>(c, r + 20), -1);

    // A record not drawing holds nothing, whatever its words say.
    calls.clear();
    // With byte 0 at zero the three quad words are leftovers; giving them back could free quads
    // that another trail holds.
    wr8(c, r + 128, 0);
    put_words(r + 128 + 12, {1640, 1641, 1642});
    run(S.SEF_WeaponLocasDispStart, {UNIT + 1});
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_EQ(rd32(c, set), 0x10u);
}
}  // namespace
