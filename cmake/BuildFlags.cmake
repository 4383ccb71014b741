# SPDX-License-Identifier: MIT
# Settings for the targets built here, as INTERFACE targets that each target
# links privately; none of them reaches a project that uses this one.

# Warnings, and errors for them where the build asks (the test preset).
add_library(unionfind_build_flags INTERFACE)
target_compile_options(unionfind_build_flags INTERFACE
  -Wall -Wextra -Wpedantic $<$<BOOL:${UNIONFIND_WERROR}>:-Werror>)

# Emscripten turns C++ exceptions off unless asked; the dialogue answers an
# allocation that fails (bad_alloc) with a message.
if(EMSCRIPTEN)
  target_compile_options(unionfind_build_flags INTERFACE -fexceptions)
  target_link_options(unionfind_build_flags INTERFACE -fexceptions)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer, for the test preset.
if(UNIONFIND_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(unionfind_build_flags INTERFACE ${sanitizers})
  target_link_options(unionfind_build_flags INTERFACE ${sanitizers})
endif()

# ThreadSanitizer, for the tsan preset.
if(UNIONFIND_SANITIZE_THREADS)
  set(sanitizers -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(unionfind_build_flags INTERFACE ${sanitizers})
  target_link_options(unionfind_build_flags INTERFACE ${sanitizers})
endif()

# Coverage for libFuzzer on every target, and the fuzzing engine itself for
# the targets that link unionfind_fuzzer.
if(UNIONFIND_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: install the Debian packages clang and libclang-rt-14-dev")
  endif()
  set(instrument -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_compile_options(unionfind_build_flags INTERFACE ${instrument})
  target_link_options(unionfind_build_flags INTERFACE -fsanitize=address,undefined)
  add_library(unionfind_fuzzer INTERFACE)
  target_link_options(unionfind_fuzzer INTERFACE -fsanitize=fuzzer)
endif()
