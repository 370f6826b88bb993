# The Windows build: the core, its unit tests and the win32 backend. Either cross-built from Debian with
# cmake/mingw-w64-x86_64.cmake into build-win/ (`make windows`; the tests run under wine, through
# CMAKE_CROSSCOMPILING_EMULATOR, in a prefix of the build folder), or built on Windows itself with MSYS2's
# UCRT64 GCC (CMakePresets.json, preset windows-mingw), where the packer is built in the same tree.
if(CMAKE_CROSSCOMPILING)
  set(ZANFORA_PACKER "" CACHE FILEPATH "zanfora_pack_assets built for the build machine (the packer runs there)")
  if(NOT EXISTS "${ZANFORA_PACKER}")
    message(FATAL_ERROR "ZANFORA_PACKER must name the build machine's zanfora_pack_assets")
  endif()
  set(ZANFORA_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "The wine prefix the tests run in")
endif()
if(NOT EXISTS "${ZANFORA_DIST_DIR}/index.html")
  include("${CMAKE_CURRENT_LIST_DIR}/web-page.cmake")
endif()

# One self-contained executable: no libstdc++, libgcc or winpthread DLLs beside it.
add_link_options(-static)
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

include("${CMAKE_CURRENT_LIST_DIR}/third_party.cmake")

enable_testing()
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/cmake/wine-run.sh;${ZANFORA_WINEPREFIX}")
  # Listing a program's tests needs wine too: at test time, when the prefix is ready.
  set(ZANFORA_TEST_DISCOVERY DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  # Wine sees the build machine's files under the drive Z:.
  set(ZANFORA_BUILD_DRIVE "Z:")
else()
  set(ZANFORA_TEST_DISCOVERY DISCOVERY_TIMEOUT 120)
  set(ZANFORA_BUILD_DRIVE "")
endif()
set(ZANFORA_TEST_DIST_DIR "${ZANFORA_BUILD_DRIVE}${ZANFORA_DIST_DIR}")

add_subdirectory(tools)           # the packed page, through the build machine's packer
add_subdirectory(src/lib/core)    # zanfora_core
add_subdirectory(tests/host)      # its unit tests
add_subdirectory(src/lib/win32)   # the backend, the executable and their tests
include("${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake")
