# The Debian package: make deb, or cpack in a build configured with QV_PACKAGE.

# Debian builds its programs position-independent, with read-only relocations and checked
# buffer calls.
set_target_properties(quorvanel qvcore PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_definitions(qvcore PUBLIC _FORTIFY_SOURCE=2)
target_compile_options(qvcore PUBLIC -fstack-protector-strong)
target_link_options(quorvanel PRIVATE -pie -Wl,-z,relro -Wl,-z,now)

set(QV_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
# The day of the release in changelog.in; a fixed date keeps the package the same at every build.
set(QV_MANUAL_DATE 2026-12-26)
configure_file(${QV_PACKAGING}/quorvanel.6.in ${CMAKE_BINARY_DIR}/quorvanel.6 @ONLY)
configure_file(${QV_PACKAGING}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
# Debian wants manual pages and change logs compressed hardest and without a time stamp.
foreach(page quorvanel.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
                     COMMAND gzip -9nf -k ${page}
                     DEPENDS ${CMAKE_BINARY_DIR}/${page}
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()
add_custom_target(package_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/quorvanel.6.gz
                                                ${CMAKE_BINARY_DIR}/changelog.gz)

install(FILES ${CMAKE_BINARY_DIR}/quorvanel.6.gz DESTINATION share/man/man6)
install(FILES ${QV_PACKAGING}/quorvanel.eng DESTINATION share/games/plugins/xboard)
install(FILES ${QV_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION share/doc/quorvanel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quorvanel team <quorvanel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xboard | eboard")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for crazyhouse and bughouse")
# CPack puts the summary before the description and indents the description's lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvanel plays the drop variants of chess, crazyhouse and bughouse, with an
opening book, thinking on the opponent's time, learning from its crazyhouse
games and talking to its bughouse partner. It speaks the xboard protocol and
UCI, and appears in xboard's engine list.")
include(CPack)
