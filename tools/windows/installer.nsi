; The program's installer for Windows, for one person, without administrator rights: the folder
; the zip is made of, into %LOCALAPPDATA%\Programs\Internet Cost, with a Start menu shortcut and
; an entry in Settings > Apps. tools/windows/make-installer.sh feeds it the folder's files.
;
; makensis -DVERSION=1.4.0 -DSOURCE=DIR -DOUTFILE=SETUP.exe installer.nsi, where DIR holds
; files.nsh and remove-files.nsh (the folder's files, in a sorted order) and size.nsh.
;
; Exit statuses, of the installer and of the uninstaller run in place (uninstall.exe _?=FOLDER):
; 0 done, 1 cancelled by the person, 2 stopped by an error, 3 refused because the installed
; program is running.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; The installer is the same, bit for bit, whenever and wherever it is made from the same folder.
SetDateSave off

!define NAME "Internet Cost"
!define PUBLISHER "Internet Cost developers"
!define PROGRAM "internet-cost.exe"
!define UNINSTALLER "uninstall.exe"
!define ENTRY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
!define RUNNING_STATUS 3
!include "${SOURCE}\size.nsh"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${ENTRY}" InstallLocation
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "${NAME}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 FileDescription "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=0 LegalCopyright "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh

!define MUI_ICON "${__FILEDIR__}\..\..\assets\internet-cost.ico"
!define MUI_UNICON "${__FILEDIR__}\..\..\assets\internet-cost.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Stops the installer or the uninstaller, touching nothing, while the program in FOLDER runs.
; Windows keeps a running program's file from being opened for writing by anyone (a sharing
; violation, error 32), Wine too; a program that is not there, or not running, opens.
!macro REFUSE_WHILE_RUNNING prefix
  Function ${prefix}RefuseWhileRunning
    Exch $0
    Push $1
    Push $2
    ${Do}
      System::Call 'kernel32::CreateFileW(w "$0\${PROGRAM}", i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p .r1 ?e'
      Pop $2
      ${If} $1 P<> -1
        System::Call 'kernel32::CloseHandle(p r1)'
        ${Break}
      ${EndIf}
      ${If} $2 <> 32
        ${Break}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${NAME} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${RUNNING_STATUS}
      Quit
      retry:
    ${Loop}
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro REFUSE_WHILE_RUNNING ""
!insertmacro REFUSE_WHILE_RUNNING "un."

Function .onInit
  ; Where an earlier version is installed, and where this one goes unless /D= says otherwise.
  ReadRegStr $0 HKCU "${ENTRY}" InstallLocation
  ${If} $0 != ""
    Push $0
    Call RefuseWhileRunning
  ${EndIf}
  Push $INSTDIR
  Call RefuseWhileRunning
FunctionEnd

Section
  ; The folder may have been chosen on the directory page since.
  Push $INSTDIR
  Call RefuseWhileRunning

  ; An earlier version is removed by its own uninstaller, which knows its files: none of them
  ; stays behind for this version to run beside.
  ReadRegStr $0 HKCU "${ENTRY}" InstallLocation
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${EndIf}
  ${If} ${FileExists} "$0\${UNINSTALLER}"
    ClearErrors
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
      DetailPrint "The installed version's uninstaller ended with status $1."
      SetErrorLevel 2
      Abort "The installed version of ${NAME} could not be removed."
    ${EndIf}
    ; Run in place, the uninstaller cannot remove itself.
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  !include "${SOURCE}\files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The shortcut starts the program in its own folder, with its own icon.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr HKCU "${ENTRY}" DisplayName "${NAME}"
  WriteRegStr HKCU "${ENTRY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${ENTRY}" Publisher "${PUBLISHER}"
  WriteRegStr HKCU "${ENTRY}" DisplayIcon "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${ENTRY}" InstallLocation "$INSTDIR"
  WriteRegStr HKCU "${ENTRY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${ENTRY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${ENTRY}" EstimatedSize ${SIZE_KB}
  WriteRegDWORD HKCU "${ENTRY}" NoModify 1
  WriteRegDWORD HKCU "${ENTRY}" NoRepair 1
SectionEnd

Function un.onInit
  Push $INSTDIR
  Call un.RefuseWhileRunning
FunctionEnd

Section Uninstall
  ; Only the files this version put there: anything else in the folder stays, and so does the
  ; folder then.
  !include "${SOURCE}\remove-files.nsh"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${ENTRY}"
SectionEnd
