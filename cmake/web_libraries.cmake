# The browser build's libraries: built with emscripten by scripts/web into
# LIFTSIEGE_WEB_PREFIX, the header-only ones copied there from the host.

set(LIFTSIEGE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the browser")
set(LIFTSIEGE_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the browser game is written")
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "LIFTSIEGE_WEB needs emscripten's toolchain: build with scripts/web")
endif()
if(NOT EXISTS "${LIFTSIEGE_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "no libraries in LIFTSIEGE_WEB_PREFIX='${LIFTSIEGE_WEB_PREFIX}': build with scripts/web")
endif()

list(PREPEND CMAKE_PREFIX_PATH "${LIFTSIEGE_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${LIFTSIEGE_WEB_PREFIX}")
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(SDL2_ttf 2.20 REQUIRED CONFIG)
find_package(SDL2_mixer 2.6 REQUIRED CONFIG)
# SDL_image decodes PNG with its bundled decoder here, yet its package file
# still asks for libpng: there is nothing of it to link
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
find_package(ZLIB 1.2.9 REQUIRED)
# FreeType's gzip reader carries its own copy of zlib's CRC-32 functions. zlib
# comes after FreeType on the link line, so that copy serves the store as well
# and zlib's own is never linked beside it (a duplicate symbol)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
# static builds of the SDL libraries name their targets -static
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image)
  if(NOT TARGET ${lib})
    add_library(${lib} ALIAS ${lib}-static)
  endif()
endforeach()

function(liftsiege_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${LIFTSIEGE_WEB_PREFIX}/include")
  if(ARGN)
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()
liftsiege_web_library(glm::glm)
liftsiege_web_library(nlohmann_json::nlohmann_json)
liftsiege_web_library(CLI11::CLI11)
liftsiege_web_library(SQLite::SQLite3 "${LIFTSIEGE_WEB_PREFIX}/lib/libsqlite3.a")
set(LIFTSIEGE_BENCH OFF)
# what the browser's older C++ library lacks (app/web/compat), found before it
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/app/web/compat)
# Exceptions: only the files that catch one are built to (liftsiege_web_exceptions
# in app/web), since the browser's way of catching slows every call that could throw.
add_link_options(-fexceptions)
# the coroutines of the older C++ library (app/web/compat/coroutine) work as they are
add_compile_options(-Wno-deprecated-experimental-coroutine)
