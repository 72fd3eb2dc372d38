# Run by CPack on the staged tree before it is packed: a Debian package keeps a game's
# program in /usr/games, not /usr/bin. The program finds its assets by the same relative
# path from either (../share/gloamveil/assets).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/gloamveil")
  message(FATAL_ERROR "no program staged at ${staged}/bin/gloamveil")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/gloamveil" "${staged}/games/gloamveil")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
