; The Windows installer: kurvix.exe, kurvix-render.exe, the licence and the README in
; Program Files\Kurvix, a Start-menu entry, and an uninstaller that takes all of it away again.
;   makensis -DSTAGE=<folder with the files> -DVERSION=<x.y> -DOUTFILE=<setup.exe> kurvix.nsi
; A 64-bit installer: a 32-bit one would put the files in the 32-bit view of the system.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Kurvix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kurvix"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kurvix"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}/kurvix.exe"
  File "${STAGE}/kurvix-render.exe"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/LICENSE-fonts.txt"
  File "${STAGE}/README.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kurvix.exe" "" "$INSTDIR\kurvix.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kurvix.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\kurvix.exe"
  Delete "$INSTDIR\kurvix-render.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSE-fonts.txt"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: anything the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
