# Installation layout and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/resources/pl.tormelin.Backup.metainfo.xml
  ${PROJECT_BINARY_DIR}/generated/pl.tormelin.Backup.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/man/RurozedeDudevo.1.in
  ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1
          > ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
  ${PROJECT_BINARY_DIR}/generated/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/generated/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/generated/changelog.Debian
          > ${PROJECT_BINARY_DIR}/generated/changelog.Debian.gz
  DEPENDS ${PROJECT_BINARY_DIR}/generated/changelog.Debian)
add_custom_target(tormelin_man ALL DEPENDS ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1.gz
  ${PROJECT_BINARY_DIR}/generated/changelog.Debian.gz)

# The unit names the executable where it is installed, which for a package is known only
# when installing (cpack installs under its own prefix).
install(CODE "
  set(TORMELIN_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/RurozedeDudevo\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/systemd/tormelin-backup.service.in\"
    \"${PROJECT_BINARY_DIR}/install/tormelin-backup.service\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/install/tormelin-backup.service
              ${PROJECT_SOURCE_DIR}/resources/systemd/tormelin-backup.timer
  DESTINATION lib/systemd/user)
install(CODE "
  set(TORMELIN_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/RurozedeDudevo-cli\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/systemd/tormelin-backup.service.in\"
    \"${PROJECT_BINARY_DIR}/install/cli/tormelin-backup-cli.service\" @ONLY)
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/systemd/tormelin-backup.timer\"
    \"${PROJECT_BINARY_DIR}/install/cli/tormelin-backup-cli.timer\" COPYONLY)" COMPONENT cli)
install(FILES ${PROJECT_BINARY_DIR}/install/cli/tormelin-backup-cli.service
              ${PROJECT_BINARY_DIR}/install/cli/tormelin-backup-cli.timer
  DESTINATION lib/systemd/user COMPONENT cli)
install(FILES ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME RurozedeDudevo-cli.1.gz COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
              ${PROJECT_BINARY_DIR}/generated/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tormelin-backup-cli COMPONENT cli)
install(FILES ${PROJECT_BINARY_DIR}/generated/pl.tormelin.Backup.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/generated/RurozedeDudevo.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
              ${PROJECT_BINARY_DIR}/generated/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tormelin-backup)

set(CPACK_PACKAGE_NAME "tormelin-backup")
set(CPACK_PACKAGE_VENDOR "Tormelin")
set(CPACK_PACKAGE_CONTACT "Tormelin Backup <backup@tormelin.pl>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scheduled backups and maintenance tasks")
set(CPACK_PACKAGE_DESCRIPTION "Tormelin Backup sits in the notification area and runs
scheduled backup and maintenance tasks: dated copies and moves of
folders, dated ZIP archives with a limit, programs, shell code, web
addresses, messages and power actions. The same tasks run without a
window from a systemd timer or cron.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "1")
# The linked libraries (Qt 6, libzip, libcurl, libdeflate, SQLite, OpenSSL) come from
# shlibdeps with their versions; these are what the program loads or calls at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_DEPENDS
  "libqt6svg6, qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
# The desktop secret store is reached through libsecret, loaded when present.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0")
# Two packages: the desktop program (every file without a component) and the headless
# commands alone, which a server installs without a display stack.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified cli)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME "tormelin-backup")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME "tormelin-backup-cli")
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION "admin")
set(CPACK_COMPONENT_CLI_DESCRIPTION "scheduled backups and maintenance tasks, without a desktop
The headless commands of Tormelin Backup (--run-due, --run, --list,
--check, --export, --import, ...) as a program that needs no display,
for servers; run from its own systemd user timer or cron.")
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR "DEB")
include(CPack)
