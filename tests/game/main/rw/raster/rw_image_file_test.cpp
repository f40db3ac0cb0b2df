// Image files over a synthetic format and a fake file-exists: extension
// rules, the path search, the find-type order, masks, gamma and the
// single-colour conversions.
#include <set>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;

// Drives the image file calls with no real files. The faked existence check answers from a set of
// names and logs each question, so a test can check the exact search order. The faked reader logs
// the name and returns a new 2 by 1 image of 32 bits, or 0 for a name in the bad set. SetUp opens
// the image module before any format can be registered.
class RwImageFileTest : public RwEngineFixture {
protected:
    static constexpr u32 EXISTS = 0x000F2800, READ = 0x000F2810, WRITE = 0x000F2820, READ2 = 0x000F2830;
    static constexpr u32 T = SCRATCH + 0x100;  // texts
    std::set<std::string> files;      // the files that exist
    std::set<std::string> bad;        // files whose read fails
    std::vector<std::string> tried;   // every name asked about
    std::vector<std::string> read_names;

    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
        ASSERT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), RW_ENGINE);
        // Gives each of the 29 device functions its own address, 16 bytes apart, so that a test
        // can fake one by its number, as the colour test does with 2 and 3.
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        rwFileSlot.set(c, RW_FILE_EXISTS, EXISTS);
        fake(EXISTS, [this](EeCtx* c) {
            std::string n = text(arg(c, 0));
            tried.push_back(n);
            ret(c, files.count(n) ? 1 : 0);
        });
        fake(READ, [this](EeCtx* c) {
            std::string n = text(arg(c, 0));
            read_names.push_back(n);
            if (bad.count(n)) return ret(c, 0u);
            u32 img = call<u32>(c, 0, RwImageCreate, 2, 1, 32);
            call(c, 0, RwImageAllocatePixels, img);
            ret(c, img);
        });
        fake(WRITE, [](EeCtx* c) { ret(c, arg(c, 0)); });
    }
    // Each slot is 0x100 bytes and is overwritten by the next text put there, so two texts needed
    // in one call must use different slots. Slot 6 is used for the path and slot 7 for extensions.
    u32 s(const std::string& t, u32 slot = 0) {
        put_text(T + 0x100 * slot, t);
        return T + 0x100 * slot;
    }
    void reg(const std::string& ext, u32 rd, u32 wr) {
        ASSERT_EQ(call<u32>(c, 0, RwImageRegisterImageFormat, s(ext, 7), rd, wr), 1u);
    }
    void path(const std::string& p) { ASSERT_NE(call<u32>(c, 0, RwImageSetPath, s(p, 6)), 0u); }
    u32 read(const std::string& n) {
        // Clears the log first, so afterwards it holds the names asked about by this read alone.
        tried.clear();
        return call<u32>(c, 0, RwImageRead, s(n));
    }
};

TEST_F(RwImageFileTest, RegistrationMergesAndTruncates) {
    reg("BMP", READ, 0);
    // The same extension in another case updates the existing entry, and a 0 function does not
    // wipe the one already stored: the entry ends up with both the reader and the writer.
    reg("bmp", 0, WRITE);
    u32 g = RW_ENGINE + OFF_IMAGE, rec = RwImageGlobals::formatList.get(c, g);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(RwImageFormatEntry::next.get(c, rec), 0u);
    EXPECT_EQ(text(rec), ".bmp");
    EXPECT_EQ(text(rec + 20), ".BMP");
    EXPECT_EQ(RwImageFormatEntry::readFn.get(c, rec), READ);
    EXPECT_EQ(RwImageFormatEntry::writeFn.get(c, rec), WRITE);
    // Each form has 20 bytes: the dot, 18 letters and the terminator. Of these 25 letters those up
    // to r remain. The new entry is found at the head of the list.
    reg("abcdefghijklmnopqrstuvwxy", READ, 0);
    rec = RwImageGlobals::formatList.get(c, g);
    EXPECT_EQ(text(rec), ".abcdefghijklmnopqr");
    EXPECT_EQ(text(rec + 20), ".ABCDEFGHIJKLMNOPQR");
}

TEST_F(RwImageFileTest, ExtensionsAndThePath) {
    reg("png", READ, WRITE);
    files = {"pic.png", "PIC.PNG", "pic.Png", "dir.old/pic", "b/x.png", "a/y.png", "b/y.png", "x.png"};
    EXPECT_NE(read("pic.png"), 0u);
    EXPECT_NE(read("PIC.PNG"), 0u);
    // Only the all-lower and all-upper forms of an extension match, so a mixed one is refused
    // although the file exists.
    EXPECT_EQ(read("pic.Png"), 0u);
    // The dot lies before the last slash and belongs to the directory, so the name has no
    // extension. It is refused before any file is looked for.
    EXPECT_EQ(read("dir.old/pic"), 0u);
    EXPECT_TRUE(tried.empty());
    u32 img = call<u32>(c, 0, RwImageCreate, 1, 1, 32);
    EXPECT_EQ(call<u32>(c, 0, RwImageWrite, img, s("dir.old/pic")), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwImageWrite, img, s("out.PNG")), img);

    // The parts are split at ';' and put in front of the name as they are, so each has to bring
    // its own slash.
    path("a/;b/");
    EXPECT_NE(read("x.png"), 0u);
    EXPECT_EQ(tried, (std::vector<std::string>{"a/x.png", "b/x.png"}));
    // An empty part at the end is not searched: plain x.png exists but is never asked about. An
    // empty part at the front does stand for the plain name, as the next path shows.
    path("a/;");
    EXPECT_EQ(read("x.png"), 0u);
    EXPECT_EQ(tried, std::vector<std::string>{"a/x.png"});
    path(";a/");
    EXPECT_NE(read("x.png"), 0u);
    EXPECT_EQ(tried, std::vector<std::string>{"x.png"});
    // An absolute name ignores the path; one starting with '/' does not.
    path("b/");
    read("\\x.png");
    EXPECT_EQ(tried, std::vector<std::string>{"\\x.png"});
    read("/x.png");
    EXPECT_EQ(tried, std::vector<std::string>{"b//x.png"});
    // A file that exists but fails to read: the search goes on.
    path("a/;b/");
    bad = {"a/y.png"};
    read_names.clear();
    EXPECT_NE(read("y.png"), 0u);
    EXPECT_EQ(read_names, (std::vector<std::string>{"a/y.png", "b/y.png"}));
}

TEST_F(RwImageFileTest, FindFileTypeTriesEachFormatBothCases) {
    reg("png", READ, 0);
    reg("tga", READ, 0);
    files = {"pic.PNG"};
    tried.clear();
    u32 ext = call<u32>(c, 0, RwImageFindFileType, s("pic"));
    EXPECT_EQ(text(ext), ".PNG");
    // The format registered last is tried first, each in lower case and then in upper case.
    EXPECT_EQ(tried, (std::vector<std::string>{"pic.tga", "pic.TGA", "pic.png", "pic.PNG"}));
    path("a/;b/");
    files = {"b/pic.tga"};
    tried.clear();
    EXPECT_EQ(text(call<u32>(c, 0, RwImageFindFileType, s("pic"))), ".tga");
    // The path is the outer loop: all four names are tried under a/ before the first one under b/.
    EXPECT_EQ(tried, (std::vector<std::string>{"a/pic.tga", "a/pic.TGA", "a/pic.png", "a/pic.PNG", "b/pic.tga"}));
    files.clear();
    EXPECT_EQ(call<u32>(c, 0, RwImageFindFileType, s("pic")), 0u);
    // A path of 300 characters grows the buffer to 301.
    std::string longp(300, 'p');
    path(longp);
    // The size counts the terminator: 300 + 1.
    EXPECT_EQ(RwImageGlobals::pathSize.get(c, RW_ENGINE + OFF_IMAGE), 301);
    EXPECT_EQ(text(call<u32>(c, 0, RwImageGetPath)), longp);
    // The returned path is not the caller's text, so the caller may reuse its buffer after setting
    // the path.
    EXPECT_NE(call<u32>(c, 0, RwImageGetPath), T + 0x600);
}

TEST_F(RwImageFileTest, Masks) {
    u32 m = call<u32>(c, 0, RwImageCreate, 2, 1, 32);
    call(c, 0, RwImageAllocatePixels, m);
    put(I::cpPixels.get(c, m), {10, 200, 30, 0, 5, 1, 90, 7});
    EXPECT_EQ(call<u32>(c, 0, RwImageMakeMask, m), m);
    // Alpha becomes the largest of red, green and blue, and the old alpha plays no part: 10, 200,
    // 30 gives 200, and 5, 1, 90 gives 90 in place of 7.
    EXPECT_EQ(bytes(I::cpPixels.get(c, m), 8), (std::vector<u8>{10, 200, 30, 200, 5, 1, 90, 90}));
    // An 8-bit image with a 32-bit mask becomes 32-bit: palette colours, mask alpha.
    u32 img = call<u32>(c, 0, RwImageCreate, 2, 1, 8);
    call(c, 0, RwImageAllocatePixels, img);
    put(I::cpPixels.get(c, img), {3, 4});
    // Palette entries are 4 bytes, so pixel values 3 and 4 select offsets 12 and 16. In
    // little-endian order 0x11223344 is 44 33 22 11, and its last byte gives way to the mask's
    // alpha of 200.
    wr32(c, I::palette.get(c, img) + 12, 0x11223344);
    wr32(c, I::palette.get(c, img) + 16, 0x55667788);
    EXPECT_EQ(call<u32>(c, 0, RwImageApplyMask, img, m), img);
    EXPECT_EQ(I::depth.get(c, img), 32);
    EXPECT_EQ(bytes(I::cpPixels.get(c, img), 8), (std::vector<u8>{0x44, 0x33, 0x22, 200, 0x88, 0x77, 0x66, 90}));
    // Sizes or depths that do not fit.
    u32 wide = call<u32>(c, 0, RwImageCreate, 3, 1, 32);
    EXPECT_EQ(call<u32>(c, 0, RwImageApplyMask, wide, m), 0u);
    EXPECT_EQ(error().code, (s32)0x8000000Au);
    u32 odd = call<u32>(c, 0, RwImageCreate, 2, 1, 16);
    EXPECT_EQ(call<u32>(c, 0, RwImageApplyMask, odd, m), 0u);
    EXPECT_EQ(error().code, (s32)0x80000009u);
    // No 32-bit buffer to be had: nothing expanded into a missing buffer,
    // the temporary given back.
    u32 p8 = call<u32>(c, 0, RwImageCreate, 2, 1, 8);
    call(c, 0, RwImageAllocatePixels, p8);
    size_t live = live_entries.size();
    alloc_budget = 1;  // the temporary's pixels only
    EXPECT_EQ(call<u32>(c, 0, RwImageApplyMask, p8, m), 0u);
    // The limit has to be lifted here, because the masked reads below allocate images again.
    alloc_budget = -1;
    EXPECT_EQ(error().code, (s32)0x80000013u);
    EXPECT_EQ(live_entries.size(), live);
    // The image's old pixels are gone after this failure, so a caller must not go on using them.
    EXPECT_EQ(I::cpPixels.get(c, p8), 0u);
    // A masked read with a mask that cannot be read gives 0.
    reg("png", READ, 0);
    files = {"a.png"};
    EXPECT_EQ(call<u32>(c, 0, RwImageReadMaskedImage, s("a.png"), s("m.png", 1)), 0u);
    EXPECT_NE(call<u32>(c, 0, RwImageReadMaskedImage, s("a.png"), s("", 1)), 0u);
}

TEST_F(RwImageFileTest, Gamma) {
    st<float>(c, 0x3C8D24, 1.0f / 255.0f);
    u32 g = RW_ENGINE + OFF_IMAGE;
    call(c, 0, RwImageSetGamma, 1.0f);
    for (u32 i = 0; i < 256; i++) {
        // The table at 12 corrects and the one at 268 undoes the correction; each has 256 bytes,
        // and 12 + 256 = 268. At gamma 1 both map a value to itself.
        EXPECT_EQ(rd8(c, g + 12 + i), i);
        EXPECT_EQ(rd8(c, g + 268 + i), i);
    }
    call(c, 0, RwImageSetGamma, 2.2f);
    EXPECT_EQ(call<float>(c, 0, RwImageGetGamma), 2.2f);
    EXPECT_EQ(rd8(c, g + 12), 0u);
    // Correcting brightens the middle values and the inverse darkens them. By the usual power law
    // 64 becomes about 136 one way and about 12 the other.
    EXPECT_GT(rd8(c, g + 12 + 64), 64u);
    EXPECT_LT(rd8(c, g + 268 + 64), 64u);
    // Colours through the table, alpha never.
    u32 col = SCRATCH;
    put(col, {64, 128, 255, 9});
    call(c, 0, RwRGBAGammaCorrect, col);
    EXPECT_EQ(bytes(col, 4), (std::vector<u8>{(u8)rd8(c, g + 12 + 64), (u8)rd8(c, g + 12 + 128), 255, 9}));
    // The destination comes first, so byte 7 is the alpha of the copy, which must still be 9.
    call(c, 0, _rwImageGammaUnCorrectArrayOfRGBA, col + 4, col, 1);
    EXPECT_EQ(rd8(c, col + 7), 9u);
    // Errors by depth.
    u32 i16 = call<u32>(c, 0, RwImageCreate, 1, 1, 16);
    EXPECT_EQ(call<u32>(c, 0, RwImageGammaCorrect, i16), 0u);
    EXPECT_EQ(error().code, (s32)0x80000008u);
    u32 i8 = call<u32>(c, 0, RwImageCreate, 1, 1, 8);
    EXPECT_EQ(call<u32>(c, 0, RwImageGammaCorrect, i8), 0u);
    EXPECT_EQ(error().code, (s32)0x80000016u);
    call(c, 0, RwImageAllocatePixels, i8);
    EXPECT_EQ(call<u32>(c, 0, RwImageGammaCorrect, i8), i8);
    EXPECT_EQ(I::flags.get(c, i8) & rwIMAGEGAMMACORRECTED, rwIMAGEGAMMACORRECTED);
}

TEST_F(RwImageFileTest, ColoursToAndFromPixels) {
    u32 col = SCRATCH;
    put(col, {1, 2, 3, 4});
    // A device that writes nothing: the value is 0, not stack garbage.
    fake(STD_BASE + 16 * 2, [](EeCtx* c) { ret(c, 0); });
    u32 sp = c->r[R_SP].w[0];
    // Fills the 256 bytes under the stack pointer with a marker, so a result read from a local
    // that was never set would show up as something other than 0.
    for (u32 i = 4; i <= 256; i += 4) wr32(c, sp - i, 0xBADBADu);  // the stack below the caller
    EXPECT_EQ(call<u32>(c, 0, RwRGBAToPixel, col, 0x500u), 0u);
    fake(STD_BASE + 16 * 2, [](EeCtx* c) {
        // The device gets the address of the result, the address of the colour and the format.
        // Bytes 1, 2, 3, 4 load as 0x04030201, and mixing in the format proves that it arrived.
        wr32(c, arg(c, 0), rd32(c, arg(c, 1)) ^ arg(c, 2));
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, RwRGBAToPixel, col, 0x500u), 0x04030201u ^ 0x500u);
    fake(STD_BASE + 16 * 3, [](EeCtx* c) {
        // The pixel is passed to the library by value but reaches the device by address. The sum
        // 0x100 + 0x600 = 0x700 shows that both pixel and format came through.
        wr32(c, arg(c, 0), rd32(c, arg(c, 1)) + arg(c, 2));
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, RwRGBASetFromPixel, col, 0x100u, 0x600u), col);
    EXPECT_EQ(rd32(c, col), 0x700u);
}

}  // namespace
