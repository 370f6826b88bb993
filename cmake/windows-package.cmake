# The Windows package (`make windows-package`, CPack in build-win/): a zip and an NSIS installer,
# each with zanfora.exe, Microsoft's WebView2Loader.dll and the licences of everything shipped.
# Only the component "zanfora" is packed: the third-party builds bring install rules of their own.
set(wv2_package "${ZANFORA_THIRD_PARTY}/nuget/microsoft.web.webview2/${ZANFORA_WEBVIEW2_VERSION}")
install(TARGETS zanfora RUNTIME DESTINATION . COMPONENT zanfora)
install(FILES "${ZANFORA_WEBVIEW2_LOADER}" DESTINATION . COMPONENT zanfora)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION licenses RENAME zanfora.txt COMPONENT zanfora)
install(FILES "${wv2_package}/LICENSE.txt" DESTINATION licenses RENAME WebView2Loader.txt COMPONENT zanfora)
install(FILES "${wv2_package}/NOTICE.txt" DESTINATION licenses RENAME WebView2Loader-notice.txt COMPONENT zanfora)
install(FILES "${ZANFORA_LICENSE_BROTLI}" DESTINATION licenses RENAME brotli.txt COMPONENT zanfora)
install(FILES "${ZANFORA_LICENSE_WEBP}" DESTINATION licenses RENAME libwebp.txt COMPONENT zanfora)
install(FILES "${ZANFORA_LICENSE_WEBP_PATENTS}" DESTINATION licenses RENAME libwebp-patents.txt COMPONENT zanfora)
install(FILES "${ZANFORA_LICENSE_NLOHMANN_JSON}" DESTINATION licenses RENAME nlohmann-json.txt COMPONENT zanfora)
install(FILES "${ZANFORA_LICENSE_SIMDJSON}" DESTINATION licenses RENAME simdjson.txt COMPONENT zanfora)

set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};zanfora;/")
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME zanfora)
set(CPACK_PACKAGE_VENDOR pelluvia)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zanfora Desktop: an editor for thumbnails, link-preview cards and story images")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zanfora Desktop")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "com.pelluvia.zanfora")
set(CPACK_STRIP_FILES ON)
# The installer: 64-bit Program Files, a Start-menu entry for the program, an uninstaller.
# A 64-bit installer as well (NSIS's amd64 stub): it writes the 64-bit registry and Program Files, and
# runs where only 64-bit programs do (as in a wine prefix without its 32-bit half).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Zanfora Desktop")
set(CPACK_NSIS_DISPLAY_NAME "Zanfora Desktop")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES "zanfora;Zanfora Desktop")
set(CPACK_NSIS_INSTALLED_ICON_NAME "zanfora.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "zanfora.exe")
include(CPack)
