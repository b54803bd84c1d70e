# The program as it is installed: a program folder holding the executable with its stage pack
# (quandor.sdt) and its help beside it, since the program finds both beside its own file; a
# `quandor` command on the PATH that links to it; a desktop entry and an icon; a Debian package.
# The build tree gets the same layout, so that the built program runs like the installed one.
include(GNUInstallDirs)

set(QUANDOR_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/quandor)
set(QUANDOR_ICON_SIZES 16 24 32 48 64 128 256)

# ---- The help beside the built program
file(GLOB_RECURSE quandor_help_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/help.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:quandor>/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help $<TARGET_FILE_DIR:quandor>/help
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/help.stamp
  DEPENDS ${quandor_help_files}
  COMMENT "Copying the help beside quandor"
)
add_custom_target(quandor_help ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/help.stamp)
add_dependencies(quandor quandor_help)

# ---- The window icon: the same pictures as the installed icon (scripts/make-pictures.sh)
set(quandor_icon_files)
foreach(size IN LISTS QUANDOR_ICON_SIZES)
  list(APPEND quandor_icon_files data/icons/hicolor/${size}x${size}/apps/quandor.png)
endforeach()
qt_add_resources(quandor_window icons PREFIX /icons BASE data/icons/hicolor FILES ${quandor_icon_files})

# ---- Install rules
install(TARGETS quandor RUNTIME DESTINATION ${QUANDOR_PROGRAM_DIR})
# The stage pack is built beside the program (quandor_stage_pack).
install(FILES $<TARGET_FILE_DIR:quandor>/quandor.sdt DESTINATION ${QUANDOR_PROGRAM_DIR})
install(DIRECTORY help/ DESTINATION ${QUANDOR_PROGRAM_DIR}/help)

# bin/quandor is a relative link, so the installed tree works wherever it is unpacked; Qt finds
# the program's own path, and so its stage pack and help, through the link.
file(RELATIVE_PATH quandor_link_target ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/quandor/quandor)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/command)
file(CREATE_LINK ${quandor_link_target} ${CMAKE_CURRENT_BINARY_DIR}/command/quandor SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/command/quandor DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES data/quandor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS QUANDOR_ICON_SIZES)
  install(FILES data/icons/hicolor/${size}x${size}/apps/quandor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# ---- Debian package: cpack --config CPackConfig.cmake in the build folder
set(QUANDOR_MAINTAINER "The Quandor developers <quandor@example.org>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quandor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quandor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
Move a small red creature over the board and hit the blocks in front of it:
a block with room behind it flies to the next obstacle, a grey block without
room breaks. Line up three diamond blocks within the stage's move and time
limits. Comes with a stage editor. All texts are Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUANDOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; the Japanese font is only looked up at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
