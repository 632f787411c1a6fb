// The console texts the tests expect, as the program shows them with "\n"
// line ends: the manual-mode screen up to its prompt, the farewell and the
// closing message.
#pragma once

#include <string>

namespace testing_support {

inline const std::string kHelpScreen =
    "\n"
    "\n"
    "   Programa generador de etiquetas de códigos de barras\n"
    "   en formato PDF para libros, por Z. Orbel.   Modos:\n"
    "\n"
    "   Modo automático: Crear primero un fichero tipo texto simple\n"
    "   (tipo notepad) en el directorio que convenga, escribiendo\n"
    "   en él tantos ISBNs como se desee, uno en cada línea,\n"
    "   formados por diez dígitos separados por guiones donde\n"
    "   corresponda. Se graba y se arrastra sobre el icono MSDOS\n"
    "   de este programa. Se generarán los PDFs en el mismo\n"
    "   directorio que el fichero de texto anterior.\n"
    "\n"
    "   Modo manual:  Escriba los 10 dígitos del ISBN con sus tres\n"
    "   guiones seguido de <intro>, o sólo <intro> para salir.\n"
    "       ( poner: 1 + <intro> para obtener una muestra) \n"
    "   (Se generará:  73055586.pdf  en este mismo directorio)\n"
    "\n"
    "   Dígitos (y guiones): (total, 13) ? \n";
inline const std::string kFarewell = "\n   Espero que le haya sido de utilidad.\n";
inline const std::string kClosing = "     Terminado, puede cerrar esta ventana: [X]\n";

}  // namespace testing_support
