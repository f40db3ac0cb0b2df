// The action sequences' copies: the battle and battle-test images carry the
// same bodies, each over its own layout, so one body run in two images at
// two bases reads and writes its own image's pool, tables and marks and
// never the other's; in the real images, whose action-sequence rows have
// no offsets, a body stops naming its layout.
#include <bit>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
// The battle-test image's copy of the fixture layout: the rows the bodies run
// here read, numbered afresh in a small image of their own (every other row
// unknown), so that the copy fits in the room between the battle image and
// the sub-menu image.
SentoLayout fixture_stest{{"stest", nullptr}, {}, {}, {}, {}, {}, {}, {}};
constexpr u32 STEST_BASE = 0x1200000, STEST_BYTES = 0x40000, STRETCH = 0x1000;

constexpr size_t ROWS = (sizeof(SentoLayout) - sizeof(DllLayout)) / sizeof(Off);
struct Image {
    DllLayout head;
    Off rows[ROWS];
};
size_t row_index(const SentoLayout& L, const Off& row) {
    return (size_t)((const char*)&row - (const char*)&L - sizeof(DllLayout)) / sizeof(Off);
}

class SequenceLayoutTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        if (HasFatalFailure()) return;
        const Off* used[] = {&S.SES_PlayChargeEndSeq,  &S.SES_EnemyTypeCheck, &S.SesHandlerTbl,
                             &S.SesHandlerHead,        &S.SesHandlerFreeHead, &S.SesHandlerFreeNext,
                             &S.SesHandlerCount,       &S.SesStepTbl,         &S.ChargeSeqWork,
                             &S.SesChargeVoiceTbl,     &S.SesChargeUseMarks,  &S.SesEnemyTypeAnswerTbl,
                             &S.SesEnemyTypeYes,       &S.SesEnemyTypeUnflagged, &S.SesEnemyTypeNo};
        Image img = std::bit_cast<Image>(S);
        img.head.module = "stest";
        for (Off& r : img.rows) r.off = OFF_UNKNOWN;
        u32 off = STRETCH;
        for (const Off* r : used) {
            img.rows[row_index(S, *r)].off = off;
            off += STRETCH;
        }
        ASSERT_LE(off, STEST_BYTES);
        fixture_stest = std::bit_cast<SentoLayout>(img);
        std::vector<FuncTabEntry> t = dll_layout_entries(charge_end_funcs<fixture_stest>);
        std::vector<FuncTabEntry> f = dll_layout_entries(seq_frame_funcs<fixture_stest>);
        t.insert(t.end(), f.begin(), f.end());
        FakeModule& m = fake_module("stest", STEST_BYTES, t);
        fixture_stest.base = &m.base;
        load_module(m, STEST_BASE);

        // Both images: charge 35 of type 3 without a sound.
        GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(35), 3);
        for (int image = 0; image < 2; image++) {
            wr16(c, row(image, S.SesChargeVoiceTbl) + 2 * 35, 0xFFFF);
            wr8(c, row(image, S.ChargeSeqWork) + 280, 0xFF);
        }
    }
    bool fake_playback() const override { return false; }  // the battle image's own SES_EnemyTypeCheck

    // A row's address in the battle image (0) or the battle-test copy (1),
    // named by the battle image's row.
    static u32 row(int image, const Off& r) {
        const Off& twin = *(const Off*)((const char*)&fixture_stest + ((const char*)&r - (const char*)&S));
        return image ? STEST_BASE + twin.off : at(r);
    }
    // The battle-test copy's pool holding one record (index 0) of the charge
    // end for unit 0 and charge `charge`.
    void stest_start(u8 charge) {
        u32 rec = row(1, S.SesHandlerTbl);
        for (u32 k = 0; k < SesHandlerRec::SIZE; k++) wr8(c, rec + k, 0);
        SesHandlerRec::id.set(c, rec, charge);
        SesHandlerRec::link.set(c, rec, SesHandlerRec::LAST);
        wr8(c, row(1, S.SesHandlerHead), 0);
        wr8(c, row(1, S.SesHandlerFreeHead), 1);
        wr8(c, row(1, S.SesHandlerCount), 1);
    }
};

TEST_F(SequenceLayoutTest, TheChargeEndOfTwoImagesFinishesInItsOwnPoolAndMarksItsOwnSide) {
    ASSERT_NE(row(1, S.SES_PlayChargeEndSeq), fn(S.SES_PlayChargeEndSeq));
    u8 i = seq_start(S.SES_PlayChargeEndSeq, {.unit = 0, .a = 35});
    stest_start(35);
    wr8(c, row(1, S.SesChargeUseMarks), 2);

    run(S.SES_PlayChargeEndSeq, {i});
    EXPECT_EQ(rd8(c, row(0, S.SesChargeUseMarks)), 1);
    EXPECT_EQ(rd8(c, row(1, S.SesChargeUseMarks)), 2);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(rd8(c, row(1, S.SesHandlerCount)), 1);
    EXPECT_EQ(rd8(c, row(1, S.SesHandlerHead)), 0);

    run_at(row(1, S.SES_PlayChargeEndSeq), {0});
    EXPECT_EQ(rd8(c, row(1, S.SesChargeUseMarks)), 3);
    EXPECT_EQ(rd8(c, row(1, S.SesHandlerCount)), 0);
    EXPECT_EQ(rd8(c, row(1, S.SesHandlerHead)), 255);
    EXPECT_EQ(rd8(c, row(1, S.SesHandlerFreeHead)), 0);
    EXPECT_EQ(rd8(c, row(0, S.SesChargeUseMarks)), 1);
    EXPECT_EQ(seq_head(), 255);
}

TEST_F(SequenceLayoutTest, TheEnemyTypeCheckOfEachImageReadsItsOwnAnswerTable) {
    enemy(0, 40, 1000, 90);
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(90), 0, 300);
    wr32(c, row(0, S.SesEnemyTypeAnswerTbl) + 4 * 7, row(0, S.SesEnemyTypeYes));
    wr32(c, row(1, S.SesEnemyTypeAnswerTbl) + 4 * 7, row(1, S.SesEnemyTypeUnflagged));
    EXPECT_EQ(run(S.SES_EnemyTypeCheck, {6, 1}), 1);
    EXPECT_EQ(run_at(row(1, S.SES_EnemyTypeCheck), {6, 1}), 0);
    EXPECT_EQ(run_at(row(1, S.SES_EnemyTypeCheck), {6, 0}), 1);
    // The other image's label is no answer of this one's.
    wr32(c, row(1, S.SesEnemyTypeAnswerTbl) + 4 * 7, row(0, S.SesEnemyTypeYes));
    EXPECT_EQ(run_at(row(1, S.SES_EnemyTypeCheck), {6, 0}), 0);
}

using SequenceLayoutDeathTest = SequenceLayoutTest;
TEST_F(SequenceLayoutDeathTest, ARowWithoutAnOffsetStopsNamingItsLayout) {
    EXPECT_DEATH(SES_PlayChargeEndSeq_body(c, stest_units), "the stest layout lacks the offset of SES_PlayChargeEndSeq");
    EXPECT_DEATH(SES_PlayActionEndSeq_body(c, sento_units), "the sento layout lacks the offset of SES_PlayActionEndSeq");
}
}  // namespace
