/* A file's owner and DACL as Windows itself reads and sets them, for the
 * wine tests (built there with MinGW-w64):
 *   file_security user          the SID of the user it runs as
 *   file_security show FILE     FILE's owner and DACL in SDDL (GetFileSecurityW)
 *   file_security set FILE SDDL FILE's owner and DACL set to SDDL's (SetFileSecurityW)
 * Built with -municode (wmain). Status 0, or 1 with nothing printed where a call fails. */
#ifndef UNICODE
#define UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <sddl.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static int user(void) {
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 1;
    BYTE buffer[512];
    DWORD size = 0;
    LPWSTR text = NULL;
    const BOOL got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    if (!got || !ConvertSidToStringSidW(((TOKEN_USER*)buffer)->User.Sid, &text)) return 1;
    wprintf(L"%ls\n", text);
    LocalFree(text);
    return 0;
}

static int show(const wchar_t* path) {
    const SECURITY_INFORMATION wanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(path, wanted, NULL, 0, &size);
    if (size == 0) return 1;
    PSECURITY_DESCRIPTOR descriptor = malloc(size);
    LPWSTR text = NULL;
    const BOOL got = descriptor != NULL && GetFileSecurityW(path, wanted, descriptor, size, &size) &&
                     ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, wanted, &text, NULL);
    free(descriptor);
    if (!got) return 1;
    wprintf(L"%ls\n", text);
    LocalFree(text);
    return 0;
}

static int set(const wchar_t* path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, NULL)) return 1;
    const BOOL set = SetFileSecurityW(path, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return set ? 0 : 1;
}

int wmain(int count, wchar_t** arguments) {
    if (count == 2 && wcscmp(arguments[1], L"user") == 0) return user();
    if (count == 3 && wcscmp(arguments[1], L"show") == 0) return show(arguments[2]);
    if (count == 4 && wcscmp(arguments[1], L"set") == 0) return set(arguments[2], arguments[3]);
    fputs("file_security user | show FILE | set FILE SDDL\n", stderr);
    return 2;
}
