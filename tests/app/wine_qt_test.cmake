# Runs one Qt Test program under Wine (cmake -P, with PROGRAM and EMULATOR set). Qt's test log does
# not reach a pipe there (with no console Qt sends it to the debugger), so the program writes it to a
# file beside itself, which is then printed for ctest to show.
get_filename_component(_dir "${PROGRAM}" DIRECTORY)
get_filename_component(_name "${PROGRAM}" NAME_WE)
set(_log "${_name}.log.txt")
file(REMOVE "${_dir}/${_log}")
execute_process(COMMAND "${EMULATOR}" "${PROGRAM}" -o "${_log},txt"
  WORKING_DIRECTORY "${_dir}"
  RESULT_VARIABLE _status)
if(EXISTS "${_dir}/${_log}")
  file(READ "${_dir}/${_log}" _text)
  message("${_text}")
else()
  message("(no test log written)")
endif()
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${_name} ended with status ${_status}")
endif()
