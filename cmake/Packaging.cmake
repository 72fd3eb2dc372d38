# A Debian package of the installed tree: cpack -G DEB in the build folder.
#
# dpkg-shlibdeps finds the libraries the program links (the OpenGL ES loader among them);
# what SDL opens at run time, the EGL and GLX loaders and Mesa's drivers (which also draw
# where there is no GPU), is declared by hand.
set(CPACK_PACKAGE_NAME gloamveil)
set(CPACK_PACKAGE_VENDOR "Gloamveil developers")
set(CPACK_PACKAGE_CONTACT "${GV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover and dress-up game for young children")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "A touch-driven makeover game for children from three to eight, set on a\n"
  "friendly spooky night: wash and treat a face at the spa, paint nails, try on\n"
  "make-up and costumes. Played with the mouse or a touch screen.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1, libglx-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Debian keeps a game's program in /usr/games.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesFolder.cmake)

set(CPACK_GENERATOR DEB)
include(CPack)
