// The fixed text of every label file, line by line (PDF 1.4, ISO 32000-1's
// predecessor, one page of 122 by 95 points). The cross-reference offsets in
// lines 55..61 hold because every line ends with a single LF.
#pragma once

#include <array>
#include <string_view>

namespace label {

inline constexpr std::string_view kLengthMarker = "***";
inline constexpr std::string_view kCaptionMarker = "ET";
inline constexpr std::string_view kStartxrefPlaceholder = "1999";

inline constexpr std::array<std::string_view, 68> kPdfTemplate = {
    "%PDF-1.4",
    "%\xE2\xE3\xCF\xD3",
    "1 0 obj",
    "<</Outlines 2 0 R",
    "/Pages 3 0 R",
    "/Type /Catalog",
    ">>",
    "endobj",
    "2 0 obj",
    "<</Type /Outlines",
    "/Count 0",
    ">>",
    "endobj",
    "3 0 obj",
    "<</Kids [4 0 R]",
    "/Type /Pages",
    "/Count 1",
    ">>",
    "endobj",
    "4 0 obj",
    "<</Parent 3 0 R",
    "/Resources <</Font <</F1 5 0 R",
    ">>",
    "/ProcSet 6 0 R",
    ">>",
    "/MediaBox [0 0 122 95]",
    "/Type /Page",
    "/Contents 7 0 R",
    ">>",
    "endobj",
    "5 0 obj",
    "<</BaseFont /Helvetica",
    "/Subtype /Type1",
    "/Name /F1",
    "/Type /Font",
    "/Encoding /MacRomanEncoding",
    ">>",
    "endobj",
    "6 0 obj",
    "[/PDF /Text]",
    "endobj",
    "7 0 obj",
    "***",
    "<</Length 1998",
    ">>",
    "stream",
    "BT",
    "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc",
    "ET",
    "endstream",
    "endobj",
    "xref",
    "0 8",
    "0000000000 65535 f ",
    "0000000015 00000 n ",
    "0000000079 00000 n ",
    "0000000124 00000 n ",
    "0000000180 00000 n ",
    "0000000317 00000 n ",
    "0000000424 00000 n ",
    "0000000452 00000 n ",
    "trailer",
    "<</Root 1 0 R",
    "/Size 8",
    ">>",
    "startxref",
    "1999",
    "%%EOF",
};

}  // namespace label
