# Third-party code of the Windows build, from one of two places (ZANFORA_THIRD_PARTY_FROM):
# - "debian-sources" (the cross build from Debian, `make windows`): fetched by name into the build
#   folder at configure time and built in the tree, never committed: Brotli and libwebp from Debian's
#   source packages (Debian's patches applied), GoogleTest from Debian's /usr/src/googletest,
#   nlohmann-json's headers copied from Debian's package (the build machine's /usr/include must stay
#   out of a mingw build);
# - "system" (the build on Windows, MSYS2's UCRT64 packages of scripts/packages-msys2.txt, or a cross
#   build against a mingw prefix, scripts/windows-system-prefix.sh): installed packages found with
#   pkg-config and find_package, as on Linux.
# Either way the project's targets link the names the Linux build links. The WebView2 SDK is the
# NuGet package by name in both.
set(ZANFORA_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party")
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  set(default_from debian-sources)
else()
  set(default_from system)
endif()
set(ZANFORA_THIRD_PARTY_FROM "${default_from}" CACHE STRING "Where the Windows build's third-party code comes from")
set_property(CACHE ZANFORA_THIRD_PARTY_FROM PROPERTY STRINGS debian-sources system)
set(ZANFORA_BROTLI_SOURCE "brotli=1.0.9-2")
set(ZANFORA_WEBP_SOURCE "libwebp=1.2.4-0.2+deb12u1")
set(ZANFORA_WEBVIEW2_VERSION "1.0.2903.40")
# The package's SHA-512 as NuGet's catalog states it (the .nupkg.sha512 that dotnet restore keeps).
set(ZANFORA_WEBVIEW2_SHA512 "a432d2ae9ca66b7c723865e5c37028c32ed771e05d7896ee919cca2d574f085bf27e79fc3eb08bca5327e9ce39ea36b44dc38e6a5f0875009538d0d153638693")

if(ZANFORA_THIRD_PARTY_FROM STREQUAL "debian-sources")
  set(debian_src "${ZANFORA_THIRD_PARTY}/debian/src")
  if(NOT EXISTS "${debian_src}/brotli-1.0.9/CMakeLists.txt" OR NOT EXISTS "${debian_src}/libwebp-1.2.4/CMakeLists.txt")
    message(STATUS "Fetching ${ZANFORA_BROTLI_SOURCE} and ${ZANFORA_WEBP_SOURCE} (Debian sources)")
    execute_process(
      COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/fetch-debian-source.sh" "${ZANFORA_THIRD_PARTY}/debian"
              "${ZANFORA_BROTLI_SOURCE}" "${ZANFORA_WEBP_SOURCE}"
      RESULT_VARIABLE fetched)
    if(NOT fetched EQUAL 0)
      message(FATAL_ERROR "cannot fetch the Debian sources of Brotli and libwebp")
    endif()
  endif()

  # Third-party code keeps its own warnings out of the project's -Werror.
  set(BROTLI_BUNDLED_MODE ON CACHE BOOL "Brotli inside another project: libraries only" FORCE)
  set(BROTLI_DISABLE_TESTS ON CACHE BOOL "" FORCE)
  add_subdirectory("${debian_src}/brotli-1.0.9" "${ZANFORA_THIRD_PARTY}/build/brotli" EXCLUDE_FROM_ALL)
  foreach(option ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS)
    set(WEBP_BUILD_${option} OFF CACHE BOOL "" FORCE)
  endforeach()
  add_subdirectory("${debian_src}/libwebp-1.2.4" "${ZANFORA_THIRD_PARTY}/build/libwebp" EXCLUDE_FROM_ALL)

  # The names the project's targets link, as on Linux.
  add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
  set_target_properties(PkgConfig::BROTLI PROPERTIES
    INTERFACE_LINK_LIBRARIES "brotlienc-static;brotlidec-static;brotlicommon-static")
  add_library(PkgConfig::WEBP INTERFACE IMPORTED)
  set_target_properties(PkgConfig::WEBP PROPERTIES INTERFACE_LINK_LIBRARIES webp)

  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${ZANFORA_THIRD_PARTY}/build/googletest" EXCLUDE_FROM_ALL)

  file(COPY /usr/include/nlohmann DESTINATION "${ZANFORA_THIRD_PARTY}/include")
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZANFORA_THIRD_PARTY}/include")

  # The licences shipped with the program.
  set(ZANFORA_LICENSE_BROTLI "${debian_src}/brotli-1.0.9/LICENSE")
  set(ZANFORA_LICENSE_WEBP "${debian_src}/libwebp-1.2.4/COPYING")
  set(ZANFORA_LICENSE_WEBP_PATENTS "${debian_src}/libwebp-1.2.4/PATENTS")
  set(ZANFORA_LICENSE_NLOHMANN_JSON /usr/share/doc/nlohmann-json3-dev/copyright)

  # simdjson (the host's copy of the saved record reads JSON string literals with it): Debian's
  # source package, pinned to bookworm's version, built from the single-header amalgamation it ships
  # (singleheader/), the same code as Debian's libsimdjson.
  set(ZANFORA_SIMDJSON_SOURCE "simdjson=3.0.1-1")
  set(ZANFORA_SIMDJSON_DIR "${debian_src}/simdjson-3.0.1")
  if(NOT EXISTS "${ZANFORA_SIMDJSON_DIR}/singleheader/simdjson.cpp")
    message(STATUS "Fetching ${ZANFORA_SIMDJSON_SOURCE} (Debian source)")
    execute_process(
      COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/fetch-debian-source.sh" "${ZANFORA_THIRD_PARTY}/debian"
              "${ZANFORA_SIMDJSON_SOURCE}"
      RESULT_VARIABLE fetched)
    if(NOT fetched EQUAL 0 OR NOT EXISTS "${ZANFORA_SIMDJSON_DIR}/singleheader/simdjson.cpp")
      message(FATAL_ERROR "cannot fetch the Debian source of simdjson")
    endif()
  endif()
  add_library(zanfora_simdjson STATIC EXCLUDE_FROM_ALL "${ZANFORA_SIMDJSON_DIR}/singleheader/simdjson.cpp")
  # Its own warnings stay out of the project's -Werror: its header is a system one here.
  target_include_directories(zanfora_simdjson SYSTEM PUBLIC "${ZANFORA_SIMDJSON_DIR}/singleheader")
  add_library(simdjson::simdjson ALIAS zanfora_simdjson)
  set(ZANFORA_LICENSE_SIMDJSON "${ZANFORA_SIMDJSON_DIR}/LICENSE")
elseif(ZANFORA_THIRD_PARTY_FROM STREQUAL "system")
  find_package(PkgConfig REQUIRED)
  # The executable links statically (-static): the static flags name every library a package needs
  # (Brotli's common part, libwebp's sharpyuv), and plain -l names let the linker take the .a files.
  function(zanfora_static_package name)
    pkg_check_modules(${name} REQUIRED ${ARGN})
    add_library(PkgConfig::${name} INTERFACE IMPORTED)
    set_target_properties(PkgConfig::${name} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${${name}_STATIC_INCLUDE_DIRS}"
      INTERFACE_COMPILE_OPTIONS "${${name}_STATIC_CFLAGS_OTHER}"
      INTERFACE_LINK_DIRECTORIES "${${name}_STATIC_LIBRARY_DIRS}"
      INTERFACE_LINK_OPTIONS "${${name}_STATIC_LDFLAGS_OTHER}"
      INTERFACE_LINK_LIBRARIES "${${name}_STATIC_LIBRARIES}")
  endfunction()
  zanfora_static_package(BROTLI libbrotlienc libbrotlidec)
  zanfora_static_package(WEBP libwebp)
  find_package(GTest REQUIRED)
  find_package(nlohmann_json REQUIRED)
  # The licences shipped with the program, where packages put them (MSYS2: share/licenses/NAME).
  function(zanfora_license var package)
    find_file(${var} NAMES ${ARGN} PATH_SUFFIXES share/licenses/${package} share/doc/${package} REQUIRED)
  endfunction()
  zanfora_license(ZANFORA_LICENSE_BROTLI brotli LICENSE COPYING)
  zanfora_license(ZANFORA_LICENSE_WEBP libwebp COPYING LICENSE)
  zanfora_license(ZANFORA_LICENSE_WEBP_PATENTS libwebp PATENTS)
  zanfora_license(ZANFORA_LICENSE_NLOHMANN_JSON nlohmann-json LICENSE.MIT LICENSE copyright)
  zanfora_license(ZANFORA_LICENSE_SIMDJSON simdjson LICENSE)
  find_package(simdjson REQUIRED)
else()
  message(FATAL_ERROR "ZANFORA_THIRD_PARTY_FROM is \"${ZANFORA_THIRD_PARTY_FROM}\": debian-sources or system")
endif()

set(wv2_root "${ZANFORA_THIRD_PARTY}/nuget/microsoft.web.webview2/${ZANFORA_WEBVIEW2_VERSION}/build/native")
if(NOT EXISTS "${wv2_root}/include/WebView2.h")
  # dotnet where there is one (it checks the package against NuGet's own hash); otherwise the package
  # file itself from NuGet's flat container, checked against the pinned SHA-512, and unzipped as
  # dotnet would lay it out.
  set(wv2_package "${ZANFORA_THIRD_PARTY}/nuget/microsoft.web.webview2/${ZANFORA_WEBVIEW2_VERSION}")
  # Only the PATH is asked: CMake's own system folders would find a dotnet the developer did not choose.
  find_program(ZANFORA_DOTNET dotnet NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
  if(ZANFORA_DOTNET)
    message(STATUS "Restoring Microsoft.Web.WebView2 ${ZANFORA_WEBVIEW2_VERSION} (NuGet, dotnet restore)")
    set(restore "${ZANFORA_THIRD_PARTY}/nuget-restore")
    file(MAKE_DIRECTORY "${restore}")
    file(WRITE "${restore}/restore.csproj" "<Project Sdk=\"Microsoft.NET.Sdk\">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include=\"Microsoft.Web.WebView2\" Version=\"${ZANFORA_WEBVIEW2_VERSION}\" /></ItemGroup>
</Project>
")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
              "${ZANFORA_DOTNET}" restore "${restore}/restore.csproj" --packages "${ZANFORA_THIRD_PARTY}/nuget"
      RESULT_VARIABLE restored)
    if(NOT restored EQUAL 0 OR NOT EXISTS "${wv2_root}/include/WebView2.h")
      message(FATAL_ERROR "cannot restore Microsoft.Web.WebView2 ${ZANFORA_WEBVIEW2_VERSION} with dotnet")
    endif()
  else()
    set(wv2_name "microsoft.web.webview2.${ZANFORA_WEBVIEW2_VERSION}.nupkg")
    set(wv2_url "https://api.nuget.org/v3-flatcontainer/microsoft.web.webview2/${ZANFORA_WEBVIEW2_VERSION}/${wv2_name}")
    message(STATUS "Downloading Microsoft.Web.WebView2 ${ZANFORA_WEBVIEW2_VERSION} (NuGet, no dotnet on PATH)")
    set(wv2_file "${ZANFORA_THIRD_PARTY}/download/${wv2_name}")
    file(DOWNLOAD "${wv2_url}" "${wv2_file}" TLS_VERIFY ON STATUS downloaded)
    list(GET downloaded 0 download_code)
    if(NOT download_code EQUAL 0)
      list(GET downloaded 1 download_message)
      file(REMOVE "${wv2_file}")
      message(FATAL_ERROR "cannot download ${wv2_url}: ${download_message}")
    endif()
    # Checked here rather than by EXPECTED_HASH, whose mismatch lets the configure go on.
    file(SHA512 "${wv2_file}" wv2_sha512)
    if(NOT wv2_sha512 STREQUAL ZANFORA_WEBVIEW2_SHA512)
      file(REMOVE "${wv2_file}")
      message(FATAL_ERROR "${wv2_url} is not the package pinned here: SHA-512 ${wv2_sha512}, expected ${ZANFORA_WEBVIEW2_SHA512}")
    endif()
    # Unzipped beside, then moved into place whole: an interrupted configure leaves no half SDK.
    set(unpack "${ZANFORA_THIRD_PARTY}/download/webview2")
    file(REMOVE_RECURSE "${unpack}")
    file(MAKE_DIRECTORY "${unpack}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${wv2_file}"
      WORKING_DIRECTORY "${unpack}" RESULT_VARIABLE unpacked)
    if(NOT unpacked EQUAL 0 OR NOT EXISTS "${unpack}/build/native/include/WebView2.h")
      message(FATAL_ERROR "cannot unpack ${wv2_name}")
    endif()
    file(REMOVE_RECURSE "${wv2_package}")
    file(MAKE_DIRECTORY "${ZANFORA_THIRD_PARTY}/nuget/microsoft.web.webview2")
    file(RENAME "${unpack}" "${wv2_package}")
  endif()
endif()
# WebView2.h asks for "EventToken.h"; mingw spells the header in lower case.
file(WRITE "${ZANFORA_THIRD_PARTY}/webview2-shim/EventToken.h" "#include <eventtoken.h>\n")
add_library(zanfora_webview2_sdk INTERFACE)
target_include_directories(zanfora_webview2_sdk SYSTEM INTERFACE
  "${wv2_root}/include" "${ZANFORA_THIRD_PARTY}/webview2-shim")
set(ZANFORA_WEBVIEW2_LOADER "${wv2_root}/x64/WebView2Loader.dll")
set(ZANFORA_WEBVIEW2_LICENSE "${wv2_root}/../../LICENSE.txt")
