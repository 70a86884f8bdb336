# Reads the manifest embedded in a Windows program and fails unless it runs with the invoking
# user's rights and takes paths longer than 260 characters: archives made on other systems hold
# deeper trees than the old Windows limit.
# cmake -DPROGRAM=<exe> -P check_manifest.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${PROGRAM}" invoker REGEX "requestedExecutionLevel level=\"asInvoker\"")
file(STRINGS "${PROGRAM}" long_paths REGEX "<longPathAware[^>]*>true</longPathAware>")
if(NOT invoker)
  message(FATAL_ERROR "${PROGRAM}: the manifest does not ask for the invoking user's rights")
endif()
if(NOT long_paths)
  message(FATAL_ERROR "${PROGRAM}: the manifest does not declare long paths")
endif()
