# The program as it is installed: a program folder holding the executable, with links to its stage
# pack (quandor.sdt, with its hints in quandor.hints) and its help, which the program finds beside
# its own file and which lie with the other architecture-independent data in share/quandor; the
# commands `quandor` (a link to the program) and `quandor-stages`; their man pages, the desktop
# entry with the stage files' MIME type, the icon, the AppStream metainfo, the licence and the
# changelog; a Debian package.
# The build tree gets the program folder's layout, so that the built program runs like the
# installed one.
# A Debian package puts the commands in /usr/games: scripts/check-package.sh configures its build
# with -DCMAKE_INSTALL_BINDIR=games.
include(GNUInstallDirs)

set(QUANDOR_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quandor)
set(QUANDOR_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quandor)
set(QUANDOR_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quandor)
set(QUANDOR_ICON_SIZES 16 24 32 48 64 128 256)
# The AppStream id; the desktop entry keeps its plain name, which Qt gives the window as its
# application id.
set(QUANDOR_APP_ID org.example.quandor)
set(QUANDOR_MAINTAINER "The Quandor developers <quandor@example.org>"
    CACHE STRING "Maintainer named in the Debian package")
set(QUANDOR_HOMEPAGE "https://example.org/quandor" CACHE STRING "The project's web site")
# Software centres show screenshots from the web, never from the package: docs/screenshot.png is
# published there with each release.
set(QUANDOR_SCREENSHOT_URL "" CACHE STRING
    "Where docs/screenshot.png is published (empty: HOMEPAGE/screenshots/VERSION/screenshot.png)")
if(NOT QUANDOR_SCREENSHOT_URL)
  set(QUANDOR_SCREENSHOT_URL "${QUANDOR_HOMEPAGE}/screenshots/${PROJECT_VERSION}/screenshot.png")
endif()
set(QUANDOR_DESCRIPTION "\
Move a small red creature over the board and hit the blocks in front of it:
a block with room behind it flies to the next obstacle, a grey block without
room breaks. Line up three diamond blocks within the stage's move and time
limits. Comes with a stage editor. All texts are Japanese.")

find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(SCDOC_PROGRAM scdoc REQUIRED)
find_program(DPKG_PARSECHANGELOG_PROGRAM dpkg-parsechangelog REQUIRED)

# ---- The latest release, from the changelog: the project's version must have its entry there.
set(quandor_changelog ${PROJECT_SOURCE_DIR}/data/changelog)
foreach(field Version Timestamp)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG_PROGRAM} -l ${quandor_changelog} -S ${field}
                  OUTPUT_VARIABLE quandor_release_${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quandor_changelog})
if(NOT quandor_release_Version VERSION_EQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The latest entry of data/changelog is ${quandor_release_Version}, the "
                      "project is at ${PROJECT_VERSION}: add the release's entry")
endif()
set(QUANDOR_RELEASE_VERSION ${quandor_release_Version})
# Dates in the man pages and the metainfo are the release's, not the build's; string(TIMESTAMP),
# like scdoc, gives the time in SOURCE_DATE_EPOCH where it is set.
set(quandor_release_epoch ${quandor_release_Timestamp})
set(quandor_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${quandor_release_epoch})
string(TIMESTAMP QUANDOR_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${quandor_saved_epoch}")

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

# ---- Man pages and changelog, compressed as Debian ships them; the licence as the package's
# machine-readable copyright file; the metainfo
set(quandor_docs)
foreach(page quandor.6 quandor-stages.6)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${quandor_release_epoch}
            ${CMAKE_COMMAND} -DSCDOC=${SCDOC_PROGRAM} -DGZIP=${GZIP_PROGRAM}
            -DINPUT=${PROJECT_SOURCE_DIR}/docs/man/${page}.scd
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/Compress.cmake
    DEPENDS docs/man/${page}.scd cmake/Compress.cmake
    COMMENT "Making the man page ${page}"
    VERBATIM
  )
  list(APPEND quandor_docs ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP_PROGRAM} -DINPUT=${quandor_changelog}
          -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/Compress.cmake
  DEPENDS data/changelog cmake/Compress.cmake
  COMMENT "Compressing the changelog"
  VERBATIM
)
list(APPEND quandor_docs ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(quandor_docs ALL DEPENDS ${quandor_docs})

# LICENSE is "MIT License", the copyright line, then the licence's text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE quandor_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT quandor_license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(quandor_copyright_holder ${CMAKE_MATCH_1})
# In the copyright file a licence's text is indented by one space, an empty line written " .".
string(REPLACE "\n\n" "\n.\n" quandor_license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " quandor_license_text " ${quandor_license_text}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY CONTENT "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quandor
Upstream-Contact: @QUANDOR_MAINTAINER@
Source: @QUANDOR_HOMEPAGE@

Files: *
Copyright: @quandor_copyright_holder@
License: Expat
@quandor_license_text@
")

configure_file(data/quandor.metainfo.xml.in ${QUANDOR_APP_ID}.metainfo.xml @ONLY)

# ---- Install rules

# quandor_install_link(NAME DIR TARGET): DIR/NAME as a relative link to TARGET, both below the
# prefix, so that the installed tree works wherever it is unpacked.
function(quandor_install_link name dir target)
  file(RELATIVE_PATH relative ${CMAKE_INSTALL_PREFIX}/${dir} ${CMAKE_INSTALL_PREFIX}/${target})
  set(link ${CMAKE_CURRENT_BINARY_DIR}/links/${dir}/${name})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/links/${dir})
  file(CREATE_LINK ${relative} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${dir})
endfunction()

install(TARGETS quandor RUNTIME DESTINATION ${QUANDOR_PROGRAM_DIR})
install(TARGETS quandor-stages RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) drops the compiler's notes as well, as
# Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${QUANDOR_PROGRAM_DIR}/$<TARGET_FILE_NAME:quandor>
                    ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quandor-stages>)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
# The stage pack and its hint file are built beside the program (quandor_stage_pack).
install(FILES $<TARGET_FILE_DIR:quandor>/quandor.sdt $<TARGET_FILE_DIR:quandor>/quandor.hints
        DESTINATION ${QUANDOR_DATA_DIR})
install(DIRECTORY help/ DESTINATION ${QUANDOR_DATA_DIR}/help)
quandor_install_link(quandor.sdt ${QUANDOR_PROGRAM_DIR} ${QUANDOR_DATA_DIR}/quandor.sdt)
quandor_install_link(quandor.hints ${QUANDOR_PROGRAM_DIR} ${QUANDOR_DATA_DIR}/quandor.hints)
quandor_install_link(help ${QUANDOR_PROGRAM_DIR} ${QUANDOR_DATA_DIR}/help)
# Qt finds the program's own path, and so its stage pack and help, through the link.
quandor_install_link(quandor ${CMAKE_INSTALL_BINDIR} ${QUANDOR_PROGRAM_DIR}/quandor)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/quandor.6.gz
              ${CMAKE_CURRENT_BINARY_DIR}/man/quandor-stages.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${QUANDOR_DOC_DIR})
install(FILES data/quandor.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quandor)
install(FILES data/quandor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/quandor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quandor.xml)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QUANDOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS QUANDOR_ICON_SIZES)
  install(FILES data/icons/hicolor/${size}x${size}/apps/quandor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# ---- Debian package: cpack --config CPackConfig.cmake in the build folder
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quandor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quandor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${QUANDOR_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUANDOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUANDOR_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; the Japanese font is only looked up at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# Qt's own texts in Japanese (the file dialogs' buttons); without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
