# Installing and packaging: `cmake --install build --prefix DIR` lays the game out in the standard
# places; `cpack` (in the build folder) makes a .deb. The executable finds its content in
# ../share/brenvolt/content relative to itself, so any prefix works.
include(GNUInstallDirs)

set(BRENVOLT_APP_ID io.github.brenvolt.Brenvolt)
set(BRENVOLT_ICON_SIZES 32 48 64 128 256)

# The hicolor PNGs are rasterised from the committed SVG at build time.
add_executable(brenvolt_icon tools/icon/main.cpp)
target_link_libraries(brenvolt_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image brenvolt_warnings)
set_target_properties(brenvolt_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_pngs)
foreach(size ${BRENVOLT_ICON_SIZES})
  list(APPEND icon_pngs ${CMAKE_BINARY_DIR}/icons/${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND brenvolt_icon ${CMAKE_SOURCE_DIR}/packaging/brenvolt.svg ${CMAKE_BINARY_DIR}/icons ${BRENVOLT_ICON_SIZES}
  DEPENDS brenvolt_icon ${CMAKE_SOURCE_DIR}/packaging/brenvolt.svg
  COMMENT "Rasterising the application icon")
add_custom_target(brenvolt_icons ALL DEPENDS ${icon_pngs})

install(TARGETS brenvolt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvolt/content
  PATTERN "README.md" EXCLUDE)
install(FILES packaging/${BRENVOLT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${BRENVOLT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/brenvolt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${BRENVOLT_APP_ID}.svg)
foreach(size ${BRENVOLT_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BRENVOLT_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brenvolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-view platformer: run, jump, grab ledges and swing on monkey bars")
set(CPACK_PACKAGE_CONTACT "Brenvolt developers <developers@brenvolt.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from the executable (dpkg-shlibdeps); the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
