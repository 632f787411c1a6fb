// Every sheet template the program knows, searchable: the built-ins first,
// then the label makers' database (document/template_database.h) as the
// user has it: read where it is installed (gLabels' folders under the host's
// data directories: libglabels-3.0/templates/ and glabels-qt/templates/), or
// from the files and folders (every *.xml in one) the user names instead.
// The database is read at run time, never copied into the program: it
// carries its own licence.
//
// Database templates are named by their maker and code ("Avery L7163",
// "Herma 4226"), in any case, spacing and hyphens (template_key). A
// built-in wins over a database template of the same maker and code, and
// the first of two database templates of one name wins. An "equiv"
// template takes the paper and labels of the part it names; one naming no
// part of the database is left out, as is one on a paper no file names.
// Rectangles are sheets (one or more grids) and rolls: a continuous roll,
// a template on a "roll", and a page holding just one label of its size,
// as label printers take them (a page a label). Round, elliptical and CD
// labels are listed with their shape, to be refused by name.
//
// Threads: a loaded catalogue is a value; reading it from several threads
// at once is safe.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.h"
#include "document/sheet_template.h"
#include "document/template_database.h"

namespace label {

struct TemplateEntry {
    SheetTemplate sheet;  // what a sheet is made on (for rectangles and rolls)
    std::string brand, part, description;
    LabelShape shape = LabelShape::kRectangle;
    bool builtin = false;
    std::string file;  // a database template's file, as read, and its line there
    long line = 0;
};

class TemplateCatalogue {
public:
    // The built-ins alone.
    TemplateCatalogue();

    // The built-ins and the database: from `paths` (files or folders), or
    // with none, where it is installed (none installed: the built-ins
    // alone). Throws TemplateFileError (with its file) for a file refused
    // or a path that names nothing, and the host's errors reading a file.
    static TemplateCatalogue load(host::FileSystem& files, const std::vector<std::string>& paths = {});

    // Built-ins first, then the database's, in the order read (files by
    // name, templates as each file lists them).
    const std::vector<TemplateEntry>& entries() const { return entries_; }
    // The template a name means: a built-in's name or code, or a maker and
    // code; none when it means none.
    const TemplateEntry* find(std::string_view name) const;
    // The templates whose name, codes, maker and code, or description hold
    // `text` (in any case; maker and code also in any spacing), in order;
    // every one for an empty text.
    std::vector<const TemplateEntry*> search(std::string_view text) const;
    // The files the database was read from, in order.
    const std::vector<std::string>& files() const { return files_; }
    // Where the database was looked for: the paths given, or the installed
    // folders that hold template files (none where none is installed).
    const std::vector<std::string>& places() const { return places_; }
    // How many templates the database gave (the built-ins left out).
    std::size_t database_size() const { return database_keys_.size(); }

private:
    std::vector<TemplateEntry> entries_;
    std::unordered_map<std::string, std::size_t> database_keys_;  // template_key of maker and code
    std::vector<std::string> files_;
    std::vector<std::string> places_;
};

}  // namespace label
