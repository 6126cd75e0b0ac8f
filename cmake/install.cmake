# Installation. Vantor keeps its settings (vantor.ini) and its password store (suprt.dll) beside
# the executable, so the program gets a folder of its own, PREFIX/lib/vantor, and PREFIX/bin/vantor
# links to it. The desktop entry and the icon go where desktops look for them.
include(GNUInstallDirs)

set(VANTOR_INSTALL_APPDIR "lib/vantor" CACHE STRING
    "Folder of the program, its settings and its password store (relative to the prefix, or absolute)")

if(TARGET vantor AND TARGET vantor_store_setup)
  install(TARGETS vantor vantor_store_setup RUNTIME DESTINATION ${VANTOR_INSTALL_APPDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor.ini
          DESTINATION ${VANTOR_INSTALL_APPDIR} RENAME vantor.ini.default)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/acad.lin DESTINATION ${VANTOR_INSTALL_APPDIR}/support)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor-icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vantor.svg)

  if(IS_ABSOLUTE "${VANTOR_INSTALL_APPDIR}")
    set(vantor_link_target "${VANTOR_INSTALL_APPDIR}/vantor")
  else()
    file(RELATIVE_PATH vantor_link_target "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VANTOR_INSTALL_APPDIR}/vantor")
  endif()

  # The settings and the store are the installation's own once they exist: a reinstall or an
  # upgrade keeps a changed key and the password set, and only refreshes vantor.ini.default.
  install(CODE "
    set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    if(IS_ABSOLUTE \"${VANTOR_INSTALL_APPDIR}\")
      set(app \"\$ENV{DESTDIR}${VANTOR_INSTALL_APPDIR}\")
    else()
      set(app \"\${prefix}/${VANTOR_INSTALL_APPDIR}\")
    endif()
    if(NOT EXISTS \"\${app}/vantor.ini\")
      message(STATUS \"Installing: \${app}/vantor.ini\")
      file(COPY_FILE \"\${app}/vantor.ini.default\" \"\${app}/vantor.ini\")
    endif()
    execute_process(COMMAND \"\${app}/vantor_store_setup\" \"\${app}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"The password store could not be set up in \${app}\")
    endif()
    file(MAKE_DIRECTORY \"\${prefix}/${CMAKE_INSTALL_BINDIR}\")
    message(STATUS \"Installing: \${prefix}/${CMAKE_INSTALL_BINDIR}/vantor -> ${vantor_link_target}\")
    file(CREATE_LINK \"${vantor_link_target}\" \"\${prefix}/${CMAKE_INSTALL_BINDIR}/vantor\" SYMBOLIC)
  ")
endif()
