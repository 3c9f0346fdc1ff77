# Writes the linker's dynamic list for the program: the names the window
# module refers to or defines itself, so the program exports only what the
# module can bind to (one copy of the engine's code and state in the process),
# and the loader has a short table to search at every start.
#
#   cmake -DNM=... -DMODULE=liftsiege-sdl.so -DOUTPUT=exports.list -P module_exports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  # a versioned name belongs to a system library, never to the program
  if(name STREQUAL "" OR name MATCHES "@")
    continue()
  endif()
  string(APPEND list "  \"${name}\";\n")
endforeach()
string(APPEND list "};\n")
# left alone when unchanged, so the program is not linked again for nothing
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${list}" @ONLY)
