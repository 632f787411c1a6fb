// The functions of expat the spreadsheet and template readers call, each
// bound to libexpat at its first call (host/posix/library_calls.h): a run
// that reads no XML never loads it. Windows links expat itself.
#include <expat.h>

#include "host/posix/library_calls.h"

// Defines expat's public functions as thin forwarders, so code written against expat.h links to
// these definitions and needs no change. The first call of each goes through kExpat to
// library_function(), which opens the library and looks the symbol up; the address stays in that
// function's own static, and later calls jump straight through it. Arguments and results pass
// unchanged, and all parser state stays in the library. The lookup searches the opened library's
// handle, so it finds expat's function and not the forwarder of the same name.
constexpr host::posix::SharedLibrary kExpat{"libexpat.so.1"};

XML_Parser XMLCALL XML_ParserCreate(const XML_Char* encoding) {
    // The pointer's type comes from the header, but nothing ties it to the string: the two names
    // must agree, or a function is called with another's signature. If the lookup throws, the
    // static stays uninitialised and the next call tries again.
    static const auto call = kExpat.call<decltype(&XML_ParserCreate)>("XML_ParserCreate");
    return call(encoding);
}
XML_Parser XMLCALL XML_ParserCreateNS(const XML_Char* encoding, XML_Char separator) {
    static const auto call = kExpat.call<decltype(&XML_ParserCreateNS)>("XML_ParserCreateNS");
    return call(encoding, separator);
}
void XMLCALL XML_ParserFree(XML_Parser parser) {
    // Even a null parser reaches the lookup, so as a run's first expat call this would load the
    // library.
    static const auto call = kExpat.call<decltype(&XML_ParserFree)>("XML_ParserFree");
    call(parser);
}
void XMLCALL XML_SetUserData(XML_Parser parser, void* data) {
    static const auto call = kExpat.call<decltype(&XML_SetUserData)>("XML_SetUserData");
    call(parser, data);
}
void XMLCALL XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end) {
    static const auto call = kExpat.call<decltype(&XML_SetElementHandler)>("XML_SetElementHandler");
    call(parser, start, end);
}
void XMLCALL XML_SetCharacterDataHandler(XML_Parser parser, XML_CharacterDataHandler handler) {
    static const auto call = kExpat.call<decltype(&XML_SetCharacterDataHandler)>("XML_SetCharacterDataHandler");
    call(parser, handler);
}
void XMLCALL XML_SetDefaultHandlerExpand(XML_Parser parser, XML_DefaultHandler handler) {
    static const auto call = kExpat.call<decltype(&XML_SetDefaultHandlerExpand)>("XML_SetDefaultHandlerExpand");
    call(parser, handler);
}
// The width of XML_Index, like that of XML_Size, depends on XML_LARGE_SIZE: the header must be
// compiled with the library's own setting, as no linker compares them.
XML_Index XMLCALL XML_GetCurrentByteIndex(XML_Parser parser) {
    static const auto call = kExpat.call<decltype(&XML_GetCurrentByteIndex)>("XML_GetCurrentByteIndex");
    return call(parser);
}
void XMLCALL XML_SetStartDoctypeDeclHandler(XML_Parser parser, XML_StartDoctypeDeclHandler handler) {
    static const auto call = kExpat.call<decltype(&XML_SetStartDoctypeDeclHandler)>("XML_SetStartDoctypeDeclHandler");
    call(parser, handler);
}
void XMLCALL XML_SetEntityDeclHandler(XML_Parser parser, XML_EntityDeclHandler handler) {
    static const auto call = kExpat.call<decltype(&XML_SetEntityDeclHandler)>("XML_SetEntityDeclHandler");
    call(parser, handler);
}
int XMLCALL XML_SetParamEntityParsing(XML_Parser parser, enum XML_ParamEntityParsing parsing) {
    static const auto call = kExpat.call<decltype(&XML_SetParamEntityParsing)>("XML_SetParamEntityParsing");
    return call(parser, parsing);
}
// Handlers run inside this call, on its thread. One may enter another forwarder for the first
// time, since each has a separate static.
enum XML_Status XMLCALL XML_Parse(XML_Parser parser, const char* bytes, int length, int is_final) {
    static const auto call = kExpat.call<decltype(&XML_Parse)>("XML_Parse");
    return call(parser, bytes, length, is_final);
}
void* XMLCALL XML_GetBuffer(XML_Parser parser, int length) {
    static const auto call = kExpat.call<decltype(&XML_GetBuffer)>("XML_GetBuffer");
    return call(parser, length);
}
// Takes the bytes placed in the block XML_GetBuffer gave; `length` counts those filled, not those
// asked for.
enum XML_Status XMLCALL XML_ParseBuffer(XML_Parser parser, int length, int is_final) {
    static const auto call = kExpat.call<decltype(&XML_ParseBuffer)>("XML_ParseBuffer");
    return call(parser, length, is_final);
}
enum XML_Status XMLCALL XML_StopParser(XML_Parser parser, XML_Bool resumable) {
    static const auto call = kExpat.call<decltype(&XML_StopParser)>("XML_StopParser");
    return call(parser, resumable);
}
enum XML_Status XMLCALL XML_ResumeParser(XML_Parser parser) {
    static const auto call = kExpat.call<decltype(&XML_ResumeParser)>("XML_ResumeParser");
    return call(parser);
}
void XMLCALL XML_GetParsingStatus(XML_Parser parser, XML_ParsingStatus* status) {
    static const auto call = kExpat.call<decltype(&XML_GetParsingStatus)>("XML_GetParsingStatus");
    call(parser, status);
}
enum XML_Error XMLCALL XML_GetErrorCode(XML_Parser parser) {
    static const auto call = kExpat.call<decltype(&XML_GetErrorCode)>("XML_GetErrorCode");
    return call(parser);
}
XML_Size XMLCALL XML_GetCurrentLineNumber(XML_Parser parser) {
    static const auto call = kExpat.call<decltype(&XML_GetCurrentLineNumber)>("XML_GetCurrentLineNumber");
    return call(parser);
}
