// The program's console texts (Spanish, as its users know them).
#pragma once

#include <array>
#include <string_view>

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
// After the progress line of a label whose text is not a valid ISBN:
// kWarning, the text, kNotValid, and where the text's shape has a check
// character, kShouldBe, that character and kShouldBeEnd.
inline constexpr std::string_view kWarning = "     Aviso: ";
inline constexpr std::string_view kNotValid = " no es un ISBN válido";
inline constexpr std::string_view kShouldBe = " (su carácter de control sería ";
inline constexpr std::string_view kShouldBeEnd = ")";

inline constexpr std::string_view kSampleIsbn = "84-730555-8-6";
inline constexpr std::string_view kDefaultListPath = "d:isbns.txt";

}  // namespace driver
