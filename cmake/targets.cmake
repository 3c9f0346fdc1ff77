# Shared settings for the project's own targets. Library headers come in as
# system includes, so -Werror applies to our code only.

set(LIFTSIEGE_ROOT ${CMAKE_SOURCE_DIR})

# Our presets and CI turn this on. It stays off for anyone building another
# way (a packager, a newer or older compiler), whose new warnings must not
# stop the build.
option(LIFTSIEGE_WERROR "Treat compiler warnings as errors" OFF)

function(liftsiege_flags target)
  # Designated initialisers that leave fields at their defaults are how Def
  # structs are meant to be used, so that warning stays off.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 at -O3 (Release) sees a false overlap inside std::string's
    # operator+ ("-" + std::to_string(n)), reported from the library's
    # inlined code, where no pragma at the call reaches. The check is off
    # for that compiler at that level only: every other build keeps it.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
  if(LIFTSIEGE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(LIFTSIEGE_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
      # clang 14's check of calls through function pointers puts data before
      # each function that points across sections, which its assembler cannot
      # write for the split parts of an inline coroutine ("Cannot represent a
      # difference across sections"). The game calls no function through a
      # pointer of another type, so that one check is left out.
      target_compile_options(${target} PUBLIC -fno-sanitize=function)
    endif()
  endif()
endfunction()

# A static library made of every .cpp in DIR (its files may come and go
# without anyone editing a list).
function(liftsiege_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    # a module still without code links as an empty library
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${LIFTSIEGE_ROOT})
  liftsiege_flags(${name})
endfunction()

# One GoogleTest binary made of every .cpp in DIR.
function(liftsiege_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  liftsiege_flags(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE LIFTSIEGE_SOURCE_DIR="${LIFTSIEGE_ROOT}")
  # A table's cases are named by their name generators; without NO_PRETTY_VALUES
  # CMake would add each parameter as GoogleTest prints it, for a struct its
  # bytes, which differ from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
