/*
 * Judges a text as a cover's number, names the cover's file and writes its artwork. The verdict
 * carries the parsed number with its add-on, which the other two functions then take. write_cover
 * does not judge again, so a caller has to go by the verdict's kind first.
 */
#include "jobs/cover_job.h"

#include "number/number_kinds.h"
#include "render/symbol_drawing.h"
#include "symbol/add_on.h"

namespace driver {

CoverVerdict judge_cover_text(const std::string& text, bool allow_invalid) {
    CoverVerdict verdict;
    const label::SplitText split = label::split_add_on(text);
    // Comes before the kNotANumber test, so that a good number followed by misfit digits is told
    // by those digits.
    if (const label::SplitText misfit = label::misfit_add_on(text);
        !misfit.add_on.empty() && label::is_accepted_number_text(misfit.number, label::ThirteenCount::kNone)) {
        verdict.kind = CoverVerdictKind::kBadAddOn;
        verdict.add_on = std::string(misfit.add_on);
        return verdict;
    }
    if (!label::is_accepted_number_text(split.number, label::ThirteenCount::kNone)) {
        verdict.kind = CoverVerdictKind::kNotANumber;
        return verdict;
    }
    verdict.number_text = std::string(split.number);
    verdict.number = label::make_ean13_number(split.number);
    verdict.number.add_on = std::string(split.add_on);
    if (!verdict.number.valid) verdict.kind = allow_invalid ? CoverVerdictKind::kTakenNotValid : CoverVerdictKind::kNotValid;
    return verdict;
}

std::string cover_file_name(const label::Ean13Number& number, label::CoverFormat format) {
    std::string name;
    // The digits are held as values from 0 to 9, not as characters.
    for (int digit : number.digits) name += static_cast<char>('0' + digit);
    if (!number.add_on.empty()) (name += '-') += number.add_on;
    return (name += '.') += label::cover_format_name(format);
}

CoverJobResult write_cover(const CoverJobRequest& request, const label::Ean13Number& number, host::FileSystem& files,
                           const std::string& output) {
    // Drawn before the file is created, so a failure here leaves no output begun.
    const label::SymbolDrawing drawing = label::cover_drawing(number, request.percent);
    const auto file = files.create(output, host::OutputKind::kCover);
    label::write_cover_file(*file, drawing, request.format, {request.font, request.dpi});
    return CoverJobResult{drawing.width, drawing.height};
}

}  // namespace driver
