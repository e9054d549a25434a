# Where an installed tree keeps its parts. The programs look for their
# message and help files in <prefix>/share/nivra/ (beside bin/), so the
# files shipped for them go there; the sample set-up is an example to copy,
# never a configuration the programs would pick up by themselves, so it goes
# with the documentation.
include(GNUInstallDirs)

set(NIVRA_DATADIR ${CMAKE_INSTALL_DATADIR}/nivra)
set(NIVRA_EXAMPLESDIR ${CMAKE_INSTALL_DOCDIR}/examples)

install(TARGETS nivra nivrados RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET nivra-list)
  install(TARGETS nivra-list RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET nivra-hc)
  install(TARGETS nivra-hc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The help file, when the build makes one (the help compiler's output).
if(DEFINED NIVRA_HELP_FILE)
  install(FILES ${NIVRA_HELP_FILE} DESTINATION ${NIVRA_DATADIR} OPTIONAL)
endif()

install(FILES sample/nivra.cfg sample/areas.tpl sample/BBSFILES.TXT
        DESTINATION ${NIVRA_EXAMPLESDIR})
install(FILES sample/nivra-ru.msg DESTINATION ${NIVRA_EXAMPLESDIR} OPTIONAL)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(NIVRA_MAN_PAGES man/nivra.1 man/nivrados.1 man/nivra-list.1 man/nivra-hc.1)
install(FILES ${NIVRA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
