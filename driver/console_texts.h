// The program's console texts (Spanish, as its users know them).
#pragma once

#include <array>
#include <string_view>

#include "document/sheet_file.h"
#include "document/sheet_template.h"
#include "render/compact_label.h"
#include "render/symbol_drawing.h"
#include "text/composed_text.h"
#include "text/list_fields.h"

namespace driver {

// The manual-mode help screen, one entry a line; "" is an empty line.
inline constexpr std::array<std::string_view, 18> kHelpScreen = {
    "",
    "",
    "   Programa generador de etiquetas de códigos de barras",
    "   en formato PDF para libros, por Z. Orbel.   Modos:",
    "",
    "   Modo automático: Crear primero un fichero tipo texto simple",
    "   (tipo notepad) en el directorio que convenga, escribiendo",
    "   en él tantos ISBNs como se desee, uno en cada línea,",
    "   formados por diez dígitos separados por guiones donde",
    "   corresponda. Se graba y se arrastra sobre el icono MSDOS",
    "   de este programa. Se generarán los PDFs en el mismo",
    "   directorio que el fichero de texto anterior.",
    "",
    "   Modo manual:  Escriba los 10 dígitos del ISBN con sus tres",
    "   guiones seguido de <intro>, o sólo <intro> para salir.",
    "       ( poner: 1 + <intro> para obtener una muestra) ",
    "   (Se generará:  73055586.pdf  en este mismo directorio)",
    "",
};

inline constexpr std::string_view kPrompt = "   Dígitos (y guiones): (total, 13) ";
inline constexpr std::string_view kPromptMark = "? ";
inline constexpr std::string_view kFarewell = "   Espero que le haya sido de utilidad.";
inline constexpr std::string_view kClosingMessage = "     Terminado, puede cerrar esta ventana: [X]";
inline constexpr std::string_view kWrongLength = "no hay 13";
// A list's label that would take the place of one of the run's lists:
// kProblemStart, kSheetLine, the line's number, kLabelIsList, the label's path.
inline constexpr std::string_view kLabelIsList = ": la etiqueta no puede ser una lista: ";
// After the progress line of a label whose text is not a valid number of
// its kind: kWarning, the text, kNotValidStart, the kind's word ("ISBN",
// "ISMN", "ISSN") and kNotValidEnd, and where the kind has a check
// character, kShouldBe, that character and kShouldBeEnd
// (driver/not_valid_report.h).
inline constexpr std::string_view kWarning = "     Aviso: ";
inline constexpr std::string_view kNotValidStart = " no es un ";
inline constexpr std::string_view kNotValidEnd = " válido";
inline constexpr std::string_view kShouldBe = " (su carácter de control sería ";
inline constexpr std::string_view kShouldBeEnd = ")";

// A label's progress line: kMaking, its path, kEanStart, the two groups of
// its number with a blank between.
inline constexpr std::string_view kMaking = "Generando ";
inline constexpr std::string_view kEanStart = "    EAN= 9 ";

// The fatal error report: kErrorWord, the error's number text, " ",
// kErrorAt, the location's number text, " ". Then, on a line of its own,
// kErrorWordsStart, the error's words, and kErrorFileStart and the file it
// was about (or kErrorWordsEnd where no file was).
inline constexpr std::string_view kErrorWord = "Error";
inline constexpr std::string_view kErrorAt = " at pgm-ctr:";
inline constexpr std::string_view kErrorWordsStart = "     ";
inline constexpr std::string_view kErrorFileStart = ": ";
inline constexpr std::string_view kErrorWordsEnd = ".";
struct ErrorWords {
    int number;
    std::string_view words;
};
// One wording per error number (host/host_error.h).
inline constexpr ErrorWords kErrorWordsTable[] = {
    {7, "No queda memoria"},
    {51, "El sistema de ficheros ha rechazado"},
    {53, "No existe el fichero"},
    {57, "Error de entrada y salida del dispositivo con"},
    {61, "No queda espacio en el disco al escribir"},
    {62, "La lista no tiene datos"},
    {64, "El sistema de ficheros no admite el nombre"},
    {67, "Hay demasiados ficheros abiertos para abrir"},
    {70, "El disco está protegido contra escritura"},
    {71, "La unidad no está preparada"},
    {72, "Error del soporte del disco con"},
    {75, "No hay permiso para usar"},
    {76, "No existe la carpeta de"},
};
constexpr std::string_view error_words(int number) {
    for (const ErrorWords& entry : kErrorWordsTable)
        if (entry.number == number) return entry.words;
    return kErrorWordsTable[1].words;
}

// Sheet mode and the options. The figures of the texts below are composed
// from the constants of their rules.
inline constexpr int kMostCopies = 999;
inline constexpr double kMostShift = 5;  // mm
// A roll's page side, mm: 200 inches, 14,400 points, the largest page PDF
// 1.4 readers show (its implementation limits); roll printers take less.
inline constexpr int kMostRollSideMm = 5080;
// The values an option takes: kBadValue's range, and the help's.
inline constexpr text::ComposedText kCopiesBounds{"de 1 a ", kMostCopies};
inline constexpr text::ComposedText kShiftBounds{"de ", text::Decimal{-kMostShift}, " a ", text::Decimal{kMostShift}};
inline constexpr text::ComposedText kSizeBounds{"de ", label::kSmallestCoverPercent, " a ", label::kLargestCoverPercent};
inline constexpr text::ComposedText kCopiesRange{" (", kCopiesBounds, ")"};
inline constexpr text::ComposedText kSizeRange{" (", kSizeBounds, ", en %)"};
inline constexpr text::ComposedText kShiftRange{" (DX,DY en mm, ", kShiftBounds, ")"};
// Every line of the help fits 80 columns.
inline constexpr text::ComposedText kCopiesHelp{"  --copies N          cada ISBN ocupa N etiquetas seguidas", kCopiesRange};
inline constexpr text::ComposedText kShiftHelp{"  --shift DX,DY       mueve todo DX mm a la derecha y DY mm abajo (",
                                               kShiftBounds, ")"};
inline constexpr text::ComposedText kSizeHelp{"  --size P            la cubierta al P % del tamaño estándar (", kSizeBounds, ")"};
inline constexpr text::ComposedText kWithRange{" (de 1 a ", label::kMostLabelLines, " columnas, separadas por comas)"};
inline constexpr text::ComposedText kWithHelp{"  --with COL,...      el texto de hasta ", label::kMostLabelLines,
                                              " columnas sobre el código"};
inline constexpr std::array<std::string_view, 34> kUsageHelp = {
    "uso: labelgen                 pide un ISBN y hace su etiqueta",
    "     labelgen LISTA ...       una etiqueta por línea de cada lista, junto a ella",
    "     labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F] [--with C]",
    "              [--allow-invalid] [--outline] [--shift DX,DY] LISTA ...",
    "     labelgen --roll ANCHOxALTO [--copies N] [--output F] ... LISTA ...",
    "                              las etiquetas de la lista en hojas de pegatinas",
    "     labelgen --cover [--size P] [--format F] [--output F] NÚMERO [AÑADIDO]",
    "                              el código de una cubierta, a tamaño estándar",
    "     labelgen --templates     las plantillas de hoja que conoce",
    "     labelgen --help | --version",
    "",
    "  --roll ANCHOxALTO   un rollo: cada página, de ese tamaño en mm, una etiqueta",
    "  --sheet PLANTILLA   un nombre de --templates, o en mm (PAPEL a4 o letter)",
    "                      PAPEL:COLxFIL:ANCHOxALTO[:IZQ,SUP[:PASOH,PASOV]],",
    "                      por ejemplo a4:3x8:70x37",
    "  --start N           deja vacías las N-1 primeras etiquetas de la primera hoja",
    kCopiesHelp,
    "  --output F          la hoja; por omisión NOMBRE-etiquetas.pdf junto a la lista",
    "  --allow-invalid     hace también, con un aviso, las etiquetas de los textos",
    "                      que no son ISBN válidos (si no, son líneas erróneas)",
    "  --outline           dibuja el borde de cada etiqueta, para una prueba en papel",
    kWithHelp,
    kShiftHelp,
    kSizeHelp,
    "  --format F          la cubierta en pdf (por omisión), svg o eps",
    "  --                  fin de las opciones (una lista que empieza por \"-\")",
    "  Una opción con valor se escribe también --opción=valor.",
    "",
    "En la lista, una línea por ISBN; se saltan las líneas vacías y las que empiezan",
    "por #, y de una línea con comas, puntos y comas o tabuladores cuenta el primer",
    "campo. Un número seguido de un blanco o + y 2 o 5 cifras lleva añadido (EAN-2,",
    "EAN-5). Imprima la hoja a tamaño real (100 %), no \"ajustar a la página\".",
    "Estado de salida: 0 bien, 1 error, 2 líneas que no son ISBN, 3 avisos, 64 uso.",
};
inline constexpr std::string_view kUsageLine =
    "uso: labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F] LISTA";
inline constexpr std::string_view kCoverUsageLine =
    "uso: labelgen --cover [--size PORCENTAJE] [--format pdf|svg|eps] [--output F] ISBN [AÑADIDO]";
// A cover's text that is none: kProblemStart, kNotANumber and the text. A
// wrong check character: kProblemStart, the not-valid report, then kNoCover.
inline constexpr std::string_view kNotANumber = "no es un ISBN, ISMN ni ISSN: ";
inline constexpr std::string_view kNoCover = "No se ha escrito la portada.";
inline constexpr std::string_view kCoverIsDirectory = "la portada no puede ser una carpeta: ";  // and the path
// The finished cover: kCoverDone, its path, " (", the size, kPercentEnd, its width and height in mm, kMillimetresEnd.
inline constexpr std::string_view kCoverDone = "Portada: ";
inline constexpr std::string_view kPercentEnd = " %, ";
inline constexpr std::string_view kMillimetresEnd = " mm)";
inline constexpr std::string_view kVersion = "labelgen 1.0.0";
// The head of --templates' table (label size, margins and pitches in mm).
inline constexpr std::string_view kTemplatesHeader =
    "plantilla   papel  cuadr etiqueta mm   márgenes mm  pasos mm      también";
// A usage problem: kProblemStart and one of the texts below, then kUsageLine.
inline constexpr std::string_view kProblemStart = "labelgen: ";
inline constexpr std::string_view kMissingList = "falta la lista";
inline constexpr std::string_view kMissingSheet = "falta --sheet PLANTILLA (o --roll ANCHOxALTO)";
inline constexpr std::string_view kUnknownOption = "opción desconocida: ";     // and the option
inline constexpr std::string_view kMissingValue = "falta el valor de ";        // and the option
inline constexpr std::string_view kNoValueTaken = " no lleva valor";           // after the option
inline constexpr std::string_view kAloneStart = "la opción ";                  // the option, kAloneEnd
inline constexpr std::string_view kAloneEnd = " va sola";
inline constexpr std::string_view kUnknownTemplate = "plantilla desconocida: ";  // the text, kUnknownTemplateEnd
inline constexpr std::string_view kUnknownTemplateEnd = " (labelgen --templates las lista)";
inline constexpr std::string_view kBadValue = "valor no válido de ";  // the option, ": ", the value
inline constexpr std::string_view kEmptyValue = "(vacío)";
inline constexpr std::string_view kRollSize = " (ANCHOxALTO en mm, por ejemplo 50x25)";
inline constexpr std::string_view kFormats = " (pdf, svg o eps)";
inline constexpr std::string_view kNotWithCover = " no vale con --cover";      // after the option
inline constexpr std::string_view kOnlyWithCover = " solo vale con --cover";   // after the option
inline constexpr std::string_view kMissingCoverText = "falta el ISBN, ISMN o ISSN de la portada";
inline constexpr std::string_view kStartOnRoll = "--start no vale para un rollo: cada etiqueta es una página";
// --start past the sheet's cells: kBadValue "--start: " N, kCellsStart, the
// cells and their word (kLabelWords), kCellsEnd.
inline constexpr std::string_view kCellsStart = " (la hoja tiene ";
inline constexpr std::string_view kCellsEnd = ")";
inline constexpr std::string_view kOutputIsList = "la hoja no puede ser una lista: ";  // and the path
inline constexpr std::string_view kOutputIsDirectory = "la hoja no puede ser una carpeta: ";  // and the path
inline constexpr std::string_view kOneOutputForLists = "--output con varias listas: cada lista tiene su hoja";
inline constexpr std::string_view kSameSheetTwice = "dos listas darían la misma hoja: ";  // and the path
// A template that cannot make book labels: kTemplateStart, its name, ": ",
// and why.
inline constexpr std::string_view kTemplateStart = "plantilla ";
inline constexpr text::ComposedText kTooManyCells{"más de ", label::kMostCellsPerPage, " etiquetas por hoja"};
inline constexpr std::string_view kGridOffPaper = "la cuadrícula no cabe en el papel";
inline constexpr std::string_view kCellsOverlap = "las etiquetas se solapan";
inline constexpr text::ComposedText kRollTooLarge{"un rollo mide como mucho ", kMostRollSideMm, " x ", kMostRollSideMm, " mm"};
inline constexpr text::ComposedText kCellsTooSmall{
    "las etiquetas son demasiado pequeñas para un código legible (la más pequeña: ",
    text::Decimal{label::kSmallestCompactWidthMm}, " x ", text::Decimal{label::kSmallestCompactHeightMm}, " mm)"};

// A bad line of a sheet list: kSheetLine, its number, kNotAnIsbn, its text;
// past the first kReportedBadLines, kMoreStart, the count, kMoreBadLines.
inline constexpr std::string_view kSheetLine = "línea ";
inline constexpr std::string_view kNotAnIsbn = ": no es un ISBN: ";
inline constexpr text::ComposedText kBadQuantity{": cantidad no válida (de 0 a ", text::kMostQuantity, "): "};
inline constexpr text::ComposedText kNoRoomForAddOn{
    ": el añadido no cabe en estas etiquetas (pide ", text::Decimal{label::kSmallestTwoDigitAddOnWidthMm},
    " mm de ancho, ", text::Decimal{label::kSmallestFiveDigitAddOnWidthMm}, " mm con cinco cifras): "};
// A spreadsheet's header: kHeaderStart, kIsbnColumn, its number (from 1) and
// name in brackets; kQuantityColumn, its number and name, or
// kNoQuantityColumn.
inline constexpr std::string_view kHeaderStart = "Cabecera: ";
inline constexpr std::string_view kIsbnColumn = "ISBN en la columna ";
inline constexpr std::string_view kQuantityColumn = ", cantidad en la ";
inline constexpr std::string_view kNoQuantityColumn = ", sin columna de cantidad";
// The columns --with chose: kWithStart, then each one's name and kWithColumn
// and its number (from 1), kWithPrice after a price's, joined by ", ".
inline constexpr std::string_view kWithStart = "Textos: ";
inline constexpr std::string_view kWithColumn = " (columna ";
inline constexpr std::string_view kWithPrice = ", precio";
// A --with that the list cannot give: kProblemStart, kWithOption and one of:
// kNoSuchColumn, the name, kColumnsThere and the header's names; kColumnPast,
// the number, kColumnsCountStart, the count, kColumnsCountEnd; kNoHeaderStart,
// the name, kNoHeaderEnd, the count, kColumnsCountEnd. Then kNoSheet.
inline constexpr std::string_view kWithOption = "--with: ";
inline constexpr std::string_view kNoSuchColumn = "la lista no tiene la columna ";
inline constexpr std::string_view kColumnsThere = "; sus columnas: ";
inline constexpr std::string_view kColumnPast = "no hay columna ";
inline constexpr std::string_view kColumnsCountStart = " (la lista tiene ";
inline constexpr std::string_view kColumnsCountEnd = " columnas)";
inline constexpr std::string_view kNoHeaderStart = "la lista no tiene cabecera: las columnas van por número y ";
inline constexpr std::string_view kNoHeaderEnd = " no lo es";
// Warnings of a label's texts: kWarning, kSheetLine, the line's number, and
// kNotAPrice and the price's text, or (once a run) kUnprintable and the text.
inline constexpr std::string_view kNotAPrice = ": el precio no es un número: ";
inline constexpr std::string_view kUnprintable =
    ": las etiquetas escriben \"?\" por las letras que su tipo no tiene: ";
// Cells too small for the symbol and its text lines: kTemplateStart, its
// name, ": ", kLinesTooSmall, the smallest cell's width, " x ", its height,
// kLinesTooSmallEnd.
inline constexpr std::string_view kLinesTooSmall =
    "las etiquetas son demasiado pequeñas para el código y sus textos (la más pequeña: ";
inline constexpr std::string_view kLinesTooSmallEnd = " mm)";
inline constexpr int kReportedBadLines = 20;
inline constexpr std::string_view kMoreStart = "y ";
inline constexpr std::string_view kMoreBadLines = " líneas más que no son ISBN válidos";
inline constexpr std::string_view kNoSheet = "No se ha escrito la hoja.";
// A text that is not a valid ISBN, refused in a sheet list: its report
// (driver/not_valid_report.h), then this.
inline constexpr std::string_view kAllowInvalidHint = ": corríjalo, o use --allow-invalid si de verdad quiere esa etiqueta";
// What a spreadsheet did to a number cell (driver/list_advice.h): the
// text, kScientificNumber; or kLostZeroStart, the text, kLostZeroMiddle,
// the text with its 0, " ", kLostZeroIsA, the kind's word, kLostZeroEnd.
inline constexpr std::string_view kScientificNumber =
    " es un número en notación científica, no un ISBN: en la hoja de cálculo dé formato de texto a la columna del "
    "ISBN y vuelva a escribir los números";
inline constexpr std::string_view kLostZeroStart = "a ";
inline constexpr std::string_view kLostZeroMiddle = " le falta el 0 del principio (";
inline constexpr std::string_view kLostZeroIsA = "es un ";
inline constexpr std::string_view kLostZeroEnd =
    " válido): la hoja de cálculo lo guardó como número; dé formato de texto a la columna y escriba el 0";
// A header that names no ISBN column: kSheetLine, its number,
// kUnknownHeader, the ISBN column's names (text::kIsbnNames) joined by
// kNameBetween, kQuantityNamesStart, the quantity column's.
inline constexpr std::string_view kUnknownHeader = ": la cabecera no nombra la columna del ISBN; nombres que valen: ";
inline constexpr std::string_view kNameBetween = ", ";
inline constexpr std::string_view kQuantityNamesStart = "; para la cantidad: ";
// A list-file line that belongs to a sheet list (driver/list_advice.h):
// kSheetLine, its number, ": " and one of these; then kWrongLength.
inline constexpr std::string_view kLfLineEnds =
    "las líneas de la lista acaban en LF (Linux, Mac) y este modo solo las corta en CR (Windows): use labelgen "
    "--sheet PLANTILLA LISTA, que lee las dos, o guarde la lista con finales CR LF";
inline constexpr std::string_view kLooksLikeSheet =
    "parece una hoja de cálculo exportada, y este modo quiere solo un ISBN en cada línea: use labelgen --sheet "
    "PLANTILLA LISTA, que lee sus columnas";
// At the line that would take a sheet past its bounds (document/sheet_file.h):
// kSheetLine, its number, kTooLargeSheet.
inline constexpr text::ComposedText kTooLargeSheet{": la hoja pasaría de ", label::kMostSheetPages, " páginas o ",
                                                   label::kMostSheetLabels, " etiquetas; divida la lista"};
inline constexpr std::string_view kEmptySheetList = "la lista no tiene ningún ISBN";
// The finished sheet: kSheetDone, its path, " (", the labels and their
// word, ", ", the pages and theirs, ")".
inline constexpr std::string_view kSheetDone = "Hoja: ";
struct CountWords {
    std::string_view one, many;
    constexpr std::string_view for_count(long count) const { return count == 1 ? one : many; }
};
inline constexpr CountWords kLabelWords = {" etiqueta", " etiquetas"};
inline constexpr CountWords kPageWords = {" página", " páginas"};

// A sheet's default name: the list's name without its extension, and this.
inline constexpr std::string_view kDefaultSheetEnd = "-etiquetas.pdf";

inline constexpr std::string_view kSampleIsbn = "84-730555-8-6";
inline constexpr std::string_view kDefaultListPath = "d:isbns.txt";

}  // namespace driver
