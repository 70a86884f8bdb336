if(KIV_SANITIZE)
  string(REPLACE "," ";" _kiv_sanitizers "${KIV_SANITIZE}")
  foreach(_s IN LISTS _kiv_sanitizers)
    add_compile_options(-fsanitize=${_s})
    add_link_options(-fsanitize=${_s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# Coverage for libFuzzer in every library, so the harnesses of tests/fuzz can be built (clang only).
option(KIV_BUILD_FUZZERS "Build the libFuzzer harnesses of tests/fuzz (clang)" OFF)
if(KIV_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
