# Third-party code of the Windows build, fetched by name from the registries
# into the build folder at configure time and never committed:
# - Brotli and libwebp: Debian's source packages (Debian's patches applied),
# - GoogleTest: Debian's sources in /usr/src/googletest,
# - nlohmann-json: Debian's header-only package (its headers copied, since the
#   build machine's /usr/include must stay out of a mingw build),
# - the WebView2 SDK: the NuGet package by name, restored by a throwaway project.
set(ZANFORA_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party")
set(ZANFORA_BROTLI_SOURCE "brotli=1.0.9-2")
set(ZANFORA_WEBP_SOURCE "libwebp=1.2.4-0.2+deb12u1")
set(ZANFORA_WEBVIEW2_VERSION "1.0.2903.40")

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

set(wv2_root "${ZANFORA_THIRD_PARTY}/nuget/microsoft.web.webview2/${ZANFORA_WEBVIEW2_VERSION}/build/native")
if(NOT EXISTS "${wv2_root}/include/WebView2.h")
  message(STATUS "Restoring Microsoft.Web.WebView2 ${ZANFORA_WEBVIEW2_VERSION} (NuGet)")
  set(restore "${ZANFORA_THIRD_PARTY}/nuget-restore")
  file(MAKE_DIRECTORY "${restore}")
  file(WRITE "${restore}/restore.csproj" "<Project Sdk=\"Microsoft.NET.Sdk\">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include=\"Microsoft.Web.WebView2\" Version=\"${ZANFORA_WEBVIEW2_VERSION}\" /></ItemGroup>
</Project>
")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
            dotnet restore "${restore}/restore.csproj" --packages "${ZANFORA_THIRD_PARTY}/nuget"
    RESULT_VARIABLE restored)
  if(NOT restored EQUAL 0 OR NOT EXISTS "${wv2_root}/include/WebView2.h")
    message(FATAL_ERROR "cannot restore Microsoft.Web.WebView2 ${ZANFORA_WEBVIEW2_VERSION} with dotnet")
  endif()
endif()
# WebView2.h asks for "EventToken.h"; mingw spells the header in lower case.
file(WRITE "${ZANFORA_THIRD_PARTY}/webview2-shim/EventToken.h" "#include <eventtoken.h>\n")
add_library(zanfora_webview2_sdk INTERFACE)
target_include_directories(zanfora_webview2_sdk SYSTEM INTERFACE
  "${wv2_root}/include" "${ZANFORA_THIRD_PARTY}/webview2-shim")
set(ZANFORA_WEBVIEW2_LOADER "${wv2_root}/x64/WebView2Loader.dll")
set(ZANFORA_WEBVIEW2_LICENSE "${wv2_root}/../../LICENSE.txt")

# ---- simdjson (the host's copy of the saved record reads JSON string literals with it) ----
# Debian's source package, pinned to bookworm's version; built from the single-header amalgamation
# it ships (singleheader/), the same code as Debian's libsimdjson.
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
# ---- end of simdjson ----
