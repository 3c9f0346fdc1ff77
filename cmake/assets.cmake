# The build tree mirrors the installed layout: bin/liftsiege beside
# share/liftsiege/, so the game finds its files the same way in both, and a
# moved build tree still has them.

include(GNUInstallDirs)

# ../share/liftsiege with the usual bin/ and share/
file(RELATIVE_PATH LIFTSIEGE_ASSETS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/liftsiege)
cmake_path(ABSOLUTE_PATH LIFTSIEGE_ASSETS_FROM_BIN BASE_DIRECTORY ${CMAKE_BINARY_DIR}/bin NORMALIZE
           OUTPUT_VARIABLE LIFTSIEGE_BUILD_ASSET_DIR)
# and ../lib/liftsiege for the window module, a private library of the game's
file(RELATIVE_PATH LIFTSIEGE_MODULE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/liftsiege)
cmake_path(ABSOLUTE_PATH LIFTSIEGE_MODULE_FROM_BIN BASE_DIRECTORY ${CMAKE_BINARY_DIR}/bin NORMALIZE
           OUTPUT_VARIABLE LIFTSIEGE_BUILD_MODULE_DIR)

file(GLOB_RECURSE liftsiege_asset_files CONFIGURE_DEPENDS ${LIFTSIEGE_ROOT}/assets/*)
# notes for whoever edits the sounds are not game data
list(FILTER liftsiege_asset_files EXCLUDE REGEX "\\.md$")
set(liftsiege_asset_copies)
foreach(source IN LISTS liftsiege_asset_files)
  file(RELATIVE_PATH relative ${LIFTSIEGE_ROOT}/assets ${source})
  set(copy ${LIFTSIEGE_BUILD_ASSET_DIR}/${relative})
  add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
                     DEPENDS ${source} VERBATIM)
  list(APPEND liftsiege_asset_copies ${copy})
endforeach()
add_custom_target(liftsiege_assets ALL DEPENDS ${liftsiege_asset_copies})
