; The Windows installer of labelgen, made on Linux by makensis (Debian's
; nsis) from the staged folder the build prepares (cmake/windows_installer.cmake):
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DICON=<.ico> -DOUTFILE=<setup.exe> labelgen.nsi
;
; For the user alone, with no administrator's rights, into
; %LOCALAPPDATA%\Programs\labelgen; run as administrator, for every user,
; into Program Files (/CURRENTUSER keeps it to the user even then). The
; Start menu and the desktop get "Etiquetas de libros" (the page, in the
; browser) and "Etiquetas de libros (lista)" (lists and stock sheets dropped
; onto it make an A4 sheet of labels); "Aplicaciones y características"
; lists it with its uninstaller, which removes every file installed here
; and leaves the user's settings (%APPDATA%\labelgen\printers.conf). /S
; installs and uninstalls silently; /D=FOLDER (last) installs elsewhere.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Etiquetas de libros"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\labelgen"
!define UNINSTALLER "desinstalar.exe"

Name "${PRODUCT} (labelgen ${VERSION})"
OutFile "${OUTFILE}"
BrandingText "labelgen ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "labelgen"
VIAddVersionKey /LANG=0 "FileDescription" "Instalador de labelgen: etiquetas de código de barras para libros"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "The labelgen developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 The labelgen developers, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Abrir ${PRODUCT} ahora"
!define MUI_FINISHPAGE_RUN_FUNCTION StartPage
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licencias\labelgen.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Var AllUsers

Function .onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${If} ${Errors}
        ; An administrator's token (run as administrator): every user's.
        UserInfo::GetAccountType
        Pop $R1
        ${If} $R1 == "Admin"
            StrCpy $AllUsers 1
        ${Else}
            StrCpy $AllUsers 0
        ${EndIf}
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    SetRegView 64
    ${If} $AllUsers == 1
        SetShellVarContext all
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\labelgen"
        ${EndIf}
    ${Else}
        SetShellVarContext current
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\labelgen"
        ${EndIf}
    ${EndIf}
FunctionEnd

Function StartPage
    Exec '"$INSTDIR\labelgen.exe" --serve'
FunctionEnd

Section "labelgen"
    ; A folder this install makes to hold its own (%LOCALAPPDATA%\Programs
    ; where no program has made it yet) goes with the uninstall.
    ${GetParent} "$INSTDIR" $R0
    StrCpy $R1 0
    ${IfNot} ${FileExists} "$R0\*.*"
        StrCpy $R1 1
    ${EndIf}
    SetOutPath "$INSTDIR"
    File "${STAGE}\labelgen.exe"
    SetOutPath "$INSTDIR\share\libglabels-3.0\templates"
    File "${STAGE}\share\libglabels-3.0\templates\*.xml"
    SetOutPath "$INSTDIR\fonts"
    File "${STAGE}\fonts\LiberationSans-Regular.ttf"
    SetOutPath "$INSTDIR\licencias"
    File "${STAGE}\licencias\*.txt"

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ; Shortcuts start in the user's Documents (of whoever opens them: the
    ; shell expands the variable), where the page's Imprimir leaves its
    ; PDF; a dropped list's labels go beside the list.
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
    !macro Shortcuts FOLDER
        CreateShortCut "${FOLDER}\${PRODUCT}.lnk" "$INSTDIR\labelgen.exe" "--serve" "$INSTDIR\labelgen.exe" 0 \
            SW_SHOWNORMAL "" "Abre la página de etiquetas en el navegador (cierre su ventana o pulse Ctrl-C en ella para terminar)"
        CreateShortCut "${FOLDER}\${PRODUCT} (lista).lnk" "$INSTDIR\labelgen.exe" "--sheet a4-3x7" "$INSTDIR\labelgen.exe" 0 \
            SW_SHOWNORMAL "" "Arrastre aquí listas de ISBN u hojas de existencias (.txt, .csv, .ods, .xlsx): una hoja A4 de etiquetas junto a cada una"
    !macroend
    !insertmacro Shortcuts "$SMPROGRAMS"
    !insertmacro Shortcuts "$DESKTOP"
    SetOutPath "$INSTDIR"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (labelgen)"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The labelgen developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\labelgen.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${If} $R1 == 1
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "ParentMade" 1
    ${EndIf}
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
    ; Every user's when the machine's list names this folder, else the user's.
    SetRegView 64
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} $R0 == $INSTDIR
        UserInfo::GetAccountType
        Pop $R1
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP "labelgen está instalado para todos los usuarios: desinstálelo como administrador." /SD IDOK
            Abort
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$INSTDIR\labelgen.exe"
    Delete "$INSTDIR\share\libglabels-3.0\templates\*.xml"
    RMDir "$INSTDIR\share\libglabels-3.0\templates"
    RMDir "$INSTDIR\share\libglabels-3.0"
    RMDir "$INSTDIR\share"
    Delete "$INSTDIR\fonts\LiberationSans-Regular.ttf"
    RMDir "$INSTDIR\fonts"
    Delete "$INSTDIR\licencias\*.txt"
    RMDir "$INSTDIR\licencias"
    !macro RemoveShortcuts FOLDER
        Delete "${FOLDER}\${PRODUCT}.lnk"
        Delete "${FOLDER}\${PRODUCT} (lista).lnk"
    !macroend
    !insertmacro RemoveShortcuts "$SMPROGRAMS"
    !insertmacro RemoveShortcuts "$DESKTOP"
    ReadRegDWORD $R0 SHCTX "${UNINSTALL_KEY}" "ParentMade"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${If} $R0 == 1
        ${GetParent} "$INSTDIR" $R1
        RMDir "$R1"
    ${EndIf}
SectionEnd
