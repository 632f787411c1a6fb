// The program as a process, answering the manual-mode prompt through a pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/expected_label.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::Child;
using testing_support::read_file;
using testing_support::TempDir;

const std::string kHelpScreen =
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
const std::string kFarewell = "\n   Espero que le haya sido de utilidad.\n";
const std::string kClosing = "     Terminado, puede cerrar esta ventana: [X]\n";

TEST(ManualMode, SampleLabelIsTheKeptFile) {
    TempDir dir;
    const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, kHelpScreen + "Generando 73055586.pdf    EAN= 9 788473 055581\n" + kClosing);
    EXPECT_EQ(read_file(dir / "73055586.pdf"), read_file(LABELGEN_SOURCE_DIR "/tests/data/73055586.pdf"));
    EXPECT_EQ(testing_support::list_directory(dir.path()), "73055586.pdf");
}

TEST(ManualMode, AnswersAreTakenAsThePromptExpects) {
    const struct {
        const char* input;
        int help_screens;    // how often the screen was shown
        const char* label;   // file written, or "" for none
        const char* isbn;    // its ISBN text
    } cases[] = {
        {"", 1, "", ""},                  // closed input: as Enter
        {"\n", 1, "", ""},
        {"   \t\n", 1, "", ""},
        {"84-730555-8-6 \n\n", 2, "", ""},  // 14 characters: asked again
        {"F\n\n", 2, "", ""},
        {"12345\n1\n", 2, "73055586.pdf", "84-730555-8-6"},
        {"  84-730555-8-6\n", 1, "73055586.pdf", "84-730555-8-6"},
        {"84-730555-8-6,xyz\n", 1, "73055586.pdf", "84-730555-8-6"},
        {"\"84-730555-8-6\",x\n", 1, "73055586.pdf", "84-730555-8-6"},
        {"\"0-306-40615-X\n", 1, "0640615X.pdf", "0-306-40615-X"},  // unclosed quote: to the end
        {"0-306-40615-X\r\n", 1, "0640615X.pdf", "0-306-40615-X"},
        {"84-730555-8-ñ\n", 1, "7305558ñ.pdf", "84-730555-8-ñ"},  // 13 characters, 14 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        const auto run = testing_support::run_program(Child{.input = c.input, .directory = dir.path()});
        EXPECT_EQ(run.exit_status, 0);
        std::size_t screens = 0;
        for (auto at = run.output.find(kHelpScreen); at != std::string::npos; at = run.output.find(kHelpScreen, at + 1))
            ++screens;
        EXPECT_EQ(screens, static_cast<std::size_t>(c.help_screens));
        EXPECT_EQ(testing_support::list_directory(dir.path()), c.label);
        if (*c.label == '\0') {
            EXPECT_TRUE(run.output.ends_with(kHelpScreen + kFarewell)) << run.output;
        } else {
            EXPECT_EQ(read_file(dir / c.label), testing_support::expected_label(c.isbn));
            EXPECT_TRUE(run.output.ends_with(kClosing));
        }
    }
}

TEST(ManualMode, FileNameCannotLeadElsewhere) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    const auto run = testing_support::run_program(Child{.input = "../sub/ab/1-2\n", .directory = dir / "sub"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(testing_support::list_directory(dir / "sub"), "ub_ab_12.pdf");
    EXPECT_NE(run.output.find("Generando ub_ab_12.pdf    EAN= 9 780000 000002"), std::string::npos);
}

// A process that may not write where it runs: as root, through an
// unprivileged user (with a copy of the program it can reach wherever the
// build tree is); otherwise through the directory's permissions.
Child refused_child(const TempDir& dir, const TempDir& bin, std::string input) {
    Child child{.input = std::move(input), .directory = dir.path()};
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    if (::geteuid() == 0) {
        child.program = (bin / "labelgen").string();
        std::filesystem::copy_file(testing_support::program_path(), child.program);
        std::filesystem::permissions(bin.path(), std::filesystem::perms(0755));
        child.wrapper = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    }
    return child;
}

TEST(ManualMode, UnwritableDirectoryIsAFatalError) {
    TempDir dir, bin;
    const auto run = testing_support::run_program(refused_child(dir, bin, "1\n"));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(run.output.ends_with(kHelpScreen + "\nError 75  at pgm-ctr: 310 \n")) << run.output;
    EXPECT_EQ(testing_support::list_directory(dir.path()), "");
}

TEST(ManualMode, FailedWriteKeepsTheExistingLabel) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing label" : "new label");
        TempDir dir;
        if (existing) testing_support::write_file(dir / "73055586.pdf", "an earlier label");
        const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path(), .file_size_limit = 1000});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.output.ends_with("Generando 73055586.pdf    EAN= 9 788473 055581\n\nError 61  at pgm-ctr: 330 \n"))
            << run.output;
        EXPECT_EQ(testing_support::list_directory(dir.path()), existing ? "73055586.pdf" : "");
        if (existing) {
            EXPECT_EQ(read_file(dir / "73055586.pdf"), "an earlier label");
        }
    }
}

TEST(ManualMode, ReplacedLabelHasPlainPermissions) {
    TempDir dir;
    testing_support::write_file(dir / "73055586.pdf", "an earlier label");
    std::filesystem::permissions(dir / "73055586.pdf", std::filesystem::perms(0600));
    const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(read_file(dir / "73055586.pdf"), testing_support::expected_label("84-730555-8-6"));
    EXPECT_EQ(std::filesystem::status(dir / "73055586.pdf").permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(testing_support::list_directory(dir.path()), "73055586.pdf");
}

}  // namespace
