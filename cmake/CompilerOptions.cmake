# Warning and sanitizer flags shared by every target of the project.
add_library(orvane_options INTERFACE)
target_compile_options(orvane_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
# GCC 12 reports std::string assignments of short literals as overlapping copies at -O2
# (GCC bug 105329), a false alarm inside the standard library.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orvane_options INTERFACE -Wno-restrict)
endif()
if(ORVANE_WERROR)
  target_compile_options(orvane_options INTERFACE -Werror)
endif()
if(ORVANE_SANITIZE)
  target_compile_options(orvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised reads inside
  # the standard library (std::regex, std::function) that are not there.
  target_compile_options(orvane_options INTERFACE -Wno-maybe-uninitialized)
  target_link_options(orvane_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORVANE_TSAN)
  if(ORVANE_SANITIZE)
    message(FATAL_ERROR "ORVANE_TSAN and ORVANE_SANITIZE cannot be combined: ThreadSanitizer excludes AddressSanitizer")
  endif()
  target_compile_options(orvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(orvane_options INTERFACE -fsanitize=thread)
endif()
# Release builds (the package, the benchmarks) are optimised across files: the client is about a
# seventh smaller, and less of it is resident. Sanitized builds and the tests' builds are not.
option(ORVANE_LTO "Optimise Release builds across files (link-time optimisation)" ON)
if(ORVANE_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT lto_supported OUTPUT lto_output LANGUAGES C CXX)
  if(lto_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "No link-time optimisation: ${lto_output}")
  endif()
endif()
