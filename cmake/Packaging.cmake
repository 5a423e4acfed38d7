# Installation into the usual places and the Debian packages built from it with CPack.
# Components: "client" (the orvane executable, its desktop entry, icons and AppStream metainfo) and
# "sandbox" (the demo server orvane-sandbox). `cmake --install` installs both; each becomes its own
# .deb, so the client package carries no server and the demo server can be installed beside it.
include(GNUInstallDirs)

set(ORVANE_APP_ID org.orvane.Client)
set(ORVANE_PACKAGE_CONTACT "Orvane developers <packages@orvane.invalid>"
    CACHE STRING "Maintainer of the Debian packages")
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
# The release this version is: the changelog, the manual pages and the AppStream release name it.
set(ORVANE_RELEASE_DATE 2026-12-14)
set(ORVANE_RELEASE_TIME "Mon, 14 Dec 2026 12:00:00 +0000")
find_program(GZIP gzip REQUIRED)

install(TARGETS orvane-sandbox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sandbox)

# Each package's copyright file and changelog (compressed as Debian wants them, without a time in
# the gzip header), and a manual page for each program, rendered from its own --help text.
set(doc_pages "")
function(orvane_package_documents package component)
  set(changelog ${CMAKE_BINARY_DIR}/doc/${package}/changelog)
  set(PACKAGE ${package})
  configure_file(${packaging_dir}/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
                     COMMAND ${GZIP} -9nf -k ${changelog}
                     DEPENDS ${changelog} VERBATIM)
  install(FILES ${packaging_dir}/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  set(doc_pages ${doc_pages} ${changelog}.gz PARENT_SCOPE)
endfunction()
function(orvane_manual_page program component summary)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} -DDATE=${ORVANE_RELEASE_DATE}
            -DEXTRA=${packaging_dir}/man/${program}.extra.roff -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/RenderManPage.cmake
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/RenderManPage.cmake ${packaging_dir}/man/${program}.extra.roff
    VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  set(doc_pages ${doc_pages} ${page}.gz PARENT_SCOPE)
endfunction()
orvane_package_documents(orvane-sandbox sandbox)
orvane_manual_page(orvane-sandbox sandbox "local stand-in of the Orvane platform server")

if(ORVANE_BUILD_GUI)
  target_compile_definitions(orvane PRIVATE ORVANE_APP_ID="${ORVANE_APP_ID}")
  install(TARGETS orvane orvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
  # The script interface's description, for callers that generate their proxies from it.
  install(FILES ${packaging_dir}/dbus/org.orvane.Client1.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces COMPONENT client)
  install(TARGETS orvane-sound orvane-charts LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvane COMPONENT client)
  install(FILES ${packaging_dir}/${ORVANE_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
  # The release it names is this version's.
  configure_file(${packaging_dir}/${ORVANE_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ORVANE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${ORVANE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT client)

  # The icon is drawn once as SVG; the fixed sizes are rendered from it at build time.
  set(icon_svg ${packaging_dir}/icons/${ORVANE_APP_ID}.svg)
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT client)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_pngs "")
  foreach(size 16 24 32 48 64 128 256)
    set(icon_dir ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(
      OUTPUT ${icon_dir}/${ORVANE_APP_ID}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${icon_dir}/${ORVANE_APP_ID}.png ${icon_svg}
      DEPENDS ${icon_svg}
      VERBATIM)
    list(APPEND icon_pngs ${icon_dir}/${ORVANE_APP_ID}.png)
    install(FILES ${icon_dir}/${ORVANE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT client)
  endforeach()
  add_custom_target(orvane_icons ALL DEPENDS ${icon_pngs})
  orvane_package_documents(orvane client)
  orvane_manual_page(orvane client "desktop client of the Orvane SMS verification-code platform")
  orvane_manual_page(orvane-cli client "drive the running Orvane client from a shell")
endif()
add_custom_target(orvane_documents ALL DEPENDS ${doc_pages})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "${ORVANE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies come from the shared libraries the executables link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME orvane)
# libcurl is loaded at run time (net/CurlApi.cpp: its GnuTLS build, else its OpenSSL build), so
# dpkg-shlibdeps does not see it; without Qt's own translations every standard button would read
# "OK" instead of "确定".
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libcurl3-gnutls | libcurl4, qt6-translations-l10n")
# One string each (a CMake list would join its lines with ";"): the first line is the synopsis.
string(CONCAT CPACK_COMPONENT_CLIENT_DESCRIPTION
       "desktop client of the Orvane SMS verification-code platform
"
       "Orvane用户端 takes phone numbers for a project, waits for their SMS, cuts
"
       "the verification code out of each message, copies it to the clipboard and
"
       "plays a sound. orvane-cli drives the running client from scripts over the
"
       "session bus.")
# Chinese texts need a CJK font; the sandbox package gives a local platform to try the client with.
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS orvane-sandbox)

set(CPACK_DEBIAN_SANDBOX_PACKAGE_NAME orvane-sandbox)
set(CPACK_DEBIAN_SANDBOX_PACKAGE_SECTION devel)
string(CONCAT CPACK_COMPONENT_SANDBOX_DESCRIPTION
       "local stand-in of the Orvane platform server\n"
       "A small HTTP server with demo accounts, projects, numbers and messages\n"
       "that speaks the platform's protocol, for trying out and testing the\n"
       "Orvane client.")

if(ORVANE_BUILD_GUI)
  set(CPACK_COMPONENTS_ALL client sandbox)
else()
  set(CPACK_COMPONENTS_ALL sandbox)
endif()
include(CPack)
