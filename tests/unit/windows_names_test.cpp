// Windows' device names, as the Windows host names its labels: checked here
// on any system (the Windows program itself under wine, tests/windows).
#include "host/windows/windows_names.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsNames, ALabelNeverTakesADevicesName) {
    const struct {
        const char* stem;
        const char* file_name;
    } cases[] = {
        {"73055586", "73055586.pdf"},
        {"CON", "_CON.pdf"},
        {"nul", "_nul.pdf"},
        {"Aux.ab", "_Aux.ab.pdf"},
        {"PRN", "_PRN.pdf"},
        // Blanks before the extension are nothing to Windows.
        {"CON  .ab", "_CON  .ab.pdf"},
        {"NUL  . b", "_NUL  . b.pdf"},
        {"CONIN$.a", "_CONIN$.a.pdf"},
        {"conout$", "_conout$.pdf"},
        {"COM1", "_COM1.pdf"},
        {"lpt9.x", "_lpt9.x.pdf"},
        {"COM0", "_COM0.pdf"},
        {"COM\xC2\xB9", "_COM\xC2\xB9.pdf"},     // COM¹
        {"LPT\xC2\xB3.a", "_LPT\xC2\xB3.a.pdf"},  // LPT³
        // Not devices: longer names, a blank in front, other superscripts.
        {"CONS", "CONS.pdf"},
        {"COM10", "COM10.pdf"},
        {"CONIN", "CONIN.pdf"},
        {" CON", " CON.pdf"},
        {"1CON.ab", "1CON.ab.pdf"},
        {"COM\xE2\x81\xB4", "COM\xE2\x81\xB4.pdf"},  // COM⁴
        {"LPT", "LPT.pdf"},
        // What Windows names cannot hold.
        {"a<b>c?*", "a_b_c__.pdf"},
        {"NUL|", "NUL_.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(host::windows::label_file_name(c.stem), c.file_name);
        EXPECT_FALSE(host::windows::is_device_name(c.file_name));
    }
}

}  // namespace
