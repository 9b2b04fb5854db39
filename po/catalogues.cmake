# The message catalogues: po/LANGUAGE.po (gettext's text format, the source) compiled with
# msgfmt into locale/LANGUAGE/LC_MESSAGES/drizzleborne.mo beside the program, where the game
# finds them in a build; an install puts them under share/locale.
find_program(MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS DRIZZLE_LANGUAGES REGEX "^[a-z]")
set(DRIZZLE_CATALOGUES)
foreach(language ${DRIZZLE_LANGUAGES})
  set(catalogue ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/drizzleborne.mo)
  add_custom_command(
    OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${catalogue} ${CMAKE_SOURCE_DIR}/po/${language}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${language}.po
    COMMENT "Compiling the ${language} messages"
    VERBATIM)
  list(APPEND DRIZZLE_CATALOGUES ${catalogue})
endforeach()
add_custom_target(catalogues ALL DEPENDS ${DRIZZLE_CATALOGUES})
add_dependencies(drizzleborne catalogues)
