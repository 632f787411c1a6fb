// The program's console texts (Spanish, as its users know them).
#pragma once

#include <array>
#include <string_view>

#include "document/sheet_file.h"
#include "document/sheet_preview.h"
#include "document/sheet_template.h"
#include "document/template_database.h"
#include "jobs/sheet_values.h"
#include "printing/print_texts.h"
#include "render/compact_label.h"
#include "render/symbol_drawing.h"
#include "text/composed_text.h"
#include "text/list_fields.h"
#include "workbook/workbook_problem.h"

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
// A list's label whose file an earlier line's label of the run made
// (84-730555-8-6 and 0873055586 both make 73055586.pdf): after its own
// lines, kWarning, kSheetLine, its line's number, kSameLabelName, the
// earlier line's number (and kSameLabelNameList and that list's path where
// it was another list), kSameLabelNameEnd, the label's path.
inline constexpr std::string_view kSameLabelName = ": su etiqueta tiene el nombre de la de la línea ";
inline constexpr std::string_view kSameLabelNameList = " de ";
inline constexpr std::string_view kSameLabelNameEnd = " y la reemplaza: ";
// After the progress line of a label whose text is not a valid number of
// its kind: kWarning, the text, kNotValidStart, the kind's word ("ISBN",
// "ISMN", "ISSN") and kNotValidEnd, and where the kind has a check
// character, kShouldBe, that character and kShouldBeEnd
// (cli/not_valid_report.h).
inline constexpr std::string_view kWarning = "     Aviso: ";
// A text list's quoted cell that took in too many lines: kWarning,
// kSheetLine, the line its quote opened at, then kQuoteUnclosed (it ran to
// the end of the list), or kQuoteLines, the lines, kQuoteLinesEnd.
inline constexpr std::string_view kQuoteUnclosed =
    ": las comillas que se abren aquí no se cierran: el resto de la lista queda en una sola celda";
inline constexpr std::string_view kQuoteLines = ": las comillas que se abren aquí abarcan ";
inline constexpr std::string_view kQuoteLinesEnd = " líneas en una sola celda; ¿falta la que las cierra?";
inline constexpr std::string_view kNotValidStart = " no es un ";
inline constexpr std::string_view kNotValidEnd = " válido";
inline constexpr std::string_view kShouldBe = " (su carácter de control sería ";
inline constexpr std::string_view kShouldBeEnd = ")";
// Where swapping one pair of neighbouring digits makes the text valid, in
// place of the would-be check character: kTransposedStart, the texts so
// swapped (up to kMostTransposedNamed, the last after kTransposedLastOr, the
// others after kTransposedOr), kTransposedEnd; more such texts: kTransposedSome.
inline constexpr std::size_t kMostTransposedNamed = 3;
inline constexpr std::string_view kTransposedStart = " (¿dos cifras cambiadas de sitio? así sí es válido: ";
inline constexpr std::string_view kTransposedOr = ", ";
inline constexpr std::string_view kTransposedLastOr = " o ";
inline constexpr std::string_view kTransposedEnd = ")";
inline constexpr std::string_view kTransposedSome = " (¿dos cifras cambiadas de sitio? compruebe el número en el libro)";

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
// The values an option takes: kBadValue's range, and the help's.
inline constexpr text::ComposedText kCopiesBounds{"de 1 a ", kMostCopies};
inline constexpr text::ComposedText kSizeBounds{"de ", label::kSmallestCoverPercent, " a ", label::kLargestCoverPercent};
inline constexpr text::ComposedText kCopiesRange{" (", kCopiesBounds, ")"};
inline constexpr text::ComposedText kSizeRange{" (", kSizeBounds, ", en %)"};
inline constexpr text::ComposedText kScaleHelp{"  --scale SX;SY       a escala SX % a lo ancho y SY % a lo alto (",
                                               kScaleBounds, ")"};
// Every line of the help fits 80 columns.
inline constexpr text::ComposedText kCopiesHelp{"  --copies N          cada ISBN ocupa N etiquetas seguidas", kCopiesRange};
inline constexpr text::ComposedText kShiftHelp{"  --shift DX;DY       mueve todo DX mm a la derecha y DY mm abajo (",
                                               kShiftBounds, ")"};
inline constexpr text::ComposedText kSizeHelp{"  --size P            la cubierta al P % del tamaño estándar (", kSizeBounds, ")"};
inline constexpr text::ComposedText kWithRange{" (de 1 a ", label::kMostLabelLines, " columnas, separadas por comas)"};
inline constexpr text::ComposedText kWithHelp{"  --with COL,...      el texto de hasta ", label::kMostLabelLines,
                                              " columnas sobre el código"};
inline constexpr text::ComposedText kQuantityHelp{"da cantidad (0 a ", text::kMostQuantity,
                                                    ", vacía es 1) x --copies etiquetas."};
inline constexpr std::array<std::string_view, 75> kUsageHelp = {
    "uso: labelgen                 pide un ISBN y hace su etiqueta",
    "     labelgen LISTA ...       una etiqueta por línea de cada lista, junto a ella",
    "     labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F]",
    "              [--allow-invalid] [--outline] [--shift DX;DY] [--with C] LISTA ...",
    "     labelgen --roll ANCHOxALTO [--copies N] [--output F] [--allow-invalid]",
    "              [--outline] [--shift DX;DY] [--with C] LISTA ...",
    "                              las etiquetas de la lista en hojas de pegatinas",
    "     labelgen --cover [--size P] [--format pdf|svg|eps] [--output F]",
    "              [--allow-invalid] NÚMERO [AÑADIDO]",
    "                              el código de una cubierta, a tamaño estándar",
    "     labelgen --calibrate PLANTILLA [--output F] [--print[=IMPRESORA]]",
    "                              una página a tamaño real para medir la impresora",
    "     labelgen --printer NOMBRE [--shift DX;DY] [--scale SX;SY] --save",
    "                              guarda la corrección de esa impresora",
    "     labelgen --templates [TEXTO]  las plantillas de hoja que conoce (las que",
    "                              dicen TEXTO), también las de gLabels instaladas",
    "     labelgen --serve [--port N]  todo esto en una página del navegador",
    "     labelgen --help | --version",
    "",
    "  --roll ANCHOxALTO   un rollo: cada página, de ese tamaño en mm, una etiqueta",
    "  --sheet PLANTILLA   un nombre de --templates, o en mm (PAPEL a4 o letter)",
    "                      PAPEL:COLxFIL:ANCHOxALTO[:IZQ;SUP[:PASOH;PASOV]],",
    "                      por ejemplo a4:3x8:70x37",
    "  --worksheet NOMBRE  de una hoja de cálculo (.ods, .xlsx), la hoja NOMBRE",
    "  --start N           deja vacías las N-1 primeras etiquetas de la primera hoja",
    "  --template-file F   las plantillas de gLabels de F (un fichero o una carpeta)",
    kCopiesHelp,
    "  --output F          la hoja; por omisión NOMBRE-etiquetas.pdf junto a la lista",
    "                      (- es la salida estándar; los avisos van a la de errores)",
    "  --allow-invalid     hace también, con un aviso, las etiquetas y cubiertas de",
    "                      los textos que no son ISBN válidos (si no, son errores)",
    "  --outline           dibuja el borde de cada etiqueta, para una prueba en papel",
    kWithHelp,
    kShiftHelp,
    kScaleHelp,
    "  --printer NOMBRE    con la corrección guardada de esa impresora",
    "  --print[=IMPRESORA] la envía también a la impresora (CUPS), a tamaño real",
    kSizeHelp,
    "  --format F          la cubierta en pdf (por omisión), svg, eps o png",
    "  --dpi N             la resolución del PNG (cubierta 300, vista previa 96 ppp)",
    "  --preview [N]       también NOMBRE-1.png... de las N primeras páginas",
    "  --                  fin de las opciones (una lista que empieza por \"-\")",
    "  Una opción con valor se escribe también --opción=valor. Los decimales llevan",
    "  coma o punto (1,5 o 1.5); dos números se separan con \";\" (--shift \"1,5;0\"),",
    "  o con una coma que no pueda ser decimal (1.5,0). Un valor que se lea de dos",
    "  maneras (--shift 1,5: ¿1 y 5 mm, o 1,5 mm?) se rechaza.",
    "",
    "Números: ISBN-13 (978-84-376-0494-7, 9788437604947), ISBN-10 (84-730555-8-6,",
    "8473055586, 080442957X), ISMN (979-0-2600-0043-8, M-2306-7118-7) e ISSN",
    "(ISSN 0317-8471, 0317-8471, 03178471; el carácter de control puede ser X).",
    "Un número seguido de un blanco o + y 2 o 5 cifras lleva añadido (EAN-2, EAN-5)",
    "en hojas, rollos y cubiertas.",
    "",
    "En la lista, una línea por ISBN; se saltan las líneas vacías y las que empiezan",
    "por #. De una hoja de cálculo (un .ods o .xlsx, o exportada a texto con comas,",
    "puntos y comas o tabuladores) la primera fila puede ser la cabecera: la columna",
    "del ISBN se llama isbn, isbn13, isbn-13, ean, ean13 o código; la de cantidad,",
    "cantidad, copias, ejemplares, unidades, uds, quantity, qty o copies (sin mirar",
    "mayúsculas, acentos ni blancos). Sin cabecera cuenta el primer campo. Cada fila",
    kQuantityHelp,
    "Imprima la hoja a tamaño real (100 %), no \"ajustar a la página\".",
    "",
    "Estado de salida:",
    "  0   terminado (y --help, --version, --templates)",
    "  1   error de un fichero o de memoria (\"Error N  at pgm-ctr: L\")",
    "  2   una lista cortada por \"no hay 13\"; una lista de hoja con líneas erróneas",
    "      o sin ningún ISBN; una cubierta cuyo texto no es un número válido o cuyo",
    "      añadido no tiene 2 o 5 cifras (no se escribe ni hoja ni cubierta)",
    "  3   terminado, pero con avisos de textos que no son números válidos",
    "  64  opción o valor erróneo, plantilla inservible, hoja o cubierta que sería",
    "      una lista o una carpeta, hoja demasiado grande, etiqueta que sería lista",
    "  69  la impresora no imprime el PDF (desconocida, parada, lo rechaza; el PDF",
    "      queda escrito)",
    "  78  un printers.conf erróneo (se nombran el fichero y la línea)",
    "  128+N  detenido por la señal N (Ctrl-C: 130)",
};
// A usage error's last lines: the usage of the mode the command line asked
// for (a sheet's where it asked for none), "uso: " before its first line.
inline constexpr std::array<std::string_view, 2> kSheetUsage = {
    "uso: labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F]",
    "              [--allow-invalid] [--outline] [--shift DX;DY] [--with C] LISTA ...",
};
inline constexpr std::array<std::string_view, 2> kRollUsage = {
    "uso: labelgen --roll ANCHOxALTO [--copies N] [--output F] [--allow-invalid]",
    "              [--outline] [--shift DX;DY] [--with C] LISTA ...",
};
inline constexpr std::array<std::string_view, 2> kCoverUsage = {
    "uso: labelgen --cover [--size P] [--format pdf|svg|eps|png] [--dpi N]",
    "              [--output F] [--allow-invalid] NÚMERO [AÑADIDO]",
};
inline constexpr std::array<std::string_view, 1> kCalibrateUsage = {
    "uso: labelgen --calibrate PLANTILLA [--output F] [--print[=IMPRESORA]]",
};
inline constexpr std::array<std::string_view, 1> kSavePrinterUsage = {
    "uso: labelgen --printer NOMBRE [--shift DX;DY] [--scale SX;SY] --save",
};
inline constexpr std::array<std::string_view, 1> kServeUsage = {
    "uso: labelgen --serve [--port N] [--template-file F]",
};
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
// After the built-ins, the database's templates, after a blank line: their
// maker and code, paper, grids (or a roll), label size and description.
inline constexpr std::string_view kDatabaseHeader =
    "marca y código              papel  cuadr    etiqueta mm  descripción";
inline constexpr std::string_view kRollPaperShown = "rollo";
inline constexpr std::string_view kOtherPaperShown = "otro";
// --templates TEXT that no template holds: kNoTemplateFound and the text.
inline constexpr std::string_view kNoTemplateFound = "ninguna plantilla dice: ";
// A usage problem: kProblemStart and one of the texts below, then the mode's usage.
inline constexpr std::string_view kMissingList = "falta la lista";
inline constexpr std::string_view kMissingSheet = "falta --sheet PLANTILLA (o --roll ANCHOxALTO)";
inline constexpr std::string_view kUnknownOption = "opción desconocida: ";     // and the option
inline constexpr std::string_view kMissingValue = "falta el valor de ";        // and the option
inline constexpr std::string_view kNoValueTaken = " no lleva valor";           // after the option
inline constexpr std::string_view kAloneStart = "la opción ";                  // the option, kAloneEnd
inline constexpr std::string_view kAloneEnd = " va sola";
inline constexpr std::string_view kUnknownTemplate = "plantilla desconocida: ";  // the text, kUnknownTemplateEnd
inline constexpr std::string_view kUnknownTemplateEnd = " (labelgen --templates las lista)";
// The line after it, of where the name was looked for: kSearchedStart, the
// built-ins' count, kSearchedBuiltins; then kSearchedAnd, the database's
// count, kSearchedIn and its folders and files (kSearchedPlaces between), or
// kNoDatabase where none is installed nor given.
inline constexpr std::string_view kSearchedStart = "buscada en las ";
inline constexpr std::string_view kSearchedBuiltins = " incorporadas";
inline constexpr std::string_view kSearchedAnd = " y las ";
inline constexpr std::string_view kSearchedIn = " de ";
inline constexpr std::string_view kSearchedPlaces = ", ";
inline constexpr std::string_view kNoDatabase = "; no hay base de plantillas de gLabels (--template-file CARPETA la da)";
// A value that reads two ways (text/decimal_values.h): kAmbiguousValue, the
// option, ": ", the value, " (", kWriteStart; then for each reading the
// option, " \"", the value so written, "\"", kReadingStart, its numbers with
// kReadingAnd between, kReadingEnd; kReadingOr between the two, kAmbiguousEnd.
inline constexpr std::string_view kAmbiguousValue = "valor ambiguo de ";
inline constexpr std::string_view kWriteStart = "escriba ";
inline constexpr std::string_view kReadingStart = " para ";
inline constexpr std::string_view kReadingAnd = " y ";
inline constexpr std::string_view kReadingEnd = " mm";
inline constexpr std::string_view kReadingPercent = " %";  // a scale's readings
inline constexpr std::string_view kReadingOr = ", o ";
inline constexpr std::string_view kAmbiguousEnd = ")";
inline constexpr std::string_view kEmptyValue = "(vacío)";
inline constexpr std::string_view kRollSize = " (ANCHOxALTO en mm, por ejemplo 50x25)";
inline constexpr std::string_view kFormats = " (pdf, svg, eps o png)";
inline constexpr std::string_view kNotWithCover = " no vale con --cover";      // after the option
inline constexpr std::string_view kOnlyWithCover = " solo vale con --cover";   // after the option
inline constexpr std::string_view kMissingCoverText = "falta el ISBN, ISMN o ISSN de la portada";
// Digits after a number that would be its add-on but are neither two nor
// five: kBadAddOnStart, the digits, kBadAddOnEnd (a sheet's line: kSheetLine,
// its number, ": " before).
inline constexpr std::string_view kBadAddOnStart = "el añadido \"";
inline constexpr std::string_view kBadAddOnEnd = "\" no vale: un añadido lleva 2 o 5 cifras";
inline constexpr std::string_view kStartOnRoll = "--start no vale para un rollo: cada etiqueta es una página";
// --start past the sheet's cells: kBadValue "--start: " N, kCellsStart, the
// cells and their word (kLabelWords), kCellsEnd.
inline constexpr std::string_view kCellsStart = " (la hoja tiene ";
inline constexpr std::string_view kCellsEnd = ")";
inline constexpr std::string_view kOutputIsList = "la hoja no puede ser una lista: ";  // and the path
inline constexpr std::string_view kOutputIsDirectory = "la hoja no puede ser una carpeta: ";  // and the path
inline constexpr std::string_view kOneOutputForLists = "--output con varias listas: cada lista tiene su hoja";
inline constexpr std::string_view kSameSheetTwice = "dos listas darían la misma hoja: ";  // and the path
// A template file refused: kProblemStart, its path, kTemplateFileLine and
// the line (where it is one line's fault), ": " and why; a database
// template that cannot make book labels likewise, its line the template's,
// then its name, ": " and why.
inline constexpr std::string_view kTemplateFileLine = ", línea ";
inline constexpr std::string_view kNotXml = "no es XML bien formado";
inline constexpr std::string_view kDeclaration = "declara un DTD o entidades, que no se admiten";
inline constexpr text::ComposedText kTooDeep{"anida más de ", label::kMostTemplateDepth, " elementos"};
inline constexpr text::ComposedText kLongTemplateToken{"una marca XML pasa de ",
                                                       label::kMostTemplateTokenBytes / (1024 * 1024), " MiB"};
inline constexpr std::string_view kMissingAttribute = "falta el atributo ";  // the attribute, kOfElement, the element
inline constexpr std::string_view kOfElement = " de ";
// An attribute's value: the attribute, one of these, ": " and the value.
inline constexpr std::string_view kNotALength = " no es una medida (pt, in, mm, cm o pc)";
inline constexpr std::string_view kNotPositive = " debe ser mayor que 0";
inline constexpr std::string_view kNegative = " no puede ser negativo";
inline constexpr text::ComposedText kTooLong{" pasa de ", text::Decimal{label::kMostTemplateLengthMm}, " mm"};
inline constexpr text::ComposedText kBadCount{" no es un número entero de 1 a ", label::kMostCellsPerPage};
inline constexpr text::ComposedText kTooManyTemplates{"más de ", label::kMostDatabaseTemplates, " plantillas"};
inline constexpr std::string_view kNoLayout = " sin ningún Layout";  // after the element
inline constexpr std::string_view kNoSuchPath = "no existe ese fichero ni esa carpeta";
inline constexpr std::string_view kUnreadable = "no se puede leer";
// A value shown is cut to this many bytes, and kCutShort.
inline constexpr std::size_t kMostValueShown = 40;
inline constexpr std::string_view kCutShort = "...";
// A database template of labels no sheet of book labels is made on.
inline constexpr std::string_view kRoundLabels = "sus etiquetas son redondas; valen rectangulares y rollos";
inline constexpr std::string_view kEllipticalLabels = "sus etiquetas son elípticas; valen rectangulares y rollos";
inline constexpr std::string_view kCdLabels = "sus etiquetas son de CD; valen rectangulares y rollos";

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
// (cli/not_valid_report.h), then this.
inline constexpr std::string_view kAllowInvalidHint = ": corríjalo, o use --allow-invalid si de verdad quiere esa etiqueta";
// What a spreadsheet did to a number cell (cli/list_advice.h): the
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
// A list-file line that belongs to a sheet list (cli/list_advice.h):
// kSheetLine, its number, ": " and one of these; then kWrongLength.
inline constexpr std::string_view kLfLineEnds =
    "las líneas de la lista acaban en LF (Linux, Mac) y este modo solo las corta en CR (Windows): use labelgen "
    "--sheet PLANTILLA LISTA, que lee las dos, o guarde la lista con finales CR LF";
inline constexpr std::string_view kWorkbookInListMode =
    "es un libro de hoja de cálculo, y este modo quiere un fichero de texto con un ISBN en cada línea: use "
    "labelgen --sheet PLANTILLA LIBRO, que lee sus filas";
inline constexpr std::string_view kLooksLikeSheet =
    "parece una hoja de cálculo exportada, y este modo quiere solo un ISBN en cada línea: use labelgen --sheet "
    "PLANTILLA LISTA, que lee sus columnas";
// A spreadsheet file's row: kSheetRow, the row, kSheetColumn, the column's
// letters, then the line's texts above (a number cell stored or shown in
// scientific notation: ": ", its digits, kScientificNumber).
inline constexpr std::string_view kSheetRow = "fila ";
inline constexpr std::string_view kSheetColumn = ", columna ";
// A spreadsheet file refused whole: kProblemStart, its path, ": ", one of
// these (kTooManyColumns after kSheetRow and the row; kNoSuchSheet, the
// name asked for, kSheetsThere and the sheets' names, quoted).
inline constexpr std::string_view kNotAWorkbook = "no es un libro .ods ni .xlsx que se pueda leer: está dañado o es de otro tipo";
// (Only a part now meets the bound; the words are those the refusal always had.)
inline constexpr text::ComposedText kWorkbookTooLarge{"el libro pasa de ", workbook::kMostPartBytes / (1024 * 1024),
                                                      " MiB, o una de sus partes al descomprimirla"};
inline constexpr text::ComposedText kTooManyParts{"el libro tiene más de ", workbook::kMostParts, " partes"};
inline constexpr std::string_view kXmlDeclarations = "el libro declara entidades XML (DOCTYPE), que ninguna hoja de cálculo escribe";
inline constexpr text::ComposedText kTooManyColumns{": más de ", workbook::kMostColumns, " columnas"};
inline constexpr text::ComposedText kTooManyRows{"la hoja pasa de ", workbook::kMostRows, " filas"};
inline constexpr text::ComposedText kTooManySheetCells{"la hoja pasa de ", workbook::kMostSheetCells,
                                                       " celdas, contadas sus filas y columnas repetidas"};
inline constexpr text::ComposedText kLongWorkbookToken{"una marca XML del libro pasa de ",
                                                       workbook::kMostTokenBytes / (1024 * 1024), " MiB"};
inline constexpr std::string_view kNoSuchSheet = "no tiene la hoja \"";
inline constexpr std::string_view kSheetsThere = "\"; sus hojas: ";
inline constexpr std::string_view kWorksheetOfText = "--worksheet es para libros .ods y .xlsx, y esta lista es de texto";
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

inline constexpr std::string_view kSaveWithoutPrinter = "--save pide --printer NOMBRE";
inline constexpr std::string_view kSaveWithoutValues = "--save pide --shift DX;DY o --scale SX;SY";
inline constexpr std::string_view kTakesNoList = " no lleva lista: ";  // after the option, the first list
inline constexpr std::string_view kNotWithCalibrate = " no vale con --calibrate";  // after the option
inline constexpr std::string_view kNotWith = " no vale con ";  // between two options
inline constexpr std::string_view kPrintPdfOnly = "--print imprime la portada en pdf, no en svg, eps ni png";
inline constexpr std::string_view kPrintToStream = "--print pide una hoja en un fichero, no en --output -";

// A calibration page: kCalibrationDone, its path, kCalibrationEnd.
inline constexpr std::string_view kCalibrationDone = "Calibración: ";
inline constexpr std::string_view kCalibrationEnd = " (imprímala al 100 % en papel normal)";
// The page's caption and its default name are the calibration job's
// (jobs/calibration_job.h).

// A library opened at its first call that is not installed:
// kProblemStart, kNoReadingLibrary, the library's name, kNoReadingLibraryEnd
// (kNoWritingLibraryEnd for zlib).
inline constexpr std::string_view kNoReadingLibrary = "falta la biblioteca ";
inline constexpr std::string_view kNoReadingLibraryEnd = ", que lee las hojas de cálculo y las plantillas de gLabels";
inline constexpr std::string_view kNoWritingLibraryEnd = ", que escribe las hojas y las imágenes PNG";  // zlib
// Previews and PNG covers: the font they need, the pages and resolutions
// they take, and the finished preview: kPreviewDone, the first page's
// path, " (", the pages and their word, ")".
inline constexpr text::ComposedText kPreviewRange{" (de 1 a ", kMostPreviewPages, " páginas)"};
inline constexpr text::ComposedText kDpiRange{" (de ", kLeastDpi, " a ", kMostDpi, " ppp)"};
inline constexpr std::string_view kDpiOnlyWithPng = "--dpi solo vale con --format png o --preview";
inline constexpr std::string_view kPreviewNotToStandardOutput = "--preview no vale con --output -";
// A preview page of more than label::kMostPreviewPixels: kPreviewTooLarge,
// its pixels across, " x ", down, kPreviewTooLargeAt, the dpi, kPreviewTooLargeEnd.
inline constexpr std::string_view kPreviewTooLarge = "--preview: la página tendría ";
inline constexpr std::string_view kPreviewTooLargeAt = " píxeles a ";
inline constexpr text::ComposedText kPreviewTooLargeEnd{" ppp (como mucho ", label::kMostPreviewMegapixels, " millones)"};
// (The font file may be named in the environment: LABELGEN_FONT.)
inline constexpr std::string_view kNoFont = "no hay fuente para el PNG (Nimbus Sans o Arial): LABELGEN_FONT=FICHERO";
inline constexpr std::string_view kPreviewDone = "Vista previa: ";
// A preview that could not be put in place beside its new sheet:
// kProblemStart, this, the earlier previews under their names, joined by
// ", " (then the failure's report).
inline constexpr std::string_view kStalePreviews = "estas vistas previas son de una hoja anterior, no de la nueva: ";

inline constexpr std::string_view kSampleIsbn = "84-730555-8-6";
inline constexpr std::string_view kDefaultListPath = "d:isbns.txt";

// The page server: after its address (the first line), how to use and end
// it; a port it cannot listen at: kProblemStart, kCannotListen, the port.
inline constexpr std::string_view kServeHint = "Abra esa dirección en el navegador. Ctrl-C termina.";
// A second start while the page runs: the address, then this.
inline constexpr std::string_view kServeRunning = "La página ya estaba en marcha: se abre en el navegador.";
inline constexpr std::string_view kCannotListen = "no se puede escuchar en 127.0.0.1, puerto ";
inline constexpr std::string_view kServeAlone = "--serve no lleva listas ni otras opciones que --port";
inline constexpr std::string_view kPortOnlyWithServe = "--port solo va con --serve";
inline constexpr std::string_view kPortRange = " (de 1 a 65535)";

}  // namespace driver
