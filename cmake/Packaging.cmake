# Installation layout and the Debian package (cpack -G DEB, scripts/package.sh).
# Installing builds nothing itself: scripts/package.sh builds only what the
# package holds, and a file that was not built fails the install loudly.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS vornfruit vornfruit-math RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vornfruit/assets FILES_MATCHING PATTERN "*.svg")
install(FILES packaging/vornfruit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vornfruit.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/vornfruit.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# PNG icons and compressed manual pages are made at build time; the tools
# for them are packaging tools, so a plain build goes without them.
find_program(VF_RSVG_CONVERT rsvg-convert)
find_program(VF_GZIP gzip)
set(VF_PACKAGING_FILES "")
if(VF_RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vornfruit.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${VF_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/packaging/vornfruit.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/vornfruit.svg VERBATIM)
    list(APPEND VF_PACKAGING_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: PNG icons not made (the SVG icon is installed)")
endif()
foreach(page vornfruit.6 vornfruit-math.6)
  set(src ${CMAKE_SOURCE_DIR}/docs/man/${page})
  if(VF_GZIP)
    set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
    # -n: no name or time inside, so the package builds the same twice.
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${VF_GZIP} -9n -c ${src} > ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND VF_PACKAGING_FILES ${out})
  else()
    set(out ${src})
  endif()
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
# Debian wants the changelog compressed beside the copyright.
if(VF_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${VF_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
  list(APPEND VF_PACKAGING_FILES ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(vornfruit_packaging_files ALL DEPENDS ${VF_PACKAGING_FILES})

set(CPACK_PACKAGE_NAME vornfruit)
set(CPACK_PACKAGE_VENDOR "Vorn Fruit developers")
set(CPACK_PACKAGE_CONTACT "Vorn Fruit developers <vornfruit@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fruit slot machine played for virtual coins")
set(CPACK_PACKAGE_DESCRIPTION "A single-player fruit slot machine: a 3 x 3 window of reels with eight pay\n lines, a double-up compare game with a jackpot, and simulated ad networks\n that pay free coins. Every coin is virtual; nothing is bought or paid out.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vornfruit)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vornfruit_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
