# What `cmake --install` puts under a prefix: the game, its data, the menu entry, the icons
# drawn by the data generator, and the AppStream metainfo.
include(GNUInstallDirs)

set(DRIZZLE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/drizzleborne)
# The game finds its installed data from where it runs, so a prefix chosen at install time works.
file(RELATIVE_PATH DRIZZLE_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/drizzleborne)
target_compile_definitions(drizzleborne PRIVATE DRIZZLE_INSTALLED_DATA="${DRIZZLE_INSTALLED_DATA}")

install(TARGETS drizzleborne RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/FxFiles ${CMAKE_SOURCE_DIR}/data/Stage
                  ${CMAKE_SOURCE_DIR}/data/Resources
        DESTINATION ${DRIZZLE_DATA_DESTINATION}
        PATTERN ".generated" EXCLUDE PATTERN "*.bak" EXCLUDE PATTERN "*.tmp" EXCLUDE)

set(DRIZZLE_ICONS ${CMAKE_BINARY_DIR}/icons)
if(TARGET assetgen)
  add_custom_command(
    OUTPUT ${DRIZZLE_ICONS}/.generated
    COMMAND assetgen --icons ${DRIZZLE_ICONS}
    COMMAND ${CMAKE_COMMAND} -E touch ${DRIZZLE_ICONS}/.generated
    DEPENDS assetgen
    COMMENT "Drawing the desktop icons"
    VERBATIM)
  add_custom_target(icons ALL DEPENDS ${DRIZZLE_ICONS}/.generated)
  install(DIRECTORY ${DRIZZLE_ICONS}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/net.drizzleborne.Drizzleborne.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/net.drizzleborne.Drizzleborne.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
