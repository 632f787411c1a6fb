// The objects of a PDF template as data: lines of text whose references are
// slots, filled from the writer's handles as the objects are written, and
// page kinds, each the entries of one kind of page around its MediaBox. The
// tables themselves are in document/pdf_template.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/pdf_ref.h"
#include "document/pdf_writer.h"

namespace label {

// What an object is to the document, the slot its handle fills.
enum class PdfSlot : std::uint8_t {
    kNone,  // no reference
    kCatalog,
    kOutlines,
    kPageTree,
    kPage,       // the page in hand (a label's only one)
    kFont,
    kProcSet,
    kResources,  // a sheet's, which every page shares
    kTextFont,   // a sheet's with text lines: its lines' font
    kPriceFont,  // and its prices'
    kContents,   // the page in hand's
};
inline constexpr std::size_t kPdfSlotCount = static_cast<std::size_t>(PdfSlot::kContents) + 1;

// The handles filling the slots of a document's objects.
class PdfRefs {
public:
    PdfRef& operator[](PdfSlot slot) { return refs_[static_cast<std::size_t>(slot)]; }
    PdfRef operator[](PdfSlot slot) const { return refs_[static_cast<std::size_t>(slot)]; }

private:
    std::array<PdfRef, kPdfSlotCount> refs_{};
};

// A line of an object's body: `text`, then for a slot the reference it
// holds and `after`; an LF ends it.
struct PdfLine {
    std::string_view text;
    PdfSlot slot = PdfSlot::kNone;
    std::string_view after = {};
};
using PdfBody = std::span<const PdfLine>;

// A kind of page: its dictionary's entries before and after its MediaBox,
// the one entry of its own size.
struct PdfPageKind {
    PdfBody before_box;
    PdfBody after_box;
};

// A constant object of a document's table: its slot and its body, or for
// a page its kind.
struct PdfObjectRow {
    PdfSlot slot;
    PdfBody body = {};
    const PdfPageKind* page = nullptr;
};

// A handle from `pdf` for each slot, in order: the objects' numbers.
void allocate_slots(PdfWriter& pdf, PdfRefs& refs, std::span<const PdfSlot> slots);

// The body with its slots filled; an empty slot is a logic_error.
void append_body(std::string& out, PdfBody body, const PdfRefs& refs);
// The object of `slot`, its body filled.
void write_object(PdfWriter& pdf, const PdfRefs& refs, PdfSlot slot, PdfBody body);
// The dictionary of the page in hand (kPage) of `kind`, its MediaBox
// `width` by `height` points (at most three decimals).
void write_page(PdfWriter& pdf, const PdfRefs& refs, const PdfPageKind& kind, double width, double height);

// The page tree `tree` of `pages`, in their order; written in pieces, for
// any number of pages.
void write_page_tree(PdfWriter& pdf, PdfRef tree, std::span<const PdfRef> pages);
// The same for a sheet's pages, kept in blocks.
using PdfPageRefs = BlockList<PdfRef, 1024>;
void write_page_tree(PdfWriter& pdf, PdfRef tree, const PdfPageRefs& pages);

}  // namespace label
