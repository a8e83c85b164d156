; The Windows installer: kurvix.exe, kurvix-render.exe, kurvix-worksheet.exe with its fonts,
; the licences and README.txt in Program Files\Kurvix, a Start-menu entry, on request a desktop shortcut, and an uninstaller
; that takes all of it away again.
;   makensis -DSTAGE=<folder with the files> -DVERSION=<x.y> -DOUTFILE=<setup.exe>
;            -DICON=<kurvix.ico> kurvix.nsi
; Silent: setup.exe /S [/DESKTOPSHORTCUT] [/D=<folder>] (/D last, without quotes). The uninstall
; entry's QuietUninstallString removes the program and returns when it is done.
; A 64-bit installer: a 32-bit one would put the files in the 32-bit view of the system.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NAME "Kurvix"
!define PUBLISHER "The Kurvix developers"
!define URL "https://kurvix.org/"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kurvix"

!ifdef SIGN_UNINSTALLER
  !uninstfinalize '"${SIGN_UNINSTALLER}" "%1"'
!endif

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

; The installer's and the uninstaller's own version information.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Kurvix ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" \
  "Copyright (C) 2026 the Kurvix developers. Licence GPL-3.0-or-later."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_TEXT_TOP "Kurvix is free software under the GNU General Public License, version 3 or later."
!define MUI_LICENSEPAGE_BUTTON "&Next >"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use Kurvix without accepting anything; the licence says how it may be passed on and changed."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run Kurvix"
!define MUI_FINISHPAGE_RUN_FUNCTION RunKurvix
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The program runs as the person at the desktop, not with the installer's rights.
Function RunKurvix
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\kurvix.exe"'
FunctionEnd

Section "Kurvix" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\kurvix.exe"
  File "${STAGE}\kurvix-render.exe"
  File "${STAGE}\kurvix-worksheet.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\LICENSE-fonts.txt"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\fonts"
  File "${STAGE}\fonts\DejaVuSerif.ttf"
  File "${STAGE}\fonts\DejaVuSerif-Bold.ttf"
  File "${STAGE}\fonts\LICENSE.txt"
  SetOutPath "$INSTDIR"
  ; An older installation's README, from before README.txt.
  Delete "$INSTDIR\README.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kurvix.exe" "" "$INSTDIR\kurvix.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kurvix.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "${URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; The uninstaller runs where it is (_?=): no copy of it is left in Temp, and a script that
  ; starts it waits until the program is gone (the uninstaller and the empty folder follow a
  ; moment later).
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetShellVarContext all
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\kurvix.exe" "" "$INSTDIR\kurvix.exe" 0
SectionEnd

LangString DESC_PROGRAM ${LANG_ENGLISH} "Kurvix, kurvix-render and its worksheets, with a Start-menu entry."
LangString DESC_DESKTOP ${LANG_ENGLISH} "A Kurvix shortcut on every user's desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_PROGRAM)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} $(DESC_DESKTOP)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; /DESKTOPSHORTCUT on the command line selects the desktop shortcut (for silent installs).
Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOPSHORTCUT" $R1
  IfErrors +2
  SectionSetFlags ${SecDesktop} ${SF_SELECTED}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  Delete "$INSTDIR\kurvix.exe"
  Delete "$INSTDIR\kurvix-render.exe"
  Delete "$INSTDIR\kurvix-worksheet.exe"
  Delete "$INSTDIR\fonts\DejaVuSerif.ttf"
  Delete "$INSTDIR\fonts\DejaVuSerif-Bold.ttf"
  Delete "$INSTDIR\fonts\LICENSE.txt"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSE-fonts.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\README.md"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Started without _?=, the uninstaller runs from a copy of itself in Temp. Only an empty
  ; folder goes: anything the user put there stays.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; What runs cannot take itself away: a hidden cmd.exe does, a moment after the end (the
  ; copy in Temp, and the uninstaller and the folder when they are still there).
  StrCpy $2 'ping -n 3 127.0.0.1 >nul & del /f /q "$INSTDIR\uninstall.exe" & rmdir "$INSTDIR"'
  StrLen $0 "$TEMP\~nsu"
  StrCpy $1 "$EXEDIR" $0
  ${If} $1 == "$TEMP\~nsu"
    StrCpy $2 '$2 & del /f /q "$EXEPATH" & rmdir "$EXEDIR"'
  ${EndIf}
  ; It starts in Temp: a folder it works in could not be removed.
  SetOutPath "$TEMP"
  ExecShell "" "$SYSDIR\cmd.exe" '/d /c $2' SW_HIDE
SectionEnd
