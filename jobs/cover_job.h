// The cover job: one text's artwork at the standard's size, for both front
// doors (cli/cover_mode.cpp, page/page_jobs.h), which word its verdict
// their own way. The verdict is a plain function of the text and
// allow_invalid (judge_cover_text); the cover is then written through the
// host's file interface (write_cover). Plain functions; any thread, one
// job at a time on the host's files.
#pragma once

#include <string>

#include "document/cover_file.h"
#include "host/file_system.h"
#include "number/ean13_number.h"
#include "render/raster_font.h"

namespace driver {

struct CoverJobRequest {
    std::string text;      // as typed: "ISSN 0317-8471 05", "9780306406157 51995"
    double percent = 100;  // size, % of the standard's
    label::CoverFormat format = label::CoverFormat::kPdf;
    bool allow_invalid = false;
    double dpi = label::kCoverDpi;            // a PNG's
    const label::RasterFont* font = nullptr;  // needed for a PNG
};

enum class CoverVerdictKind {
    kTaken,
    kTakenNotValid,  // allow_invalid: made, with a warning
    kBadAddOn,       // digits after the number that are neither two nor five (`add_on`)
    kNotANumber,     // no ISBN, ISMN or ISSN text
    kNotValid,       // a wrong check character (`number`'s would-be one)
};

struct CoverVerdict {
    CoverVerdictKind kind = CoverVerdictKind::kTaken;
    label::Ean13Number number;  // taken or not valid: the number, its add-on in it
    std::string number_text;    // the text without its add-on, as typed
    std::string add_on;         // kBadAddOn: the digits
};
CoverVerdict judge_cover_text(const std::string& text, bool allow_invalid);

// The default name of a cover: the thirteen digits, "-" and the add-on
// where there is one, the format's extension.
std::string cover_file_name(const label::Ean13Number& number, label::CoverFormat format);

// The cover of a taken verdict's number written to `output` on `files`;
// its size in mm.
struct CoverJobResult {
    double width = 0, height = 0;
};
CoverJobResult write_cover(const CoverJobRequest& request, const label::Ean13Number& number, host::FileSystem& files,
                           const std::string& output);

}  // namespace driver
