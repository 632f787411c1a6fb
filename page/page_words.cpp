/*
 * Turns the verdicts, warnings and results of the jobs into the Spanish sentences the page shows.
 * The functions keep no state, so they can be called in any order. Those that explain a refusal or
 * a problem switch on its kind and return an empty string where nothing was refused. Rows and
 * covers share the wording of not_valid for a number whose check fails. Row messages open with the
 * row's place, while a request refused as a whole opens with kPageProblemStart.
 */
#include "page/page_words.h"

#include <span>

#include "host/host_error.h"
#include "number/number_kinds.h"
#include "number/transposed_digits.h"
#include "render/compact_label.h"
#include "text/decimal_values.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/sheet_rows.h"

namespace driver {
namespace {

// Takes an unsigned value, so callers holding a long or an int cast it first and must not pass a
// negative one: -1 would arrive as 18446744073709551615.
std::string count(std::uint64_t value) { return text::decimal_text(value); }
// The point becomes a comma only after the number is formatted, as Spanish text writes 37,3 and
// not 37.3.
std::string decimal(double value, int places) { return text::with_decimal_comma(text::dimension_text(value, places)); }

// Reads number.kind without a check, so it must be set. The sentence ends without a full stop
// because page_refusal adds its advice after it. Swapped digits are tried before the check
// character is offered, and only one of the two hints is given.
std::string not_valid(std::string_view shown, const label::Ean13Number& number) {
    std::string report = std::string(shown) + " no es un " + std::string(number.kind->word) + " válido";
    // No check character could be worked out, so the plain statement stands without a hint.
    if (number.expected_check == '\0') return report;
    // Two digits swapped: the would-be check character would make another book's number.
    if (const std::vector<std::string> swapped = label::transposed_valid_texts(number.isbn_text); !swapped.empty()) {
        // Past three candidates the numbers are not listed; the user is sent to the book instead.
        if (swapped.size() > 3) return report + " (¿dos cifras cambiadas de sitio? compruebe el número en el libro)";
        report += " (¿dos cifras cambiadas de sitio? así sí es válido: ";
        // Joins as Spanish does: three candidates read "A, B o C", since i = 1 gets a comma and i
        // = 2, where i + 1 equals the size, gets " o ". Two read "A o B", and one stands alone.
        for (std::size_t i = 0; i < swapped.size(); ++i)
            report += (i == 0 ? "" : i + 1 == swapped.size() ? " o " : ", ") + swapped[i];
        return report + ")";
    }
    return report + " (su carácter de control sería " + number.expected_check + ")";
}

// Asks for the numbers to be typed again as well as for the text format, because changing a cell's
// format does not bring back digits already lost to rounding.
std::string scientific(std::string_view shown) {
    return std::string(shown) +
           " es un número en notación científica, no un ISBN: en la hoja de cálculo dé formato de texto a la columna "
           "del ISBN y vuelva a escribir los números";
}

// The separator goes before each name but the first, so one name stands alone and an empty span
// gives an empty string.
std::string joined(std::span<const std::string_view> names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out.append(i ? ", " : "").append(names[i]);
    return out;
}

}  // namespace

std::string page_place(const RowPlace& place) {
    switch (place.source) {
    case RowPlace::Source::kWorkbookCell:
        return "fila " + count(place.line) + ", columna " + workbook::column_name(place.column);
    case RowPlace::Source::kPageRow: return "línea " + count(place.line + 2);
    case RowPlace::Source::kListLine: break;
    }
    return "línea " + count(place.line);
}

// Reads verdict.number for kLostLeadingZero and kNotValid without testing it, so whoever builds
// those verdicts must set it. verdict.detail changes meaning with the kind: the number with its
// zero restored for one, the add-on for another. With no default label, a compiler that warns
// about unhandled enumerators will point here when a kind is added.
std::string page_refusal(const RowVerdict& verdict) {
    using Kind = RowVerdictKind;
    const std::string shown = text::shown_text(verdict.text);
    switch (verdict.kind) {
    case Kind::kDamagedCell:
    case Kind::kScientificNotation: return scientific(shown);
    case Kind::kLostLeadingZero:
        // Shows both forms: what the cell holds, such as 306406152, and the valid number in
        // detail, 0306406152.
        return "a " + shown + " le falta el 0 del principio (" + verdict.detail + " es un " + std::string(verdict.number->kind->word) +
               " válido): la hoja de cálculo lo guardó como número; dé formato de texto a la columna y escriba el 0";
    case Kind::kBadAddOn: return "el añadido \"" + verdict.detail + "\" no vale: un añadido lleva 2 o 5 cifras";
    case Kind::kNotAnIsbn: return "no es un ISBN: " + shown;
    // Zero is an accepted quantity. The upper bound is read from text::kMostQuantity, so the
    // message follows that constant.
    case Kind::kBadQuantity: return "cantidad no válida (de 0 a " + count(text::kMostQuantity) + "): " + shown;
    case Kind::kNotValid:
        // The words between « and » name an option the user is told to mark, so they have to stay
        // the same as its label on the page.
        return not_valid(shown, *verdict.number) + ": corríjalo, o marque «Aceptar, con aviso, números con el control erróneo» si de verdad quiere esa etiqueta";
    case Kind::kNoRoomForAddOn:
        return "el añadido no cabe en estas etiquetas (pide " + decimal(label::kSmallestTwoDigitAddOnWidthMm, 1) +
               " mm de ancho, " + decimal(label::kSmallestFiveDigitAddOnWidthMm, 1) + " mm con cinco cifras): " + shown;
    case Kind::kTooManyLabels:
        return "la hoja pasaría de " + count(label::kMostSheetPages) + " páginas o " + count(label::kMostSheetLabels) +
               " etiquetas; divida la lista";
    case Kind::kUnknownHeader:
        return "la cabecera no nombra la columna del ISBN; nombres que valen: " + joined(text::kIsbnNames) +
               "; para la cantidad: " + joined(text::kQuantityNames);
    case Kind::kTaken:
    case Kind::kTakenNotValid: break;
    }
    return "";
}

// Meant for a refused verdict: a taken one would give the place, a colon and nothing after it.
std::string page_refusal_line(const RowVerdict& verdict) { return page_place(verdict.place) + ": " + page_refusal(verdict); }

// Needs verdict.number set, and names the row by that number's isbn_text instead of the cell's own
// text.
std::string page_not_valid_line(const RowVerdict& verdict) {
    return "Aviso: " + page_place(verdict.place) + ": " + not_valid(verdict.number->isbn_text, *verdict.number);
}

std::string page_warning_line(const SheetWarning& warning) {
    if (warning.kind == SheetWarning::Kind::kQuote)
        return "Aviso: " + page_place(warning.place) +
               (warning.unclosed ? ": las comillas que se abren aquí no se cierran: el resto de la lista queda en una sola celda"
                                 : ": las comillas que se abren aquí abarcan " + count(warning.quoted_lines) +
                                       " líneas en una sola celda; ¿falta la que las cierra?");
    // Every kind other than kQuote and kNotAPrice gets the wording about "?", so a new kind needs
    // a branch of its own here.
    return "Aviso: " + page_place(warning.place) +
           (warning.kind == SheetWarning::Kind::kNotAPrice ? ": el precio no es un número: "
                                                           : ": las etiquetas escriben \"?\" por las letras que su tipo no tiene: ") +
           text::shown_text(warning.text);
}

std::string page_header_line(const ListHeader& header) {
    const text::ListColumns& columns = header.columns;
    const bool letters = header.source == RowPlace::Source::kWorkbookCell;
    // Indexes count from 0: in a text list index 3 reads "4", while a workbook's index goes to
    // workbook::column_name unchanged.
    auto column = [&](std::size_t index) { return letters ? workbook::column_name(index) : count(index + 1); };
    std::string line = "Cabecera: ISBN en la columna " + column(columns.isbn);
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity)
        line += ", cantidad en la " + column(*columns.quantity) + " (" + text::shown_text(columns.quantity_name) + ")";
    else
        line += ", sin columna de cantidad";
    return line;
}

// The singular is used for exactly 1, so zero reads "0 etiquetas". Neither count may be negative,
// because both are cast to unsigned.
std::string page_sheet_done(const std::string& name, long labels, int pages) {
    return "Hoja: " + name + " (" + count(static_cast<std::uint64_t>(labels)) + (labels == 1 ? " etiqueta" : " etiquetas") +
           ", " + count(static_cast<std::uint64_t>(pages)) + (pages == 1 ? " página" : " páginas") + ")";
}

std::string page_more_refused(long more) {
    return "y " + count(static_cast<std::uint64_t>(more)) + " líneas más que no son ISBN válidos";
}

std::string page_unknown_template(const std::string& name) {
    // kPageProblemStart is a std::string_view, which cannot be joined to a literal with +, hence
    // the copy into a std::string here and in the functions below.
    return std::string(kPageProblemStart) + "plantilla desconocida: " + text::shown_text(name);
}

std::string page_template_refused(const std::string& name) {
    return std::string(kPageProblemStart) + "plantilla " + text::shown_text(name) +
           ": no se puede hacer una hoja de etiquetas de libro con ella";
}

std::string page_value_refused(SheetValue value) {
    // Stays as the answer for kNone, or for a value the switch does not name.
    std::string_view what = "valor no válido";
    switch (value) {
    case SheetValue::kStart: what = "la primera etiqueta no está en la hoja"; break;
    case SheetValue::kCopies: what = "copias: de 1 a 999"; break;
    // This range and the next are written out as words and must change along with kMostShift and
    // kMostScaleChange in printing/correction_bounds.h: 5 mm either way, and 100 - 3 = 97 to 100 +
    // 3 = 103 %.
    case SheetValue::kShift: what = "desplazamiento: de -5 a 5 mm"; break;
    case SheetValue::kScale: what = "escala: de 97 a 103 %"; break;
    case SheetValue::kPreviewPages: what = "páginas de la vista previa: de 1 a 100"; break;
    case SheetValue::kPreviewDpi: what = "resolución de la vista previa: de 72 a 1200 ppp"; break;
    case SheetValue::kNone: break;
    }
    return std::string(kPageProblemStart) + std::string(what);
}

std::string page_bad_printer_name(const std::string& name) {
    return std::string(kPageProblemStart) + "nombre de impresora no válido: " + text::shown_text(name);
}

// The text argument is used only for kNotANumber; the other refusals quote what the verdict itself
// carries. Taken covers give an empty string.
std::string page_cover_refusal(const CoverVerdict& verdict, const std::string& text) {
    switch (verdict.kind) {
    case CoverVerdictKind::kBadAddOn:
        return std::string(kPageProblemStart) + "el añadido \"" + verdict.add_on + "\" no vale: un añadido lleva 2 o 5 cifras";
    case CoverVerdictKind::kNotANumber:
        return std::string(kPageProblemStart) + "no es un ISBN, ISMN ni ISSN: " + text::shown_text(text);
    case CoverVerdictKind::kNotValid:
        return std::string(kPageProblemStart) + not_valid(text::shown_text(verdict.number_text), verdict.number);
    case CoverVerdictKind::kTaken:
    case CoverVerdictKind::kTakenNotValid: break;
    }
    return "";
}

std::string page_not_valid_warning(const CoverVerdict& verdict) {
    return "Aviso: " + not_valid(text::shown_text(verdict.number_text), verdict.number);
}

// Returns a bare clause, with no capital or full stop, because the callers below place it after a
// colon. A number not listed still gets a general reason, so the result is never empty.
std::string page_file_problem(int number) {
    switch (number) {
    case host::kOutOfMemory: return "no queda memoria";
    case host::kFileNotFound: return "no existe el fichero";
    case host::kDeviceIoError: return "error de entrada y salida del dispositivo";
    case host::kDiskFull: return "no queda espacio en el disco";
    case host::kInputPastEnd: return "el fichero no tiene datos";
    case host::kBadFileName: return "el sistema de ficheros no admite el nombre";
    case host::kTooManyFiles: return "hay demasiados ficheros abiertos";
    case host::kWriteProtected: return "el disco está protegido contra escritura";
    case host::kDriveNotReady: return "la unidad no está preparada";
    case host::kMediaError: return "error del soporte del disco";
    case host::kAccessRefused: return "no hay permiso";
    case host::kPathNotFound: return "no existe la carpeta";
    default: break;
    }
    return "el sistema de ficheros lo ha rechazado";
}

std::string page_not_written(const std::string& name, int number) {
    return std::string(kPageProblemStart) + "no se ha podido escribir " + text::shown_text(name) + ": " +
           page_file_problem(number);
}

std::string page_file_failed(int number) {
    return std::string(kPageProblemStart) + "no se ha podido leer o escribir un fichero: " + page_file_problem(number);
}

std::string page_cover_done(const std::string& name, double percent, double width, double height) {
    return "Portada: " + name + " (" + decimal(percent, 2) + " %, " + decimal(width, 2) + " x " + decimal(height, 2) + " mm)";
}

// The price mark joins the column's parentheses when there is a name and gets its own when there
// is none: an empty name with index 3 in a text list gives "columna 4 (precio)".
std::string page_column_name(const std::string& header_name, std::size_t index, bool workbook, bool price) {
    const std::string column = "columna " + (workbook ? workbook::column_name(index) : count(index + 1));
    if (header_name.empty()) return column + (price ? " (precio)" : "");
    return text::shown_text(header_name) + " (" + column + (price ? ", precio)" : ")");
}

// The column count closes the first two refusals; kNoSuchColumn lists the names the list does have
// instead. kNone gives an empty string.
std::string page_columns_refused(const ColumnProblem& problem) {
    const std::string start = std::string(kPageProblemStart) + "los textos de las etiquetas: ";
    const std::string columns = " (la lista tiene " + count(problem.count) + (problem.count == 1 ? " columna)" : " columnas)");
    switch (problem.kind) {
    case ColumnProblem::Kind::kPastColumns:
        return start + "la lista no tiene la columna " + text::shown_text(problem.name) + columns;
    case ColumnProblem::Kind::kNameWithoutHeader:
        return start + "la lista no tiene cabecera que nombre la columna " + text::shown_text(problem.name) + columns;
    case ColumnProblem::Kind::kNoSuchColumn: {
        std::string there;
        for (const std::string& column : problem.columns) there += (there.empty() ? "" : ", ") + text::shown_text(column);
        return start + "la lista no tiene la columna " + text::shown_text(problem.name) + "; las que tiene: " + there;
    }
    case ColumnProblem::Kind::kNone: break;
    }
    return "";
}

std::string page_lines_too_small(const std::string& name, const label::SheetTemplate& sheet,
                                 std::span<const label::LineKind> lines) {
    // The smallest size is worked out for these lines at this template's label width, so the
    // figures in the message can differ between templates.
    const label::CellSize smallest = label::smallest_cell_with_lines(lines, sheet.label_width);
    return std::string(kPageProblemStart) + "plantilla " + text::shown_text(name) +
           ": sus etiquetas son demasiado pequeñas para el código y esas líneas de texto (hace falta al menos " +
           decimal(smallest.width, 1) + " x " + decimal(smallest.height, 1) +
           " mm); quite alguna línea o elija otra plantilla";
}

std::string page_calibration_done(const std::string& name) {
    return "Calibración: " + name + " (imprímala al 100 % en papel normal, nunca «ajustar a la página»)";
}

// An empty field is reported as missing, and anything else is quoted back with an example of the
// decimal comma. The field's name goes in as given, so it must read well both after "falta el
// número de" and before a colon.
std::string page_correction_not_a_number(std::string_view field, const std::string& typed) {
    if (typed.empty()) return std::string(kPageProblemStart) + "falta el número de " + std::string(field);
    return std::string(kPageProblemStart) + std::string(field) + ": «" + text::shown_text(typed) +
           "» no es un número (escríbalo así: 0,5 o -1,2)";
}

// Scales are given in percent, 100 for true size, not as factors: a factor of 1 would read as 1 %.
// Shifts are in millimetres, positive to the right and downwards.
std::string page_correction_saved(const std::string& printer, double shift_right, double shift_down, double scale_right,
                                  double scale_down) {
    return "Corrección guardada para " + text::shown_text(printer) + ": desplazamiento " + decimal(shift_right, 3) +
           " mm a la derecha y " + decimal(shift_down, 3) + " mm hacia abajo, escala " + decimal(scale_right, 3) +
           " % a lo ancho y " + decimal(scale_down, 3) + " % a lo alto";
}

// This message and the two after it tell the user that nothing was saved, so they fit only where
// the settings have not been written.
std::string page_settings_locked() {
    return std::string(kPageProblemStart) +
           "otro labelgen está guardando las impresoras: no se ha guardado nada, vuelva a pulsar «Guardar»";
}

std::string page_settings_refused(const std::string& path) {
    return std::string(kPageProblemStart) + path +
           " tiene una línea que no se entiende: no se ha guardado nada (corríjalo o bórrelo)";
}

std::string page_no_settings_folder() {
    return std::string(kPageProblemStart) + "no se sabe dónde está la configuración del usuario: no se ha guardado nada";
}

}  // namespace driver
