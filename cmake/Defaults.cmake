# Shared compile settings for every first-party target.

if(GV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GV_SANITIZE)
  # SDL unloads the GL driver before LeakSanitizer looks at exit, which turns what the
  # driver keeps into leaks of an unknown library that no suppression can name. Tests
  # keep it loaded (tests/keep_gl_drivers.cpp; scripts/test.sh preloads it for the monkey).
  find_file(GV_MESA_DRI_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib/dri NO_DEFAULT_PATH)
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
# Each module's include root is a folder of its own in the build that holds only a link
# named after the module: a target sees the headers of the modules it links and no
# others, so a lower module that includes a higher one fails to build.
function(gv_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${M_SOURCES})
  set(include_root ${PROJECT_BINARY_DIR}/engine_include/${name})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${name} SYMBOLIC)
  target_include_directories(engine_${name} PUBLIC ${include_root})
  target_link_libraries(engine_${name} PUBLIC ${M_DEPS} ${M_SYSTEM_DEPS})
  gv_defaults(engine_${name})
endfunction()

# gv_test(NAME SOURCES ... LIBS ... [GL]): one GoogleTest executable registered with CTest.
# GL tests run on SDL's offscreen video driver.
function(gv_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gv_defaults(${name})
  # Under the sanitizers, LeakSanitizer ignores what the GL and sound drivers keep at exit.
  # Each property takes one variable: a list would split into further properties.
  set(props ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  if(T_GL)
    list(APPEND props ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
  endif()
  # Every test: some open a window without being GL tests (they pick the driver themselves).
  if(GV_SANITIZE AND GV_MESA_DRI_DRIVER)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/keep_gl_drivers.cpp)
    target_compile_definitions(${name} PRIVATE GV_MESA_DRI_DRIVER="${GV_MESA_DRI_DRIVER}")
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
