// A synthetic image of one of the game's own overlay modules, built as the
// program reads the real one: the image of the module's size ("SNR1" and
// the size at +32), its code rows at the offsets of the module's layouts,
// its data rows with contents in the forms the code reads, and its link
// records in the loader's own form (SnModuleLink), so that snDllLoaded
// recognises it by size and CRC-32, relocates it and enters it through the
// main executable's call words exactly as a real image whose records are
// known. Its module record points at the module's real registry and load
// base cell: the module's own registered bodies run.
//
// The rows the image's offsets table does not know are given offsets inside
// the image (ImageRows). That must happen before the module's bodies
// register over its layouts, at static initialisation: a program that
// carries such an image numbers them from an object initialised first
// (MODULE_IMAGE_FIRST), and enters the image with a KnownImage object.
#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/main/lib/sn_dll.h"
#include "runtime/ee/dll.h"
#include "support/tools/layout_rows.h"

// Initialised before every object of default order in the program (the
// module bodies' registrations among them).
#define MODULE_IMAGE_FIRST __attribute__((init_priority(200)))

namespace module_image {

// The rows of the layouts of one image, numbered together: a row name
// shared by several layouts takes one offset in all of them.
class ImageRows {
public:
    template <class L>
    void add(L& layout) {
        size_t n = 0;
        Off* rows = overlay_fixture::layout_rows(layout, n);
        sets_.push_back({rows, n});
    }
    // One rows record of a layout alone: the part of a layout that the
    // image carries, where the layout's other records are empty.
    template <class R>
    void add_rows(R& rows) {
        static_assert(sizeof(R) % sizeof(Off) == 0, "a record of rows");
        sets_.push_back({reinterpret_cast<Off*>(&rows), sizeof(R) / sizeof(Off)});
    }
    // Gives every row no layout knows an offset in [from, end): function
    // rows (a name without spaces or '+') a stretch each, long enough for
    // their farthest label, from `from`; label rows ("F+0x1e8") their
    // distance from their function; data rows (variables, tables, texts,
    // relocated pairs, call words) `sizes[name]` bytes each, unless given
    // 16 for a row of one instruction word (a relocated pair's half or a
    // call word) and `data_least` (when 0, `least`) for any other, after
    // the code; a function's stretch is `least` bytes at the least (a table
    // whose name has no space is placed as one). A row named in `sizes` is
    // data whatever its name. A row named in `counts` is a count the code
    // reads as a value (a table's rows, a buffer's bytes), not a place: it
    // takes that value. Known rows keep
    // their offsets, and a name one layout knows takes that offset in the
    // others; no placed row may reach below `from` (where the known code
    // lies). Empty, or why it cannot be done.
    std::string number(u32 from, u32 end, const std::map<std::string, u32>& sizes = {},
                       const std::map<std::string, u32>& counts = {}, u32 least = 0x40, u32 data_least = 0);
    // The offset of a row by name, OFF_UNKNOWN when no layout has it.
    u32 off(const std::string& name) const;
    // Where rows may be numbered from: the page after the page of the
    // farthest known row (the known code).
    u32 past_known() const;
    // Every row of the layouts, in the order they were added.
    std::vector<const Off*> all() const;
    // Where the data rows begin and end (after number()).
    u32 data_from() const { return data_from_; }
    u32 data_end() const { return data_end_; }

private:
    std::vector<std::pair<Off*, size_t>> sets_;
    std::map<std::string, u32> placed_;
    u32 data_from_ = 0, data_end_ = 0;
};

// The bytes of an image and its link records.
struct ModuleImage {
    explicit ModuleImage(u32 size);
    std::string bytes;
    std::vector<SnLink> links;
    std::vector<u32> ctors, dtors;

    void put32(u32 off, u32 v);
    void put16(u32 off, u16 v);
    void put_text(u32 off, const std::string& s);  // with its terminating 0
    // A word holding the address of offset `target` of the image (a
    // pointer or a jump-table word): the loader adds the base.
    void pointer(u32 off, u32 target);
    // A lui (at `hi`) + addiu (at `lo`) pair naming offset `target` of the
    // image, relocated by the loader; register v0. A lui already written
    // by another pair is shared: the low half alone is added (the high
    // halves must agree, else the program stops with the reason).
    void pair(u32 hi, u32 lo, u32 target);
    // The same pair naming a fixed address of the main executable (no link).
    void pair_main(u32 hi, u32 lo, u32 addr);
    // A jal at `off` to a function of the main executable (no link).
    void jal_main(u32 off, u32 addr);
    // A jal at `off` to the image's offset `target`, set by the loader.
    void jal(u32 off, u32 target);
    // The main executable's call word at guest address `word` enters the
    // image's offset `target`.
    void main_call(u32 word, u32 target);
    // An import (SN_IMPORT_JAL): the call word at `off` is bound by the
    // loader to the function `name` of the module `from` (null: of the
    // main executable).
    void import_call(u32 off, const char* from, const std::string& name);
    // Every call-word row of `rows` ("... F call word", "F call word in
    // G", "jal F"): a jal to F, the image's function when a layout has it
    // and its module `own` (when given) has a body of F; else an import of
    // F from the first module of `import_from` that this program carries
    // an image of with a body of F; else the main executable's F (an
    // import by name for a function the game gives no address); else the
    // image's row of F, when a layout has one. A word whose F is none of
    // these stays 0.
    void call_words(const ImageRows& rows, const FuncRegistry* own = nullptr,
                    std::initializer_list<const char*> import_from = {});
    u32 crc() const;

private:
    std::map<u32, u32> luis_;  // the high half each written lui carries
};

// A relocated pair of an image's rows: the lui row "G lui" and the low
// halves of G ("G low half", "G clearing low half", "G low half <which>"),
// `which` empty for the plain low half.
struct RelocatedPair {
    struct Low {
        u32 off;
        std::string which;
    };
    std::string global;
    u32 hi;
    std::vector<Low> lows;
};
// Every relocated pair of the known rows, by the global's name.
std::vector<RelocatedPair> relocated_pairs(const ImageRows& rows);

// The function a call-word row names ("SL INFOW_Open call word", "F call
// word in G", "jal F": INFOW_Open, F), empty for any other row.
std::string call_word_function(const std::string& row);

// The guest address of a function of the main executable by the name the
// program registers it under (an address of game/own_addresses.h for the
// few the game gives none that images import), 0 when none is.
u32 main_function(const std::string& name);
// The names of the functions a module's registry has bodies of (labels are
// no functions); none for no registry.
std::set<std::string> bodies_of(const FuncRegistry* reg);

// The module record and link records of an image, entered in the table of
// known modules and the loader's table of link records at static
// initialisation (an object of static storage). The image itself is built
// on first use, or once the program has loaded the executable, when every
// function of the program has registered: its call words may name them.
class KnownImage {
public:
    KnownImage(const char* name, FuncRegistry* registry, u32* base, ModuleImage (*build)());
    KnownImage(const KnownImage&) = delete;
    KnownImage& operator=(const KnownImage&) = delete;
    const std::string& bytes();
    const DllModule& module() const { return module_; }
    // Writes the image at `base` of guest memory and hands it to the
    // program's loader, which recognises, relocates and links it: the
    // loader's result (SN_OK).
    s32 load(EeCtx* c, u32 base);
    // Builds every image not built yet (the program's load binder).
    static void build_all();
    // The image this program carries of the module `name`, or null.
    static const KnownImage* named(const char* name);
    // The image loaded at `base`: the functions its imports from the
    // module `from` name whose call words now lead to that function of a
    // loaded image of `from`, by name, once each.
    std::vector<std::string> imports_bound(EeCtx* c, u32 base, const char* from);

private:
    void build();
    void enter_late_rows();
    ModuleImage (*build_)();
    std::vector<FuncTabEntry> table_;
    ModuleImage image_;
    bool built_ = false;
    DllModule module_;
    SnModuleLink link_{};
    DllModuleLink extra_;
    SnLinkRegistration link_reg_;
    KnownImage* next_;
};

}  // namespace module_image
