# The browser build (Emscripten's toolchain file): the same engine and game, the page's
# host in hosts/web. The assets come from a native build's folder, GV_WEB_ASSET_DIR.
set(GV_WEB_ASSET_DIR "" CACHE PATH "A native build's asset folder (build/default/assets)")
if(NOT IS_DIRECTORY "${GV_WEB_ASSET_DIR}")
  message(FATAL_ERROR "GV_WEB_ASSET_DIR must name a native build's asset folder")
endif()
set(GV_ASSET_DIR ${GV_WEB_ASSET_DIR})
# Debian's libstb-dev: the PNG, inflate and TrueType decoders. Copied into the build, as
# the host's /usr/include must not be searched by the cross compiler.
foreach(header stb_image.h stb_image_write.h stb_truetype.h)
  if(NOT EXISTS /usr/include/stb/${header})
    message(FATAL_ERROR "/usr/include/stb/${header} is missing: install libstb-dev")
  endif()
  configure_file(/usr/include/stb/${header} ${PROJECT_BINARY_DIR}/stb_include/stb/${header} COPYONLY)
endforeach()
include_directories(SYSTEM ${PROJECT_BINARY_DIR}/stb_include)
# Some screens catch a failed allocation or a failing action: exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(hosts/web)
