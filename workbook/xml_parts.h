// A workbook's XML parts read with expat, element by element, as they
// inflate. Names come as written, "prefix:local" or "local" (namespaces
// are not resolved: a workbook's elements and attributes are told by their
// local names); `local_name` gives the part after the prefix.
// A DOCTYPE stops the reading with WorkbookProblem::kDeclarations: no
// spreadsheet writes one, and without it no entity can be declared (the
// "billion laughs" of nested entities has nothing to grow from). Text that
// is no well-formed XML is kNotAWorkbook; a token (a start tag, a comment)
// longer than kMostTokenBytes is kLongToken, found within a block of its bound.
// Threads: one reading, one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "workbook/zip_archive.h"

struct XML_ParserStruct;

namespace workbook {

struct XmlReading;

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // attributes: name, value, name, value, ..., nullptr.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}
    // Whether the handler holds what its reader should take now: the
    // reading pauses at the end of the element that made it so.
    virtual bool ready() const { return false; }
};

std::string_view local_name(std::string_view name);
// Whether an attribute declares a namespace ("xmlns", "xmlns:r").
bool is_namespace_declaration(std::string_view name);
// The value of the attribute whose local name is `local` (namespace
// declarations aside); none: nullptr.
const char* attribute(const char** attributes, std::string_view local);

// The reading of one part, a block at a time. What a handler throws ends
// the reading and comes out of read_on() (never through expat's frames).
class XmlPart {
public:
    // Opens `name` in `zip`; a missing part is kNotAWorkbook.
    XmlPart(ZipArchive& zip, const std::string& name, XmlHandler& handler);
    ~XmlPart();
    // Reads on (kBlockBytes of the part at a time, as inflated) until the
    // handler is ready or the part has ended; false when it has ended.
    static constexpr std::size_t kBlockBytes = 16 * 1024;
    bool read_on();

private:
    struct FreeParser {
        void operator()(XML_ParserStruct* parser) const;
    };
    ZipArchive& zip_;
    std::unique_ptr<XmlReading> reading_;
    std::unique_ptr<XML_ParserStruct, FreeParser> parser_;
    bool ended_ = false;
};

// A whole part read to its end; a missing part is read as nothing when
// `optional`, else it is kNotAWorkbook.
void read_xml_part(ZipArchive& zip, const std::string& name, XmlHandler& handler, bool optional = false);

}  // namespace workbook
