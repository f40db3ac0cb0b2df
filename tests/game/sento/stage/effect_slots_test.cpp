// The effect slots: registration, the effect step with its start delays
// and its count, deletion with the elements' B3D objects, and the id sets.
#include <iterator>
#include <map>
#include <tuple>

#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Drives the effect functions on emulated memory and compares what they leave there with the calls
// they make. The setup writes two kind rows, replaces each effect's program and the two steps that
// follow it with recording fakes, and runs SEF_Init before a test body starts. Tests then register
// effects, step them with SEF_Main and read back the slot blocks, the separate kind array and the
// byte count, which have to agree. What a program answers comes from a map keyed by slot number,
// so a test ends an effect by setting its entry to 1 before the next step.
class EffectSlotsTest : public StageFixture {
protected:
    static constexpr u16 KIND = 7, FUNNEL_KIND = 8;
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        // Kind 7: class 2, file 0x8123, three elements; kind 8: class 9.
        put(at(S.SefKindInfo) + 4 * KIND, {2, 0, 0x23, 0x81});
        // A row is the class in its first byte and the file as a little-endian halfword at +2, so
        // 0x23, 0x81 reads back as 0x8123.
        put(at(S.SefKindInfo) + 4 * FUNNEL_KIND, {9, 0, 0x10, 0x00});
        // The first byte of a 20-byte descriptor is the number of elements a deletion walks;
        // handles from 3 up are left alone.
        wr8(c, at(S.SefKindDesc) + 20 * KIND, 3);
        wr8(c, at(S.SefKindDesc) + 20 * FUNNEL_KIND, 3);
        // The slot number arrives as the first argument. A slot without an entry gets 0, which
        // keeps its effect running.
        fake(fn(S.sef_effectMain), [this](EeCtx* c) {
            auto it = ends.find(arg<u8>(c, 0));
            ret(c, it == ends.end() ? 0 : it->second);
        }, "sef_effectMain");
        for (const Off* f : {&S.SEF_WeaponFadeMain, &S.SEF_DamageNumMain, &S.SES_ClearModelCallback,
                             &S.SES_ClearFunnelCallback})
            fake(fn(*f), {}, f->name);
        run(S.SEF_Init);
        // Drops whatever the initialisation called, so call counts in the tests start from zero.
        calls.clear();
    }
    std::map<u32, s32> ends;  // the program's answer per slot (0 unless set)

    u32 slot(u32 n) const { return at(S.SefEffectSlot) + SefEffectSlot::SIZE * n; }
    // The kind array is apart from the slot blocks; 0xFFFF there is what marks a slot as free.
    u16 kind_of(u32 n) const { return rd16(c, at(S.SefSlotKind) + 2 * n); }
    u8 count() const { return rd8(c, at(S.SefEffectCount)); }
    // Arguments in order: kind, unit 2, target 7, the two parameters, the start delay and a repeat
    // count of 1.
    s32 rgst(u16 kind = KIND, u32 delay = 0) { return run(S.SEF_FuncRgst, {kind, 2, 7, 0, 0, delay, 1}); }
    u32 element(u32 h) const { return at(S.SefElement) + SefElement::SIZE * h; }
    // Element h of the pool in handle j of a slot.
    void put_element(u32 s, u32 j, u32 h, u8 type, s32 b3d, s32 tex, s32 anim, s32 callback = -1) {
        // Writes the record straight into the pool, as no real program runs to create it. Type 1
        // is a model and type 3 a particle system; -1 stands for no object.
        u32 e = element(h);
        SefElement::type.set(c, e, type);
        SefElement::slot.set(c, e, b3d);
        SefElement::texDict.set(c, e, tex);
        SefElement::anim.set(c, e, anim);
        // Without a callback the flags and the callback number keep what the record had, so a
        // reused record can carry old ones over.
        if (callback >= 0) {
            SefElement::flags.set(c, e, 0x08);
            SefElement::callback.set(c, e, (u8)callback);
            u32 cb = at(S.SefCallbackRec) + SefCallbackRec::SIZE * (u32)callback;
            SefCallbackRec::kind.set(c, cb, type);
            SefCallbackRec::index.set(c, cb, 13);
        }
        // The slot holds the pool index, not an address, which is why two slots can name the same
        // record.
        SefEffectSlot::element.set(c, slot(s), j, (u16)h);
    }
    // Counts since the last calls.clear(), not per step.
    size_t programs_run() const { return calls_to(fn(S.sef_effectMain)).size(); }
};

TEST_F(EffectSlotsTest, InitZeroesTheWorkAreasExactlyAndFreesEveryRecord) {
    const std::pair<const Off*, u32> areas[] = {
        {&S.SefWorkArea5400, 5400}, {&S.SefWorkArea4200A, 4200}, {&S.SefNodeScaleRec, 2400},
        {&S.SefUVScrollRec, 1600},  {&S.SefWorkArea4200B, 4200}, {&S.SefWorkArea4000, 4000},
        {&S.SefWorkArea3000, 3000}, {&S.SefAlphaFadeRec, 1400},  {&S.SefWorkArea4200C, 4200}};
    // The bound is inclusive on purpose: one byte past the area is filled too, so clearing too
    // much shows up as a lost 0xAB.
    for (const auto& a : areas)
        for (u32 k = 0; k <= a.second; k++) wr8(c, at(*a.first) + k, 0xAB);
    // All bits set means every id in the sets is taken and no record is free, so the searches
    // below can only succeed if SEF_Init cleared them.
    for (const Off* t : {&S.SefWeaponRec, &S.SefDamageGlyph, &S.SefElement, &S.SefCallbackRec, &S.SefModelIdSet,
                         &S.SefAnimIdSet, &S.SefTexDictIdSet, &S.SefPtclIdSet, &S.SefDamageIdSet})
        for (u32 k = 0; k < 0x2000; k += 4) wr32(c, at(*t) + k, 0xFFFFFFFF);
    // Leaves one used slot and a count of 1 for the second initialisation to undo.
    rgst();
    run(S.SEF_Init);
    EXPECT_EQ(count(), 0);
    for (u32 n = 0; n < 100; n++) EXPECT_EQ(kind_of(n), 0xFFFF) << n;
    for (const auto& a : areas) {
        u32 base = at(*a.first);
        EXPECT_EQ(rd8(c, base), 0) << a.first->name;
        // The last byte inside the area, which catches a clear that stops short.
        EXPECT_EQ(rd8(c, base + a.second - 1), 0) << a.first->name;
        EXPECT_EQ(rd8(c, base + a.second), 0xAB) << a.first->name;  // not a byte more
    }
    for (u32 u = 0; u < 11; u++) {
        u32 w = at(S.SefWeaponRec) + 20 * u;
        EXPECT_EQ(SefWeaponRec::flags.get(c, w), 0) << u;
        EXPECT_EQ(SefWeaponRec::weapon.get(c, w), 0xFFFF) << u;
    }
    EXPECT_EQ(rd8(c, at(S.SefDamageGlyph) + 48 * 43), 0);
    EXPECT_EQ(rd8(c, at(S.SefDamageGlyph) + 48 * 43 + 1), 0xFF);  // only byte +0 of a glyph
    EXPECT_EQ(rd8(c, element(99)), 0);
    EXPECT_EQ(rd8(c, at(S.SefCallbackRec) + 20 * 29), 0);
    // With an empty set the search gives the set's first id: 115 for models, 0 for particles, 1586
    // for the damage primitives.
    EXPECT_EQ(run(S.SEF_ModelSlotSearch), 115);
    EXPECT_EQ(run(S.SEF_PtclSlotSearch), 0);
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), 1586);
    // The fourth word of the set, since the search above would already pass with only the first
    // word cleared.
    EXPECT_EQ(rd32(c, at(S.SefDamageIdSet) + 12), 0u);
}

TEST_F(EffectSlotsTest, RegistrationFillsTheFirstFreeSlot) {
    // The arguments carry extra high bits that must be cut to the field widths: 0x10007 becomes
    // kind 7, 0x103 unit 3, 0x208 target 8 and 0x10003 a delay of 3. The answer is the slot
    // number.
    EXPECT_EQ(run(S.SEF_FuncRgst, {0x10000 + KIND, 0x103, 0x208, 0x10011, 0x10022, 0x10003, 0xFFFF}), 0);
    u32 s = slot(0);
    EXPECT_EQ(kind_of(0), KIND);
    EXPECT_EQ(SefEffectSlot::kind.get(c, s), KIND);
    // Class and file are not arguments; they are copied from the kind's row.
    EXPECT_EQ(SefEffectSlot::cls.get(c, s), 2);
    EXPECT_EQ(SefEffectSlot::file.get(c, s), 0x8123);
    EXPECT_EQ(SefEffectSlot::unit.get(c, s), 3);
    EXPECT_EQ(SefEffectSlot::target.get(c, s), 8);
    EXPECT_EQ(SefEffectSlot::param0.get(c, s), 0x11);
    EXPECT_EQ(SefEffectSlot::param1.get(c, s), 0x22);
    EXPECT_EQ(SefEffectSlot::delay.get(c, s), 3);
    EXPECT_EQ(SefEffectSlot::repeat.get(c, s), 0xFFFF);
    // The first form takes no scale or colour, so it has to store the defaults: scale 1 and a zero
    // colour word at +40.
    EXPECT_EQ(SefEffectSlot::scale.get(c, s, 2), 1.0f);
    EXPECT_EQ(rd32(c, s + 40), 0u);
    EXPECT_EQ(SefEffectSlot::element.get(c, s, 29), 0xFFFF);
    EXPECT_EQ(count(), 1);

    // The second form: its scale and colour, and the repeat count from the stack.
    u32 scale = scratch(12), colour = scratch(4);
    put_words(scale, {float_bits(2.0f), float_bits(0.5f), float_bits(3.0f)});
    put(colour, {10, 20, 30, 40});
    // The ninth argument is cut to a halfword as well: 0x10002 is stored as 2.
    EXPECT_EQ(call<s32>(c, 0, fn(S.SEF_FuncRgst2), (u32)FUNNEL_KIND, 4u, 9u, 5u, scale, colour, 6u, 0u, 0x10002u), 1);
    s = slot(1);
    EXPECT_EQ(SefEffectSlot::cls.get(c, s), 9);
    EXPECT_EQ(SefEffectSlot::param1.get(c, s), 6);
    EXPECT_EQ(SefEffectSlot::repeat.get(c, s), 2);
    EXPECT_EQ(SefEffectSlot::scale.get(c, s, 0), 2.0f);
    EXPECT_EQ(SefEffectSlot::scale.get(c, s, 1), 0.5f);
    // The bytes 10, 20, 30, 40 are 0A, 14, 1E, 28 in hex, read as a little-endian word.
    EXPECT_EQ(rd32(c, s + 40), 0x281E140Au);
    EXPECT_EQ(count(), 2);
}

TEST_F(EffectSlotsTest, AFullTableAnswers255AndKeepsEverything) {
    for (u32 n = 0; n < 100; n++) ASSERT_EQ(rgst(), (s32)n);
    // A mark in the last slot: a refused registration that wrote there anyway would replace it
    // with 0.
    SefEffectSlot::param0.set(c, slot(99), 0x1234);
    // 255 is the answer for no free slot. The other kind is used so that an overwritten slot 99
    // would also show in its kind.
    EXPECT_EQ(rgst(FUNNEL_KIND), 255);
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(kind_of(99), KIND);
    EXPECT_EQ(SefEffectSlot::param0.get(c, slot(99)), 0x1234);
    // A slot that ends is taken again first.
    ends[40] = 1;
    run(S.SEF_Main);
    EXPECT_EQ(count(), 99);
    EXPECT_EQ(rgst(FUNNEL_KIND), 40);
}

// A step that finds a delay above 0 only lowers it: 2 becomes 1, then 0, and the program first
// runs on the step that already finds 0.
TEST_F(EffectSlotsTest, ADelayOfTwoRunsTheProgramFromTheThirdStep) {
    rgst(KIND, 2);
    run(S.SEF_Main);
    EXPECT_EQ(SefEffectSlot::delay.get(c, slot(0)), 1);
    run(S.SEF_Main);
    EXPECT_EQ(SefEffectSlot::delay.get(c, slot(0)), 0);
    EXPECT_EQ(programs_run(), 0u);
    run(S.SEF_Main);
    ASSERT_EQ(programs_run(), 1u);
    EXPECT_EQ(calls_to(fn(S.sef_effectMain))[0].a[0], 0u);
}

TEST_F(EffectSlotsTest, AnEndedEffectFreesItsSlotAndTheOtherStepsRunEveryFrame) {
    rgst();
    rgst();
    ends[0] = 1;
    ends[1] = 2;  // only 1 ends an effect
    run(S.SEF_Main);
    EXPECT_EQ(kind_of(0), 0xFFFF);
    EXPECT_EQ(kind_of(1), KIND);
    EXPECT_EQ(count(), 1);
    ends[1] = 1;
    run(S.SEF_Main);
    EXPECT_EQ(count(), 0);
    run(S.SEF_Main);  // nothing registered: no program runs
    // Two programs in the first step, one in the second and none in the third.
    EXPECT_EQ(programs_run(), 3u);
    // These two run once per SEF_Main whatever the count is, also in the step with no effects.
    EXPECT_EQ(calls_to(fn(S.SEF_WeaponFadeMain)).size(), 3u);
    EXPECT_EQ(calls_to(fn(S.SEF_DamageNumMain)).size(), 3u);
    // The fade before the numbers.
    EXPECT_EQ(calls.back().addr, fn(S.SEF_DamageNumMain));

    // The scan stops as soon as the count reaches 0, even with slots left.
    rgst();
    rgst();
    // The count is forced to 1 with two slots taken. Slot 0 ends and brings it to 0, so slot 1 is
    // not reached; its answer is still 1 from above, so it would have been freed had it run.
    wr8(c, at(S.SefEffectCount), 1);
    ends[0] = 1;
    run(S.SEF_Main);
    EXPECT_EQ(programs_run(), 4u);
    EXPECT_EQ(kind_of(1), KIND);
}

TEST_F(EffectSlotsTest, DeleteReleasesEveryElementOfTheKind) {
    rgst(KIND);
    put_element(0, 0, 5, 1, 120, 280, 75, 2);
    put_element(0, 1, 6, 3, 9, -1, 77);  // a particle element has no animation
    // Type 2 with zeros for ids: 0 would be a valid particle id, so the type must decide that
    // nothing is deleted.
    put_element(0, 2, 7, 2, 0, 0, 0);
    put_element(0, 3, 8, 1, 140, -1, -1);  // past the kind's three elements
    // Each row is the id set, the id its bit 0 stands for, and the id the element holds.
    const std::tuple<const Off*, s32, s32> held[] = {
        {&S.SefModelIdSet, 115, 120}, {&S.SefTexDictIdSet, 276, 280}, {&S.SefAnimIdSet, 73, 75}, {&S.SefPtclIdSet, 0, 9}};
    // All ids taken, so a bit cleared for the wrong id cannot go unnoticed. Model 120 is bit 120 -
    // 115 = 5, leaving 0xFFFFFFDF.
    for (const auto& h : held) wr32(c, at(*std::get<0>(h)), 0xFFFFFFFF);
    // Only the low byte of the slot number counts, so 0x100 deletes slot 0.
    run(S.SEF_FuncDelete, {0x100});
    // Gives the first argument of the only call, or -999 if there were none or several, so a
    // double deletion fails like a missing one.
    auto one = [&](Callee DllMainCalls::*f) {
        auto v = main_calls_to(f);
        return v.size() == 1 ? (s32)v[0].a[0] : -999;
    };
    EXPECT_EQ(one(&DllMainCalls::B3D_DelModel), 120);
    EXPECT_EQ(one(&DllMainCalls::B3D_DelTextureDictionary), 280);
    EXPECT_EQ(one(&DllMainCalls::B3D_DelAnimation), 75);
    EXPECT_EQ(one(&DllMainCalls::B3D_DelParticle), 9);
    for (const auto& h : held)  // each id freed, no other
        EXPECT_EQ(rd32(c, at(*std::get<0>(h))), 0xFFFFFFFF & ~(1u << (std::get<2>(h) - std::get<1>(h))))
            << std::get<0>(h)->name;
    auto clear = calls_to(fn(S.SES_ClearModelCallback));
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(clear[0].a[0], 2u);  // the acting unit
    EXPECT_EQ(clear[0].a[1], 13u);
    // Clearing the callback is not enough; its record must also become free for the next user.
    EXPECT_EQ(rd8(c, at(S.SefCallbackRec) + 20 * 2), 0);
    EXPECT_EQ(rd8(c, element(5)), 0);
    EXPECT_EQ(rd8(c, element(6)), 0);
    // The element without B3D objects is freed too (no B3D call): kept, each
    // deleted effect would hold one of the pool's records for good.
    EXPECT_EQ(rd8(c, element(7)), 0);
    EXPECT_EQ(SefEffectSlot::element.get(c, slot(0), 0), 0xFFFF);
    EXPECT_EQ(SefEffectSlot::element.get(c, slot(0), 2), 0xFFFF);
    EXPECT_EQ(kind_of(0), 0xFFFF);
    EXPECT_TRUE(calls_to(fn(S.SES_ClearFunnelCallback)).empty());
    // The fourth handle is beyond the descriptor's three elements, so both its record and the
    // handle stay.
    EXPECT_EQ(rd8(c, element(8)), 1);
    EXPECT_EQ(SefEffectSlot::element.get(c, slot(0), 3), 8);
    // Element by element: the model, its texture dictionary, its animation
    // and its callback before the particle system.
    const u32 order[] = {main_call(&DllMainCalls::B3D_DelModel), main_call(&DllMainCalls::B3D_DelTextureDictionary),
                         main_call(&DllMainCalls::B3D_DelAnimation), fn(S.SES_ClearModelCallback),
                         main_call(&DllMainCalls::B3D_DelParticle)};
    // The exact total shows that neither the type 2 element nor the fourth handle caused a call.
    ASSERT_EQ(calls.size(), std::size(order));
    for (size_t k = 0; k < calls.size(); k++) EXPECT_EQ(calls[k].addr, order[k]) << k;
}

TEST_F(EffectSlotsTest, AFunnelEffectsParticleClearsItsFunnelCallback) {
    rgst(FUNNEL_KIND);
    // In a class 9 effect a particle's callback belongs to the funnel, so the clear takes just the
    // index 13 and no unit. Handle 0 stays 0xFFFF and must be skipped.
    put_element(0, 1, 4, 3, 9, 300, -1, 0);
    put_element(0, 2, 5, 1, 130, -1, -1, 1);  // a model keeps the unit's callback
    run(S.SEF_FuncDelete, {0});
    ASSERT_EQ(calls_to(fn(S.SES_ClearFunnelCallback)).size(), 1u);
    EXPECT_EQ(calls_to(fn(S.SES_ClearFunnelCallback))[0].a[0], 13u);
    EXPECT_EQ(calls_to(fn(S.SES_ClearModelCallback)).size(), 1u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelAnimation).empty());
    // Only the particle has a dictionary (300); the model's -1 must not reach the delete call.
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelTextureDictionary).size(), 1u);
}

TEST_F(EffectSlotsTest, DeleteKeepsTheCountSoTheStepNeverStopsForRunningEffects) {
    // Each deletion takes its slot out of the count: 256 registrations and
    // deletions later one running effect is still stepped.
    for (u32 n = 0; n < 256; n++) {
        // Slot 0 comes back each time because the deletion freed it. The count is one byte, so a
        // wrong balance would wrap around within 256 rounds.
        ASSERT_EQ(rgst(), 0);
        run(S.SEF_FuncDelete, {0});
        ASSERT_EQ(count(), 0) << n;
    }
    rgst();
    rgst();
    run(S.SEF_FuncDelete, {0});
    EXPECT_EQ(count(), 1);
    // Slot 0 is free and slot 1 is running: the scan must pass over the gap to reach it.
    run(S.SEF_Main);
    EXPECT_EQ(programs_run(), 1u);
}

TEST_F(EffectSlotsTest, DeleteIgnoresFreeSlotsAndNumbersPastTheTableAndStopsOnNoSlot) {
    // An ended effect's handle still names record 5, which another effect
    // has taken since.
    rgst();
    rgst();
    put_element(0, 0, 5, 1, 120, -1, -1);
    ends[0] = 1;
    // Ending through the step frees the slot but leaves its handles, so slot 0 goes on naming
    // record 5.
    run(S.SEF_Main);
    ASSERT_EQ(kind_of(0), 0xFFFF);
    put_element(1, 0, 5, 1, 121, -1, -1);
    calls.clear();
    // Without the check for a free slot this would delete model 121, which now belongs to slot 1.
    run(S.SEF_FuncDelete, {0});
    run(S.SEF_FuncDelete, {150});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rd16(c, at(S.SefSlotKind) + 2 * 150), 0);  // nothing written past the table
    EXPECT_EQ(rd8(c, element(5)), 1);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(kind_of(1), KIND);
    // 255 is what a failed registration answers; passing it on stops the game instead of being
    // ignored like 150.
    EXPECT_THROW(run(S.SEF_FuncDelete, {255}), GameStop);
}

TEST_F(EffectSlotsTest, EachIdSetHandsOutItsLowestFreeId) {
    // The three functions of one set and the id of its bit 0; the four sets share the same checks.
    struct Set {
        const Off *use, *free, *search;
        s32 base;
    };
    for (const Set& t : {Set{&S.SEF_ModelSlotUse, &S.SEF_ModelSlotFree, &S.SEF_ModelSlotSearch, 115},
                         Set{&S.SEF_AnimSlotUse, &S.SEF_AnimSlotFree, &S.SEF_AnimSlotSearch, 73},
                         Set{&S.SEF_TexDictSlotUse, &S.SEF_TexDictSlotFree, &S.SEF_TexDictSlotSearch, 276},
                         Set{&S.SEF_PtclSlotUse, &S.SEF_PtclSlotFree, &S.SEF_PtclSlotSearch, 0}}) {
        // Fills exactly the first 32-bit word, so the search has to carry on into the second.
        for (s32 k = 0; k < 32; k++) run(*t.use, {(u32)(t.base + k)});
        EXPECT_EQ(run(*t.search), t.base + 32) << t.search->name;  // 115-146 used give 147
        EXPECT_EQ(run(*t.search), t.base + 32) << "search marks nothing";
        // Takes the rest of the 128 ids; with none left the search answers -1.
        for (s32 k = 32; k < 128; k++) run(*t.use, {(u32)(t.base + k)});
        EXPECT_EQ(run(*t.search), -1) << t.search->name;
        run(*t.free, {(u32)(t.base + 127)});
        EXPECT_EQ(run(*t.search), t.base + 127) << t.search->name;
        // 127 is still free from the step before, so getting 33 shows that the lowest id wins, not
        // the last one freed.
        run(*t.free, {(u32)(t.base + 33)});
        EXPECT_EQ(run(*t.search), t.base + 33) << t.search->name;
    }
    // The sets are apart.
    run(S.SEF_Init);
    run(S.SEF_ModelSlotUse, {115});
    EXPECT_EQ(run(S.SEF_AnimSlotSearch), 73);
    EXPECT_EQ(run(S.SEF_ModelSlotSearch), 116);
}

TEST_F(EffectSlotsTest, StatusAndWorkOfASlotComeFromItsBlock) {
    // A free slot has no work block to read, and its status is the fixed answer 3.
    EXPECT_EQ(run(S.SEF_GetStat, {4}), 3);
    try {
        run(S.SEF_GetWorkPtr, {4});
        ADD_FAILURE() << "the work of a free slot";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, at(S.SefWorkPtrFreeMessage));
        ASSERT_FALSE(s.values.empty());
        EXPECT_EQ(s.values[0], 4u);
    }
    rgst();
    u32 work = scratch(16);
    wr8(c, work, 0xC5);
    block(1, work);
    // The status is the block's first byte: 0xC5 must come back as 197, not sign-extended to -59.
    // The 0x100 is cut to slot 0.
    EXPECT_EQ(run(S.SEF_GetStat, {0x100}), 0xC5);  // unsigned
    EXPECT_EQ((u32)run(S.SEF_GetWorkPtr, {0}), work);
}
}  // namespace
