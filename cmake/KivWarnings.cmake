# Warnings for our own targets only; third-party code (GoogleTest built from source) keeps its own.
add_library(kiv_warnings INTERFACE)
target_compile_options(kiv_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
if(WIN32)
  # Wide entry points and Unicode Win32 APIs everywhere; static runtime so programs need no extra DLL.
  target_compile_definitions(kiv_warnings INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                    _WIN32_WINNT=0x0A00)
  target_link_options(kiv_warnings INTERFACE -static -static-libgcc -static-libstdc++)
endif()
