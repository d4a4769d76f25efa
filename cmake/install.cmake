# `cmake --install BUILD [--prefix P]` installs the program as a desktop application:
#   LIBDIR/zentaphor/   Zentaphor, libApp.so and libAppWebEngine.so beside it (and the build's .env when there is one)
#   BINDIR/zentaphor    a link to the program
#   DATADIR/applications/app.zentaphor.Zentaphor.desktop, DATADIR/icons/hicolor/72x72/apps/app.zentaphor.Zentaphor.png
# The program finds libApp.so and .env beside itself (the link resolves to its folder).
include(GNUInstallDirs)
set(ZEN_APP_ID app.zentaphor.Zentaphor)
set(ZEN_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/zentaphor)

install(TARGETS Zentaphor RUNTIME DESTINATION ${ZEN_PROGRAM_DIR})
install(TARGETS App AppWebEngine LIBRARY DESTINATION ${ZEN_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/.env DESTINATION ${ZEN_PROGRAM_DIR} OPTIONAL)
file(RELATIVE_PATH zen_program_from_bindir /${CMAKE_INSTALL_BINDIR} /${ZEN_PROGRAM_DIR}/Zentaphor)
# The link and the entry are made at install time, under the prefix given then (`--prefix`, DESTDIR).
install(CODE "
  set(zen_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(zen_datadir \"${CMAKE_INSTALL_DATADIR}\")
  set(zen_link_target \"${zen_program_from_bindir}\")
  set(zen_entry_template \"${CMAKE_SOURCE_DIR}/host/${ZEN_APP_ID}.desktop.in\")
  set(zen_app_id \"${ZEN_APP_ID}\")")
install(CODE [[
  set(zen_link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${zen_bindir}/zentaphor")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${zen_bindir}")
  message(STATUS "Installing: ${zen_link}")
  file(CREATE_LINK "${zen_link_target}" "${zen_link}" SYMBOLIC)
  # The entry starts the program by its full path under the prefix.
  set(ZEN_EXEC "${CMAKE_INSTALL_PREFIX}/${zen_bindir}/zentaphor")
  set(zen_entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${zen_datadir}/applications/${zen_app_id}.desktop")
  message(STATUS "Installing: ${zen_entry}")
  configure_file("${zen_entry_template}" "${zen_entry}" @ONLY)
]])
install(FILES ${CMAKE_SOURCE_DIR}/assets/logo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/72x72/apps
        RENAME ${ZEN_APP_ID}.png)
