# What `cmake --install` puts under a prefix: the game, its data, its message catalogues, the
# menu entry, the icons drawn by the data generator, the AppStream metainfo and the man page.
include(GNUInstallDirs)

set(DRIZZLE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/drizzleborne)
# The game finds its installed data from where it runs, so a prefix chosen at install time works.
file(RELATIVE_PATH DRIZZLE_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/drizzleborne)
file(RELATIVE_PATH DRIZZLE_INSTALLED_LOCALE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
target_compile_definitions(drizzleborne PRIVATE DRIZZLE_INSTALLED_DATA="${DRIZZLE_INSTALLED_DATA}"
                                                DRIZZLE_INSTALLED_LOCALE="${DRIZZLE_INSTALLED_LOCALE}")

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
# The metainfo and the man page carry the build's version.
configure_file(${CMAKE_SOURCE_DIR}/dist/net.drizzleborne.Drizzleborne.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/net.drizzleborne.Drizzleborne.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/net.drizzleborne.Drizzleborne.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/dist/drizzleborne.6.in ${CMAKE_BINARY_DIR}/drizzleborne.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/drizzleborne.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(catalogue ${DRIZZLE_CATALOGUES})
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR}/locale ${catalogue})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${folder})
endforeach()
