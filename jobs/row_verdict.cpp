/*
 * Makes a page's row, works out a template's room for add-ons, and judges a row against both its
 * texts and those rules. The order of the tests in judge_row decides which kind a row with several
 * troubles gets: cell damage, add-on, number, quantity, check character, then room. The verdict is
 * filled along the way, so a refusal carries what was found up to then.
 */
#include "jobs/row_verdict.h"

#include "jobs/number_damage.h"
#include "number/number_kinds.h"
#include "render/compact_label.h"
#include "symbol/add_on.h"
#include "symbol/millimetres.h"

namespace driver {

bool is_sheet_isbn_text(std::string_view text) {
    return label::is_accepted_number_text(text, label::ThirteenCount::kBytes);
}

SheetRow page_row(std::uint64_t index, std::string text, std::string quantity) {
    // A line end inside would end a list's line: read as the blank it shows as.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    text::make_field(text);
    text::make_field(quantity);
    SheetRow row;
    // Copies the texts, so it has to stand before the next statement, which moves them away.
    row.fields = text::ListFields{text, quantity, true};
    row.row.fields = {std::move(text), std::move(quantity)};
    row.row.line = index;
    row.isbn_place = RowPlace{RowPlace::Source::kPageRow, index, 0};
    row.quantity_place = RowPlace{RowPlace::Source::kPageRow, index, 1};
    return row;
}

RowRules row_rules(const label::SheetTemplate& sheet, std::span<const label::LineKind> lines, bool allow_invalid,
                   int copies) {
    // The cells' room for an add-on, as the sheet's file works it out.
    const double width = sheet.label_width * label::kPointsPerMillimetre;
    const double height = sheet.label_height * label::kPointsPerMillimetre;
    RowRules rules;
    rules.allow_invalid = allow_invalid;
    rules.copies = copies;
    // A sample add-on gives the width in modules; where no layout comes back for it, the cells
    // have no room.
    rules.two_digit_add_ons =
        label::compact_layout(width, height, static_cast<int>(label::add_on_modules("00").size()), lines).has_value();
    rules.five_digit_add_ons =
        label::compact_layout(width, height, static_cast<int>(label::add_on_modules("00000").size()), lines).has_value();
    return rules;
}

RowVerdict judge_row(const RowRules& rules, const SheetRow& row) {
    using Kind = RowVerdictKind;
    RowVerdict verdict;
    verdict.place = row.isbn_place;
    const text::ListFields& fields = row.fields;
    verdict.text = fields.isbn;
    // Ends the taken rows too. It returns the verdict as filled so far, so its fields must be set
    // before the call.
    const auto refused = [&](Kind kind) {
        verdict.kind = kind;
        return verdict;
    };
    const std::size_t isbn_column = row.isbn_place.column;
    // The faults may be fewer than the columns, hence the bound before the look-up.
    if (isbn_column < row.row.faults.size() && !row.row.faults[isbn_column].empty()) {
        verdict.text = row.row.faults[isbn_column];
        return refused(Kind::kDamagedCell);
    }
    NumberDamage damage = number_damage(fields.isbn);
    // "9,78848E+12" split at its comma leaves "9" and "78848E+12"; joined again, the two read as
    // scientific notation.
    if (damage.kind == NumberDamage::Kind::kNone && row.one_column_split && row.row.fields.size() == 2) {
        const std::string joined = row.row.fields[0] + "," + row.row.fields[1];
        damage = number_damage(joined);
        if (damage.kind != NumberDamage::Kind::kNone) verdict.text = joined;
    }
    if (fields.whole && damage.kind != NumberDamage::Kind::kNone) {
        if (damage.kind == NumberDamage::Kind::kScientific) return refused(Kind::kScientificNotation);
        verdict.detail = std::move(damage.padded);
        verdict.number = std::move(damage.number);
        return refused(Kind::kLostLeadingZero);
    }
    // Puts back the cell's own text, which the joined one may have replaced above.
    verdict.text = fields.isbn;
    const label::SplitText split = label::split_add_on(fields.isbn);
    // Refuses only where the ordinary split gives no accepted number, so a text that reads well as
    // it is keeps that reading.
    if (const label::SplitText misfit = label::misfit_add_on(fields.isbn);
        fields.whole && !misfit.add_on.empty() && !is_sheet_isbn_text(split.number) && is_sheet_isbn_text(misfit.number)) {
        verdict.detail = std::string(misfit.add_on);
        return refused(Kind::kBadAddOn);
    }
    if (!fields.whole || !is_sheet_isbn_text(split.number)) return refused(Kind::kNotAnIsbn);
    const std::optional<int> quantity = text::parse_quantity(fields.quantity);
    // The place moves to the quantity's field along with the text, so that the two point at the
    // same cell.
    if (!quantity) {
        verdict.place = row.quantity_place;
        verdict.text = fields.quantity;
        return refused(Kind::kBadQuantity);
    }
    // Stored before the validity test, so that a kNotValid verdict still holds the number.
    label::Ean13Number& number = verdict.number.emplace(label::make_ean13_number(split.number));
    number.add_on = split.add_on;
    // A label that scans as another book is worse than none.
    if (!number.valid && !rules.allow_invalid) return refused(Kind::kNotValid);
    // Set before the room test, so a kNoRoomForAddOn verdict can carry the warning as well.
    verdict.warned = !number.valid;
    const bool room = number.add_on.empty() ||
                      (number.add_on.size() == 2 ? rules.two_digit_add_ons : rules.five_digit_add_ons);
    if (!room) return refused(Kind::kNoRoomForAddOn);
    // A quantity of 3 with 2 copies fills 6 cells; a quantity of 0 fills none, yet the row counts
    // as taken.
    verdict.labels = *quantity * rules.copies;
    return refused(verdict.warned ? Kind::kTakenNotValid : Kind::kTaken);
}

}  // namespace driver
