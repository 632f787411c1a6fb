#include "text/list_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number/number_kinds.h"

namespace {

bool is_number_form(std::string_view text) { return label::is_accepted_number_text(text, label::ThirteenCount::kNone); }

text::ListRow row_of(std::vector<std::string> fields) { return {.fields = std::move(fields), .line = 1}; }

// A first row and the next: whether it is a header, and its columns as
// "ISBN column[?], quantity column" (from 1, "?" where only guessed, "-"
// for none).
TEST(ListFields, AHeaderIsToldByItsNamesAndByTheNextRow) {
    const struct {
        std::vector<std::string> first, next;
        const char* columns;  // nullptr: no header
    } cases[] = {
        {{"Título", "ISBN", "Observaciones"}, {"Uno", "9788473055581", "nada"}, "2, -"},  // 13 letters are no ISBN
        {{"Título", "Código", "Cantidad"}, {"Uno", "9788473055581", "2"}, "2, 3"},
        {{"Nº ISBN", "Uds."}, {"9788473055581", "2"}, "1, 2"},
        {{"ISBN 13", "Cant."}, {}, "1, 2"},
        {{"EAN-13", "Ejemplares"}, {}, "1, 2"},
        {{"Libro", "Código de barras"}, {}, "2, -"},
        {{"Libro", "Autor", "Cód. barras"}, {}, "3, -"},
        // Unnamed: where the next row has its ISBN, if this row holds no digit there.
        {{"Libro", "Autor", "Referencia"}, {"Cien", "GGM", "978-84-376-0494-7"}, "3, -"},
        {{"Pedido 2024", "Ref"}, {"Cien", "9788473055581"}, "2, -"},
        {{"Libro", "Autor"}, {"Cien", "GGM"}, "1?, -"},
        {{"Pedido"}, {}, "1?, -"},
        // Data, not a header: an ISBN form in it, or digits where the next row's ISBN is.
        {{"9788473055581", "Cantidad"}, {}, nullptr},
        {{"84-730555-8-0", "x"}, {"9788473055581", "y"}, nullptr},  // a wrong check character is still a form
        {{"978847305558"}, {"9788473055581"}, nullptr},             // a mistyped first ISBN
        {{"Pedido 2024"}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first[0]);
        const text::ListRow next = row_of(c.next);
        const auto columns = text::header_columns(row_of(c.first), c.next.empty() ? nullptr : &next, is_number_form);
        if (!c.columns) {
            EXPECT_FALSE(columns);
            continue;
        }
        ASSERT_TRUE(columns);
        const std::string seen = std::to_string(columns->isbn + 1) + (columns->isbn_known ? "" : "?") + ", " +
                                 (columns->quantity ? std::to_string(*columns->quantity + 1) : "-");
        EXPECT_EQ(seen, c.columns);
    }
}

TEST(ListFields, NamesAreComparedWithoutCaseAccentsBlanksOrPunctuation) {
    EXPECT_EQ(text::folded_name("Uds."), "uds");
    EXPECT_EQ(text::folded_name(" Nº  ISBN "), "noisbn");
    EXPECT_EQ(text::folded_name("N.º ISBN"), "noisbn");
    EXPECT_EQ(text::folded_name("EAN-13"), "ean13");
    EXPECT_EQ(text::folded_name("CÓDIGO"), "codigo");
    EXPECT_EQ(text::folded_name("Código de barras"), "codigodebarras");
    EXPECT_EQ(text::folded_name("\xC3\x91" "and\xC3\xBA"), "nandu");
}

TEST(ListFields, RowsSkippedFieldsTakenAndQuantities) {
    EXPECT_TRUE(text::is_skipped_row(row_of({})));
    EXPECT_TRUE(text::is_skipped_row(row_of({"", "", ""})));  // an empty row of a sheet
    EXPECT_TRUE(text::is_skipped_row(row_of({"# pedido", "x"})));
    EXPECT_FALSE(text::is_skipped_row(row_of({"", "9788473055581"})));

    text::ListColumns columns;
    columns.isbn = 1;
    columns.quantity = 3;
    const text::ListFields fields = text::list_fields(row_of({"Uno", "9788473055581", "", "2"}), columns);
    EXPECT_EQ(fields.isbn, "9788473055581");
    EXPECT_EQ(fields.quantity, "2");
    EXPECT_TRUE(fields.whole);
    EXPECT_EQ(text::list_fields(row_of({"Uno", "9788473055581"}), columns).quantity, "");
    text::ListRow cut = row_of({"Uno", "97884"});
    cut.cut = true;
    EXPECT_FALSE(text::list_fields(cut, columns).whole);
    cut.fields = {"Uno", "9788473055581", "", "2", "lo que no cupo"};
    EXPECT_TRUE(text::list_fields(cut, columns).whole);

    EXPECT_EQ(text::parse_quantity(""), 1);
    EXPECT_EQ(text::parse_quantity("0"), 0);
    EXPECT_EQ(text::parse_quantity("999"), 999);
    EXPECT_EQ(text::parse_quantity("1000"), std::nullopt);
    EXPECT_EQ(text::parse_quantity("2,0"), std::nullopt);
}

}  // namespace
