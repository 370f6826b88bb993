# The Windows build: the core, its unit tests and the win32 backend, cross-built
# with cmake/mingw-w64-x86_64.cmake into build-win/ (`make windows`). The tests
# run under wine (CMAKE_CROSSCOMPILING_EMULATOR) in a prefix of the build folder.
if(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "the Windows build is a cross build: configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake")
endif()
set(ZANFORA_PACKER "" CACHE FILEPATH "zanfora_pack_assets built for the build machine (the packer runs there)")
if(NOT EXISTS "${ZANFORA_PACKER}")
  message(FATAL_ERROR "ZANFORA_PACKER must name the build machine's zanfora_pack_assets")
endif()
set(ZANFORA_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "The wine prefix the tests run in")

# One self-contained executable: no libstdc++, libgcc or winpthread DLLs beside it.
add_link_options(-static)
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

include("${CMAKE_CURRENT_LIST_DIR}/third_party.cmake")

enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/cmake/wine-run.sh;${ZANFORA_WINEPREFIX}")
# Listing a program's tests needs wine too: at test time, when the prefix is ready.
set(ZANFORA_TEST_DISCOVERY DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
# Wine sees the build machine's files under the drive Z:.
set(ZANFORA_TEST_DIST_DIR "Z:${ZANFORA_DIST_DIR}")

add_subdirectory(tools)           # the packed page, through the native packer
add_subdirectory(src/lib/core)    # zanfora_core
add_subdirectory(tests/host)      # its unit tests
add_subdirectory(src/lib/win32)   # the backend, the executable and their tests
include("${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake")
