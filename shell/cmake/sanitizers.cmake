# The sanitizer builds, with clang only: VITROVA_SANITIZE runs the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (any undefined behaviour ends the process);
# VITROVA_FUZZ adds libFuzzer's coverage to every library and builds the targets of fuzz/.
if(VITROVA_SANITIZE OR VITROVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The sanitizer and fuzz builds need clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
if(VITROVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
