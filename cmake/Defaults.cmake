# Shared compile settings for every first-party target.

if(GV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GV_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets add the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(gv_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-missing-field-initializers)
  if(GV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# gv_module(NAME SOURCES ... DEPS ...): one engine module, its own library, so that a
# lower module cannot include a higher one. Headers are included as "module/file.h".
function(gv_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${M_SOURCES})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
  target_link_libraries(engine_${name} PUBLIC ${M_DEPS} ${M_SYSTEM_DEPS})
  gv_defaults(engine_${name})
endfunction()

# gv_test(NAME SOURCES ... LIBS ... [GL]): one GoogleTest executable registered with CTest.
# GL tests run on SDL's offscreen video driver and the dummy audio driver.
function(gv_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gv_defaults(${name})
  set(props "")
  if(T_GL)
    set(props ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
