// The message windows' lookups: windows by number in each image, texts in
// the data blocks, and the letters left on a page.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;
using namespace msf_code;

class MsfLookupTest : public MsfFixture {
protected:
    u32 context(u32 base, s32 n) { return call<u32>(c, 0, base + OFFS.get_context.off, n); }
    // A block of messages with offsets of the given width.
    u32 block(u32 at, u16 width, std::initializer_list<std::pair<u16, u32>> msgs) {
        put(at, {'M', 'D', '2', 0});
        wr16(c, at + 4, (u16)msgs.size());
        wr16(c, at + 6, width);
        u32 i = 0, nums = at + 8 + (u32)msgs.size() * width;
        for (auto [no, off] : msgs) {
            u32 e = at + 8 + i * width;
            if (width == 1) wr8(c, e, (u8)off);
            else if (width == 2) wr16(c, e, (u16)off);
            else if (width == 4) wr32(c, e, off);
            wr16(c, nums + 2 * i, no);
            i++;
        }
        return at;
    }
    u32 find(u32 w) { return call<u32>(c, 0, fn(OFFS.find_text.off), w); }
};

TEST_F(MsfLookupTest, ContextByNumberInEachImage) {
    EXPECT_EQ(context(BASE, 0), wnd(0));
    EXPECT_EQ(context(BASE, 1), 0u);   // free
    EXPECT_EQ(context(BASE, -1), 0u);  // compared unsigned
    EXPECT_EQ(context(BASE, 2), 0u);
    // The second image keeps windows of its own.
    EXPECT_EQ(context(BASE2, 0), 0u);
    W::no.set(c, BASE2 + OFFS.windows.off, 0);
    EXPECT_EQ(context(BASE2, 0), BASE2 + OFFS.windows.off);
    W::no.set(c, wnd(0), -1);
    EXPECT_EQ(context(BASE, 0), 0u);
    EXPECT_EQ(context(BASE2, 0), BASE2 + OFFS.windows.off);
}

TEST_F(MsfLookupTest, FindTextSearchesTheBlocksInSlotOrder) {
    u32 w = wnd();
    u32 a = block(0x1C30000, 2, {{3, 0x100}, {7, 0x120}});
    u32 b = block(0x1C31000, 4, {{7, 0x40}, {9, 0x44}});
    u32 bad = 0x1C32000;
    put(bad, {'M', 'D', '3', 0});
    W::text.set(c, w, 0);
    W::text.set(c, w + 4, bad);
    W::text.set(c, w + 8, a);
    W::text.set(c, w + 12, b);
    W::textNum.set(c, w, 4);
    struct Case {
        s32 msg;
        u32 text;
    };
    const Case cases[] = {
        {7, a + 0x120},         // the lower slot wins
        {9, b + 0x44}, {3, a + 0x100},
        {0x10003, a + 0x100},   // low 16 bits
        {4, 0},
    };
    for (const Case& k : cases) {
        W::msgNo.set(c, w, k.msg);
        EXPECT_EQ(find(w), k.text) << k.msg;
    }
    // Slots beyond textNum are not searched.
    W::textNum.set(c, w, 3);
    W::msgNo.set(c, w, 9);
    EXPECT_EQ(find(w), 0u);
    // Byte offsets, and a width other than 1, 2, 4 gives the block itself.
    W::text.set(c, w, block(0x1C33000, 1, {{5, 0x20}}));
    W::msgNo.set(c, w, 5);
    EXPECT_EQ(find(w), 0x1C33020u);
    W::text.set(c, w, block(0x1C34000, 3, {{5, 0x20}}));
    EXPECT_EQ(find(w), 0x1C34000u);
}

TEST_F(MsfLookupTest, LetterNumCountsThePageWithoutTheName) {
    u32 w = wnd();
    put_bytes({NAME, 'N', 'm', NAME_END, 'a', OPEN, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x',
               0x82, 0xA0, WAIT, 'q', 'q', 0x0A, CLOSE, 'y', 'y', 'y', 'y', 'y', 'b', PAGE, 'z', 0xFF});
    W::pageText.set(c, w, TEXT);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 0), 3);  // a, the double-byte letter, b
    W::letterNum.set(c, w, 2);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 0), 1);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 1), -1);  // no window 1
}

TEST_F(MsfLookupTest, LetterNumCountsInsertedLetters) {
    u32 w = wnd();
    put_bytes({'a', INSERT, 1, 0, 'b', INSERT, 2, 0, 0xFF});
    W::pageText.set(c, w, TEXT);
    // Without the callback an insertion counts nothing.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 0), 2);
    W::cbInsert.set(c, w, 0x250000);
    put_text(0x1C20300, "wxyz");
    fake(0x250000, [](EeCtx* c) {
        if (arg(c, 3) == 0) {  // the first: the number -5
            wr32(c, 0x1C20200, (u32)-5);
            wr32(c, arg(c, 4), 0x1C20200);
            return ret(c, 1);
        }
        wr32(c, arg(c, 4), 0x1C20300);  // the second: a string
        ret(c, 0);
    });
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 0), 2 + 2 + 4);
    EXPECT_EQ(text(BASE + OFFS.num_buffer.off), "-5");
    auto cb = calls_to(0x250000);
    ASSERT_EQ(cb.size(), 2u);
    EXPECT_EQ(cb[1].a[2], 2u);
    EXPECT_EQ(cb[1].a[3], 1u);
}

TEST_F(MsfLookupTest, AnUnknownTableWordIsAJump) {
    u32 w = wnd();
    // The table word of LIP pointing outside the function's labels.
    wr32(c, BASE + OFFS.gl_table.off + 4 * (LIP - 0xEA), 0x260000);
    fake(0x260000, [](EeCtx* c) { ret(c, 77u); });
    put_bytes({'a', LIP, 1, 0xFF});
    W::pageText.set(c, w, TEXT);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_letter_num.off), 0), 77);
}
