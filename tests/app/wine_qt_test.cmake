# Runs one Qt Test program under Wine (cmake -P, with PROGRAM and EMULATOR set). Qt's test log does
# not reach a pipe there (with no console Qt sends it to the debugger), so the program writes it to a
# file, which is then printed for ctest to show. The file lies in a fresh folder of this run, not
# beside the program: the same program may run twice at once (a second ctest, a run by hand).
get_filename_component(_dir "${PROGRAM}" DIRECTORY)
get_filename_component(_name "${PROGRAM}" NAME_WE)
execute_process(COMMAND mktemp -d "/tmp/${_name}-log.XXXXXXXX"
  OUTPUT_VARIABLE _folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _made)
if(NOT _made EQUAL 0)
  message(FATAL_ERROR "cannot make a folder for the test log of ${_name}")
endif()
set(_log "${_folder}/log.txt")
# Wine shows the host's root as drive Z:.
execute_process(COMMAND "${EMULATOR}" "${PROGRAM}" -o "Z:${_log},txt"
  WORKING_DIRECTORY "${_dir}"
  RESULT_VARIABLE _status)
if(EXISTS "${_log}")
  file(READ "${_log}" _text)
  message("${_text}")
else()
  message("(no test log written)")
endif()
file(REMOVE_RECURSE "${_folder}")
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${_name} ended with status ${_status}")
endif()
