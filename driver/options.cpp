#include "driver/options.h"

#include <charconv>

namespace driver {
namespace {

bool parse_count(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 1;
}

Options wrong(std::string problem) {
    Options options;
    options.kind = Options::Kind::kWrong;
    options.problem = std::move(problem);
    return options;
}

}  // namespace

Options parse_options(const std::vector<std::string>& arguments) {
    Options options;
    if (arguments.empty() || arguments.front().empty() || arguments.front()[0] != '-') return options;
    const std::string& first = arguments.front();
    if (arguments.size() == 1) {
        if (first == "--help" || first == "-h") options.kind = Options::Kind::kHelp;
        if (first == "--version") options.kind = Options::Kind::kVersion;
        if (first == "--templates") options.kind = Options::Kind::kTemplates;
        if (options.kind != Options::Kind::kNone) return options;
    }

    bool have_sheet = false;
    bool have_list = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool is_option = word.size() > 1 && word[0] == '-';
        if (word == "--") {
            if (i + 2 != arguments.size()) return wrong(i + 1 == arguments.size() ? "falta la lista" : "sobra: " + arguments[i + 2]);
            options.sheet.list = arguments[i + 1];
            have_list = true;
            break;
        }
        if (!is_option) {
            if (have_list) return wrong("sobra: " + word);
            options.sheet.list = word;
            have_list = true;
            continue;
        }
        if (word == "--help" || word == "-h" || word == "--version" || word == "--templates")
            return wrong("la opción " + word + " va sola");
        if (word != "--sheet" && word != "--start" && word != "--copies" && word != "--output")
            return wrong("opción desconocida: " + word);
        if (i + 1 == arguments.size()) return wrong("falta el valor de " + word);
        const std::string& value = arguments[++i];
        if (word == "--sheet") {
            const auto sheet = label::sheet_template(value);
            if (!sheet) return wrong("plantilla desconocida: " + value + " (labelgen --templates las lista)");
            options.sheet.sheet = *sheet;
            have_sheet = true;
        } else if (word == "--start") {
            if (!parse_count(value, options.sheet.start)) return wrong("valor no válido de --start: " + value);
        } else if (word == "--copies") {
            if (!parse_count(value, options.sheet.copies)) return wrong("valor no válido de --copies: " + value);
        } else {
            if (value.empty()) return wrong("valor no válido de --output: (vacío)");
            options.sheet.output = value;
        }
    }
    if (!have_sheet) return wrong("falta --sheet PLANTILLA");
    if (!have_list) return wrong("falta la lista");
    const int cells = options.sheet.sheet.columns * options.sheet.sheet.rows;
    if (options.sheet.start > cells)
        return wrong("valor no válido de --start: " + std::to_string(options.sheet.start) + " (la hoja tiene " +
                     std::to_string(cells) + " etiquetas)");
    options.kind = Options::Kind::kSheet;
    return options;
}

std::string default_sheet_path(const std::string& list_path) {
    const auto slash = list_path.find_last_of("\\/");
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = list_path.rfind('.');
    const std::size_t name_end = dot == std::string::npos || dot <= name_at ? list_path.size() : dot;
    return list_path.substr(0, name_end) + "-etiquetas.pdf";
}

}  // namespace driver
