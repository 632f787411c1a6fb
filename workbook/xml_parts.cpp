#include "workbook/xml_parts.h"

#include <cstdint>
#include <exception>
#include <new>

#include <expat.h>

#include "workbook/workbook_problem.h"

namespace workbook {

struct XmlReading {
    XmlHandler* handler;
    XML_Parser parser = nullptr;
    bool declarations = false;
    std::exception_ptr failure = nullptr;
    // How far the parser has got (where its last event began) and how
    // much it has been given: the difference is an unfinished token.
    std::uint64_t reached = 0;
    std::uint64_t given = 0;
};

namespace {

// A prefixed name's separator ("table:table-cell").
constexpr char kPrefixSeparator = ':';

// Runs a handler's step; what it throws stops the parser and waits to be
// thrown again once expat has returned.
void note_position(XmlReading& reading) {
    reading.reached = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(reading.parser));
}

template <typename Step>
void guarded(void* data, Step step) {
    auto* reading = static_cast<XmlReading*>(data);
    note_position(*reading);
    if (reading->failure) return;
    try {
        step(*reading->handler);
    } catch (...) {
        reading->failure = std::current_exception();
        XML_StopParser(reading->parser, XML_FALSE);
    }
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    guarded(data, [&](XmlHandler& handler) { handler.start(name, attributes); });
}
void XMLCALL on_end(void* data, const XML_Char* name) {
    guarded(data, [&](XmlHandler& handler) { handler.end(name); });
    auto* reading = static_cast<XmlReading*>(data);
    if (!reading->failure && reading->handler->ready()) XML_StopParser(reading->parser, XML_TRUE);
}
void XMLCALL on_text(void* data, const XML_Char* text, int length) {
    guarded(data, [&](XmlHandler& handler) { handler.text(std::string_view(text, static_cast<std::size_t>(length))); });
}
// Whatever else the part holds (comments, processing instructions): only
// how far it has got.
void XMLCALL on_other(void* data, const XML_Char*, int) { note_position(*static_cast<XmlReading*>(data)); }
void XMLCALL on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* reading = static_cast<XmlReading*>(data);
    reading->declarations = true;
    XML_StopParser(reading->parser, XML_FALSE);
}

}  // namespace

void XmlPart::FreeParser::operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }

std::string_view local_name(std::string_view name) {
    const std::size_t separator = name.find(kPrefixSeparator);
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool is_namespace_declaration(std::string_view name) {
    return name.starts_with("xmlns") && (name.size() == 5 || name[5] == kPrefixSeparator);
}

const char* attribute(const char** attributes, std::string_view local) {
    for (; attributes && *attributes; attributes += 2)
        if (local_name(*attributes) == local && !is_namespace_declaration(*attributes)) return attributes[1];
    return nullptr;
}

XmlPart::XmlPart(ZipArchive& zip, const std::string& name, XmlHandler& handler)
    : zip_(zip), reading_(new XmlReading{&handler}) {
    if (!zip_.open(name)) throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook};
    // Namespaces are not resolved (each name expanded to its URI, copied for
    // every element and attribute, was most of the parser's time): a
    // workbook's elements are told by their local names.
    parser_.reset(XML_ParserCreate(nullptr));
    if (!parser_) throw std::bad_alloc();
    XML_Parser parser = parser_.get();
    reading_->parser = parser;
    XML_SetUserData(parser, reading_.get());
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    XML_SetStartDoctypeDeclHandler(parser, on_doctype);
    XML_SetDefaultHandlerExpand(parser, on_other);
}

XmlPart::~XmlPart() = default;

bool XmlPart::read_on() {
    XML_Parser parser = parser_.get();
    for (;;) {
        XML_ParsingStatus status;
        XML_GetParsingStatus(parser, &status);
        XML_Status result;
        if (status.parsing == XML_SUSPENDED) {
            result = XML_ResumeParser(parser);
        } else {
            if (ended_) return false;
            void* buffer = XML_GetBuffer(parser, static_cast<int>(kBlockBytes));
            if (!buffer) throw std::bad_alloc();
            const std::size_t count = zip_.read(static_cast<char*>(buffer), kBlockBytes);
            ended_ = count == 0;
            reading_->given += count;
            result = XML_ParseBuffer(parser, static_cast<int>(count), ended_);
        }
        if (result != XML_STATUS_ERROR && reading_->given > reading_->reached + kMostTokenBytes) {
            ended_ = true;
            throw WorkbookProblem{WorkbookProblem::Kind::kLongToken};
        }
        if (result == XML_STATUS_ERROR) {
            ended_ = true;
            if (reading_->failure) std::rethrow_exception(reading_->failure);
            if (reading_->declarations) throw WorkbookProblem{WorkbookProblem::Kind::kDeclarations};
            if (XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
            throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook};
        }
        if (result == XML_STATUS_SUSPENDED || reading_->handler->ready()) return true;
        if (ended_) return false;
    }
}

void read_xml_part(ZipArchive& zip, const std::string& name, XmlHandler& handler, bool optional) {
    if (optional && !zip.has(name)) return;
    XmlPart part(zip, name, handler);
    // A pause means nothing here: a handler that reports ready is simply resumed until the part
    // ends.
    while (part.read_on()) {
    }
}

}  // namespace workbook
