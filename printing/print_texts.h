// The console texts of printing and of the printers' saved corrections
// (Spanish, as the program's users know them): the print step's line, a
// printer's refusal, the settings file's faults, and the bounds of a shift
// and a scale as the options and the settings file state them. The
// command line's other texts are in cli/console_texts.h, which includes
// these.
#pragma once

#include <array>
#include <string_view>

#include "host/file_system.h"
#include "printing/correction_bounds.h"
#include "text/composed_text.h"

namespace driver {

inline constexpr std::string_view kProblemStart = "labelgen: ";
// A sheet, cover, preview, settings file or the page's printed document
// that would be written through another user's symbolic link in a shared
// folder (host::RefusedLink): kProblemStart, this, the link's path.
// Nothing is written.
inline constexpr std::string_view kRefusedLink =
    "no se escribe a través del enlace simbólico de otro usuario en una carpeta compartida: ";
inline constexpr std::string_view kBadValue = "valor no válido de ";  // the option, ": ", the value
inline constexpr text::ComposedText kShiftBounds{"de ", text::Decimal{-kMostShift}, " a ", text::Decimal{kMostShift}};
inline constexpr text::ComposedText kShiftRange{" (DX;DY en mm, ", kShiftBounds, ")"};
inline constexpr text::ComposedText kScaleBounds{"de ", text::Decimal{100 - kMostScaleChange}, " a ",
                                                 text::Decimal{100 + kMostScaleChange}};
inline constexpr text::ComposedText kScaleRange{" (SX;SY en % del tamaño real, ", kScaleBounds, ")"};

// Printers' corrections (printing/printer_settings.h). Their file refused:
// kProblemStart, its path, ":", the line's number, ": ", one of these and
// the text it is about.
inline constexpr std::string_view kSettingsBadLine = "línea no válida: ";
inline constexpr std::string_view kSettingsTwice = "impresora repetida: ";
inline constexpr std::string_view kSettingsNoSection = "la impresora por omisión no tiene sección: ";
inline constexpr std::string_view kSettingsTooLarge = "el fichero es demasiado grande";
// A --save that waited kMostLockWaitSeconds for another run's save:
// kProblemStart, the file's path, ": ", this.
inline constexpr text::ComposedText kSettingsLocked{"otro labelgen lleva más de ", host::kMostLockWaitSeconds,
                                                    " s guardando en el fichero: no se ha guardado nada"};
inline constexpr std::string_view kNoSettingsFolder = "no se sabe dónde está la configuración del usuario (falta HOME)";
// --printer NAME with nothing saved for it: this, the name, kSavedInEnd, the path.
inline constexpr std::string_view kUnknownCorrection = "no hay corrección guardada para la impresora ";
inline constexpr std::string_view kSavedInEnd = " en ";
inline constexpr std::string_view kBadPrinterName = " (un nombre sin blancos alrededor, sin \"]\")";
// The settings file's head.
inline constexpr std::array<std::string_view, 4> kSettingsHead = {
    "# labelgen: la corrección de cada impresora, aplicada a sus hojas y rollos.",
    "# shift = DX;DY: mm a la derecha y abajo; scale = SX;SY: % del tamaño real",
    "# a lo ancho y a lo alto. default: la impresora de las hojas sin --printer.",
    "# Se puede editar a mano.",
};
// Saved: kCorrectionSaved, the name, kCorrectionSavedIn, the path.
inline constexpr std::string_view kCorrectionSaved = "Impresora ";
inline constexpr std::string_view kCorrectionSavedIn = ": corrección guardada en ";

// Printing. Sent: kPrinted, the job's number, kPrintedOn, the printer.
// Refused: kProblemStart, why, kPdfKept, the PDF's path.
inline constexpr std::string_view kPrinted = "Impresión: trabajo ";
inline constexpr std::string_view kPrintedOn = " en ";
inline constexpr std::string_view kNoSuchPrinter = "no existe la impresora ";  // and the name
inline constexpr std::string_view kNoDefaultPrinter = "no hay impresora predeterminada";
inline constexpr std::string_view kPrinterStopped = "la impresora está detenida: ";  // and the name
inline constexpr std::string_view kJobRejected = "la impresora ";  // the name, kJobRejectedEnd, the reason
inline constexpr std::string_view kJobRejectedEnd = " rechazó el trabajo: ";
inline constexpr std::string_view kNoPrintService = "el servicio de impresión rechazó el trabajo: ";  // the reason
inline constexpr std::string_view kNoPrintServer = "no responde el servicio de impresión en ";  // its address
// One that took the connection and then said nothing: kNoPrintServer, its
// address, kNoPrintAnswerWait, the seconds waited, kNoPrintAnswerEnd.
inline constexpr std::string_view kNoPrintAnswerWait = " tras ";
inline constexpr std::string_view kNoPrintAnswerEnd = " s de espera";
inline constexpr std::string_view kNoPrintLibrary = "falta la biblioteca de impresión ";  // its name
inline constexpr std::string_view kPdfKept = "; el PDF queda en ";
inline constexpr std::string_view kNoPrintingHere = "en Windows labelgen no imprime; abra e imprima al 100 % ";  // the path

}  // namespace driver
