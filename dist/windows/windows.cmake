# The Windows program and the release folder it is installed into: the program at the top, its
# data in data/, its message catalogues in locale/, the font it falls back on in fonts/, a
# README.txt. scripts/build-windows installs this, adds the DLLs its walk finds, and packs the
# zip and the installer.

set(DRIZZLE_VERSION ${PROJECT_VERSION})
string(REPLACE "." "," DRIZZLE_VERSION_COMMAS "${DRIZZLE_VERSION},0")
file(WRITE ${CMAKE_BINARY_DIR}/version.txt "${DRIZZLE_VERSION}\n")

# The icon is drawn by the Linux build's data generator (assetgen --icons).
set(DRIZZLE_ICON "" CACHE FILEPATH "drizzleborne.ico drawn by assetgen --icons")
if(NOT EXISTS "${DRIZZLE_ICON}")
  message(FATAL_ERROR "DRIZZLE_ICON names no icon file: build for Linux first (scripts/build)")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/drizzleborne.rc.in ${CMAKE_BINARY_DIR}/drizzleborne.rc @ONLY)

add_executable(drizzleborne WIN32 src/main.cpp ${CMAKE_BINARY_DIR}/drizzleborne.rc)
target_link_libraries(drizzleborne PRIVATE game)
# The program carries its C and C++ runtime (libgcc, libstdc++, winpthread) instead of their DLLs.
target_link_options(drizzleborne PRIVATE -static)
# The data and the catalogues sit beside the program, as the release unpacks it.
target_compile_definitions(drizzleborne PRIVATE DRIZZLE_INSTALLED_DATA="data" DRIZZLE_INSTALLED_LOCALE="locale")
include(po/catalogues.cmake)

install(TARGETS drizzleborne RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/FxFiles ${CMAKE_SOURCE_DIR}/data/Stage ${CMAKE_SOURCE_DIR}/data/Resources
        DESTINATION data
        PATTERN ".generated" EXCLUDE PATTERN "*.bak" EXCLUDE PATTERN "*.tmp" EXCLUDE)

install(DIRECTORY ${CMAKE_BINARY_DIR}/locale DESTINATION . FILES_MATCHING PATTERN "*.mo")

# Windows has no DejaVu Sans; the release brings the Linux machine's, with its licence.
find_file(DRIZZLE_DEJAVU DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT DRIZZLE_DEJAVU)
  message(FATAL_ERROR "DejaVuSans.ttf not found: install fonts-dejavu-core (scripts/deps)")
endif()
install(FILES ${DRIZZLE_DEJAVU} DESTINATION fonts)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION licenses RENAME DejaVu.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.txt DESTINATION .)
