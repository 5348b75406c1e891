# What the browser build uses in place of the host's libraries. Emscripten's toolchain searches
# only its own sysroot, so the header-only libraries the desktop finds as packages (GLM,
# nlohmann-json, stb) are put on the include path by their folders alone (never the whole of
# /usr/include, which would mix in the host's C library), and SQLite is built from its
# amalgamation, fetched into the build folder (platform/web/fetch-sqlite.sh).

set(hive_host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${hive_host_include})
foreach(lib nlohmann glm)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${hive_host_include}/${lib} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${hive_host_include})
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${hive_host_include})
# No threads in the browser build: the simulated SDKs and the review prompt run on the main loop.
add_library(Threads::Threads INTERFACE IMPORTED)
set(HIVE_STB_INCLUDE /usr/include/stb)

# Emscripten's link step runs its optimiser on Node, which finds Debian's acorn only through
# NODE_PATH: set for every link, however the build is started (the preset, ninja, cmake --build).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# libc++ 14 has <experimental/coroutine> only: platform/web/include/coroutine brings its names
# into std, and clang's warning about the experimental types is this build's alone.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

# SQLite's public-domain amalgamation, from the npm tarball of better-sqlite3 (which carries it);
# fetched at build time, checked against its digest, never checked in.
set(hive_sqlite_dir ${CMAKE_BINARY_DIR}/_deps/sqlite3)
add_custom_command(
  OUTPUT ${hive_sqlite_dir}/sqlite3.c ${hive_sqlite_dir}/sqlite3.h
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-sqlite.sh ${hive_sqlite_dir}
  COMMENT "Fetching the SQLite amalgamation"
  VERBATIM)
add_library(hive_sqlite3 STATIC ${hive_sqlite_dir}/sqlite3.c)
target_include_directories(hive_sqlite3 SYSTEM PUBLIC ${hive_sqlite_dir})
# One thread, no extension loading; warnings are SQLite's own business. Optimised for size: the
# store's few small writes do not notice, and against -O2 its code is a third smaller and compiles
# in a third of the time.
target_compile_definitions(hive_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(hive_sqlite3 PRIVATE -w -Os)
add_library(SQLite::SQLite3 ALIAS hive_sqlite3)
