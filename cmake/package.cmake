# Installing the game the way a Debian game is installed, and the Debian package made from that
# (`cpack -G DEB` in a configured build folder; `./run package` does the whole thing).
#
#   <prefix>/games/teddylane                          the program
#   <prefix>/<libdir>/teddylane/teddylane-sdl.so      its desktop front end, loaded for a window
#                                                     (found from the program's own folder;
#                                                     libdir is lib/<multiarch> under /usr)
#   <prefix>/share/games/teddylane/                   the assets folder's contents; the program finds
#                                                     them from its own folder
#                                                     (tl::AssetPaths::kInstalledAssets)
#   <prefix>/share/applications/<id>.desktop          menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml         AppStream description
#   <prefix>/share/icons/hicolor/256x256/apps/teddylane.png   drawn by `teddylane --icon` (needs
#                                                     the desktop front end, so not in builds
#                                                     without it)
#   <prefix>/share/man/man6/teddylane.6.gz            manual page
#   <prefix>/share/doc/teddylane/{copyright,changelog.gz}
#
# The package's version and maintainer come from packaging/changelog (its first entry), whose
# version must be the project's. Its dependencies are found by dpkg-shlibdeps, plus the two
# fonts the game draws with (packages, not bundled).

set(TL_APP_ID org.teddylane.TeddyLane)
set(TL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TL_PACKAGE_OUT ${CMAKE_BINARY_DIR}/packaging)

# The first entry of the changelog: "teddylane (VERSION) ..." and " -- NAME <MAIL>  DATE".
file(STRINGS ${TL_PACKAGING}/changelog _tl_changelog_head LIMIT_COUNT 1)
file(STRINGS ${TL_PACKAGING}/changelog _tl_changelog_trailers REGEX "^ -- ")
list(GET _tl_changelog_trailers 0 _tl_changelog_trailer)
string(REGEX REPLACE "^teddylane \\(([^)]+)\\).*" "\\1" TL_PACKAGE_VERSION "${_tl_changelog_head}")
string(REGEX REPLACE "^ -- (.+>)  .*" "\\1" TL_PACKAGE_MAINTAINER "${_tl_changelog_trailer}")
if(NOT TL_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's first entry is version '${TL_PACKAGE_VERSION}', the project is "
                      "${PROJECT_VERSION}: add an entry for this version")
endif()

# Compressed as Debian wants them: the most, and without the file's name and time in the header.
set(_tl_gz)
foreach(doc teddylane.6 changelog)
  add_custom_command(OUTPUT ${TL_PACKAGE_OUT}/${doc}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TL_PACKAGE_OUT}
                     COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${TL_PACKAGING}/${doc} ${TL_PACKAGE_OUT}/${doc}.gz
                     DEPENDS ${TL_PACKAGING}/${doc} VERBATIM)
  list(APPEND _tl_gz ${TL_PACKAGE_OUT}/${doc}.gz)
endforeach()
set(_tl_package_files ${_tl_gz})
if(TL_HAVE_SDL)
  add_custom_command(OUTPUT ${TL_PACKAGE_OUT}/teddylane.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TL_PACKAGE_OUT}
                     COMMAND teddylane --assets ${CMAKE_SOURCE_DIR}/assets --icon ${TL_PACKAGE_OUT}/teddylane.png
                     DEPENDS teddylane ${CMAKE_SOURCE_DIR}/assets/prefabs/AppIcon.json
                     COMMENT "Drawing the icon" VERBATIM)
  list(APPEND _tl_package_files ${TL_PACKAGE_OUT}/teddylane.png)
endif()
add_custom_target(package_files ALL DEPENDS ${_tl_package_files})

install(TARGETS teddylane RUNTIME DESTINATION games)
if(TL_SDL_MODULE)
  # A private module: no soname, not executable, in a folder of its own that the dynamic
  # linker's cache does not cover (so the package runs no ldconfig).
  install(TARGETS teddylane-sdl LIBRARY DESTINATION ${TL_SDL_MODULE_DESTINATION}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/teddylane)
# The spoken dialogue lines the build made (none without espeak-ng), inside the installed assets.
if(TARGET voice)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/voice/ DESTINATION share/games/teddylane/voice FILES_MATCHING PATTERN "*.wav")
endif()
install(FILES ${TL_PACKAGING}/${TL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TL_PACKAGING}/${TL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${TL_PACKAGE_OUT}/teddylane.6.gz DESTINATION share/man/man6)
install(FILES ${TL_PACKAGING}/copyright ${TL_PACKAGE_OUT}/changelog.gz DESTINATION share/doc/teddylane)
if(TL_HAVE_SDL)
  install(FILES ${TL_PACKAGE_OUT}/teddylane.png DESTINATION share/icons/hicolor/256x256/apps)
endif()

# The installed game, started from a folder outside the source tree (through the emulator in a
# cross build).
add_test(NAME installed_game
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/installed_game_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(installed_game PROPERTIES TIMEOUT 120 ENVIRONMENT CMAKE=${CMAKE_COMMAND})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teddylane)
set(CPACK_PACKAGE_VERSION ${TL_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${TL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "activity game for young children")
# CPack puts the summary first (the synopsis), then this.
set(CPACK_PACKAGE_DESCRIPTION "A child looks after a girl, her teddy and her pets through short
drag-and-drop activities, in a story mode that plays them one after the
other and a menu where a child picks one. Everything is played with one
finger or the mouse; sounds and music are made by the game itself, and it
never uses the network.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-color-emoji, fonts-sil-andika")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
