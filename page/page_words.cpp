#include "page/page_words.h"

#include "document/sheet_file.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/sheet_rows.h"

namespace driver {
namespace {

std::string count_text(long value) { return text::decimal_text(static_cast<std::uint64_t>(value < 0 ? 0 : value)); }

std::string names(std::span<const std::string_view> list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out.append(i ? ", " : "").append(list[i]);
    return out;
}

constexpr std::string_view kScientific =
    " es un número en notación científica, no un ISBN: en la hoja de cálculo dé formato de texto a la columna del "
    "ISBN y vuelva a escribir los números";

}  // namespace

std::string_view page_verdict_name(RowVerdictKind kind) {
    switch (kind) {
    case RowVerdictKind::kTaken: return "taken";
    case RowVerdictKind::kTakenNotValid: return "warned";
    case RowVerdictKind::kDamagedCell: return "damaged_cell";
    case RowVerdictKind::kScientificNotation: return "scientific";
    case RowVerdictKind::kLostLeadingZero: return "lost_zero";
    case RowVerdictKind::kBadAddOn: return "add_on";
    case RowVerdictKind::kNotAnIsbn: return "not_isbn";
    case RowVerdictKind::kNotValid: return "invalid";
    case RowVerdictKind::kBadQuantity: return "quantity";
    case RowVerdictKind::kNoRoomForAddOn: return "no_room";
    case RowVerdictKind::kTooManyLabels: return "too_many";
    case RowVerdictKind::kUnknownHeader: return "unknown_header";
    }
    return "not_isbn";
}

std::string page_refusal(const RowVerdict& verdict) {
    const std::string shown = text::shown_text(verdict.text);
    const std::string word = verdict.number ? std::string(verdict.number->kind->word) : std::string("ISBN");
    switch (verdict.kind) {
    case RowVerdictKind::kTaken:
    case RowVerdictKind::kTakenNotValid: return "";
    case RowVerdictKind::kDamagedCell:
    case RowVerdictKind::kScientificNotation: return shown + std::string(kScientific);
    case RowVerdictKind::kLostLeadingZero:
        return "a " + shown + " le falta el 0 del principio (" + verdict.detail + " es un " + word +
               " válido): la hoja de cálculo lo guardó como número; dé formato de texto a la columna y escriba el 0";
    case RowVerdictKind::kBadAddOn:
        return "el añadido \"" + verdict.detail + "\" no vale: un añadido lleva 2 o 5 cifras";
    case RowVerdictKind::kNotAnIsbn: return "no es un ISBN: " + shown;
    case RowVerdictKind::kNotValid: {
        std::string words = shown + " no es un " + word + " válido";
        if (verdict.number && verdict.number->expected_check != '\0')
            (words += " (su carácter de control sería ") += std::string(1, verdict.number->expected_check) + ")";
        return words + ": corríjalo, o marque «Aceptar, con aviso, números con el control erróneo» si de verdad quiere "
                       "esa etiqueta";
    }
    case RowVerdictKind::kBadQuantity:
        return "cantidad no válida (de 0 a " + count_text(text::kMostQuantity) + "): " + shown;
    case RowVerdictKind::kNoRoomForAddOn:
        return "el añadido no cabe en las etiquetas de esta plantilla; elija una de etiquetas más anchas: " + shown;
    case RowVerdictKind::kTooManyLabels:
        return "la hoja pasaría de " + count_text(label::kMostSheetPages) + " páginas o " +
               count_text(label::kMostSheetLabels) + " etiquetas; divida la lista";
    case RowVerdictKind::kUnknownHeader:
        return "la cabecera no nombra la columna del ISBN; nombres que valen: " + names(text::kIsbnNames) +
               "; para la cantidad: " + names(text::kQuantityNames);
    }
    return "no es un ISBN: " + shown;
}

std::string page_place(const RowPlace& place) {
    switch (place.source) {
    case RowPlace::Source::kListLine: return "línea " + text::decimal_text(place.line);
    case RowPlace::Source::kWorkbookCell:
        return "fila " + text::decimal_text(place.line) + ", columna " + workbook::column_name(place.column);
    case RowPlace::Source::kPageRow: return "";
    }
    return "";
}

}  // namespace driver
