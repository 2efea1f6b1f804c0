# SANITIZE=ON (clang only): every target is built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the first report ends the process, and the
# standard library checks its indices. The code also carries the fuzzer's
# coverage marks, so fuzz targets may link the libraries as they are.
option(SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and fuzz coverage" OFF)

if(SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SANITIZE needs clang (libFuzzer and the sanitizer runtimes)")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
