# Reads a program's import table and fails when it names a library that Windows might load from
# beside the program. Installers are started from download folders, where anything can lie next to
# them: only the libraries that the loader always takes from the system folder (the known DLLs) may
# be imported directly; everything else is loaded at run time from the system folder.
# cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -P check_import_table.cmake
# A script that include()s this one may set ALLOWED first, a narrower list of those libraries, and
# finds objdump's output in `dump` afterwards.
cmake_minimum_required(VERSION 3.25)
set(known_dlls
  advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll gdi32.dll imagehlp.dll
  imm32.dll kernel32.dll kernelbase.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ntdll.dll
  ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll
  shlwapi.dll user32.dll wldap32.dll ws2_32.dll)
if(DEFINED ALLOWED)
  set(known_dlls ${ALLOWED})
endif()
# Libraries that must never be imported, whatever a list of known DLLs says on some system.
set(run_time_only winhttp.dll gdiplus.dll wmp.dll mfplat.dll mf.dll mfreadwrite.dll)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "no import table found in ${PROGRAM}")
endif()
set(bad)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  message(STATUS "imports ${dll}")
  if(dll IN_LIST run_time_only OR NOT dll IN_LIST known_dlls)
    list(APPEND bad "${dll}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "imported directly although not always taken from the system folder: ${bad}")
endif()
