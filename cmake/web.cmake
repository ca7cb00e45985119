# The web build: the game as a WebAssembly page (the SDL front end in a canvas) and the headless
# back end as a node program, for the tests. Included by the top CMakeLists when the compiler is
# emscripten (preset "emscripten"); tl_web_targets() makes the targets once the game's are there.
#
# TL_WEB_PREFIX holds the WebAssembly libraries (web/deps.sh DIR makes DIR/prefix; ./run web does
# both).
# TL_HOST_TOOLS is a native build of this tree with the desktop front end, whose tl_emoji_atlas
# renders the emoji atlas.

set(TL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix with the WebAssembly libraries (made by web/deps.sh)")
set(TL_HOST_TOOLS "${CMAKE_SOURCE_DIR}/build/debug" CACHE PATH
    "A native build of this tree that has tl_emoji_atlas")
set(TL_WEB_TEXT_FONT "/usr/share/fonts/truetype/andika/Andika-Regular.ttf" CACHE FILEPATH
    "The text font the web page's subset is cut from")
# Debian's Python, which has fontTools (python3-fonttools); another python3 may come first on PATH.
set(TL_WEB_PYTHON "/usr/bin/python3" CACHE FILEPATH "A Python 3 with fontTools")

if(NOT EXISTS "${TL_WEB_PREFIX}/.stamp")
  get_filename_component(_tl_web_deps "${TL_WEB_PREFIX}" DIRECTORY)
  message(FATAL_ERROR "No WebAssembly libraries in ${TL_WEB_PREFIX}: run web/deps.sh ${_tl_web_deps} "
                      "(./run web does it)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${TL_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${TL_WEB_PREFIX}")
set(TL_IMGUI_BACKENDS "${TL_WEB_PREFIX}/share/imgui/backends" CACHE PATH
    "Folder of the Dear ImGui back-end sources (imgui_impl_sdl.cpp, imgui_impl_sdlrenderer.cpp)")

# Exceptions carry the engine's fault containment. The portability header fills the gaps of
# this standard library under the standard names, in every file.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/core/Portability.h")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The SDL libraries of the prefix, not the ones emscripten would fetch from the network (its
# sysroot has an SDL2 package file that asks for them). The static libraries name only their
# "-static" targets; the front end links the plain names.
foreach(lib SDL2 SDL2_ttf)
  set(${lib}_DIR "${TL_WEB_PREFIX}/lib/cmake/${lib}" CACHE PATH "Where ${lib}'s CMake package is" FORCE)
  find_package(${lib} CONFIG REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
# FreeType (under SDL2_ttf) was built with the prefix's zlib, which its static library does not
# name.
set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${TL_WEB_PREFIX}/lib/libz.a")

# A macro, not a function: enable_testing() must reach the directory's scope.
macro(tl_web_targets)
  if(NOT TL_HAVE_SDL)
    message(FATAL_ERROR "The web page needs the SDL front end, which was left out (see above)")
  endif()
  set(page ${CMAKE_BINARY_DIR}/web)
  set(data ${CMAKE_BINARY_DIR}/web-data)

  # The page: teddylane.js and .wasm beside index.html and the data package.
  set_target_properties(teddylane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(teddylane PRIVATE
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sINITIAL_MEMORY=64MB
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "-sEXPORTED_FUNCTIONS=_main,_tl_web_scene,_tl_web_screen_point,_tl_web_text"
    "-sEXPORTED_RUNTIME_METHODS=ccall"
    # SDL's audio code calls these from its JavaScript, where the linker cannot see them (a file:
    # their names begin with a dollar sign, which the build tools would take for a variable).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")
  set_property(TARGET teddylane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
               ${CMAKE_SOURCE_DIR}/web/library-functions.json)

  # Its data: the assets as they are, the emoji atlas and the text font's subset. Both follow the
  # assets at every build (sprites.json, scene texts).
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  file(GLOB_RECURSE asset_json CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(atlas_tool ${TL_HOST_TOOLS}/tl_emoji_atlas)
  add_custom_command(OUTPUT ${data}/fonts/emoji-atlas.png ${data}/fonts/emoji-atlas.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/fonts
    COMMAND ${atlas_tool} ${CMAKE_SOURCE_DIR}/assets ${data}/fonts/emoji-atlas.png ${data}/fonts/emoji-atlas.txt
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites.json ${atlas_tool}
    COMMENT "Emoji atlas of sprites.json (${atlas_tool})" VERBATIM)
  add_custom_command(OUTPUT ${data}/fonts/text.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/fonts
    COMMAND ${TL_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_font.py ${TL_WEB_TEXT_FONT} ${CMAKE_SOURCE_DIR}/assets
            ${CMAKE_SOURCE_DIR}/src ${data}/fonts/text.ttf
    DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${asset_json} ${sources}
    COMMENT "Text font: the characters of the assets and the sources" VERBATIM)
  add_custom_command(OUTPUT ${page}/teddylane.data ${page}/teddylane.data.js
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${data}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${data}/assets
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
    COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${page}/teddylane.data
            --preload ${data}/assets@/assets ${data}/fonts@/fonts --js-output=${page}/teddylane.data.js
    DEPENDS ${assets} ${data}/fonts/emoji-atlas.png ${data}/fonts/emoji-atlas.txt ${data}/fonts/text.ttf
    COMMENT "Data package of the page" VERBATIM)
  add_custom_command(OUTPUT ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${page}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html VERBATIM)
  add_custom_target(teddylane-page ALL DEPENDS ${page}/teddylane.data ${page}/index.html)
  add_dependencies(teddylane teddylane-page)

  # The node program: the headless back end with the machine's own files (NODERAWFS), for
  # --check and the scenario scripts. `teddylane-node` is a small script that starts it.
  add_executable(teddylane-node-wasm ${APP_SRC})
  set_target_properties(teddylane-node-wasm PROPERTIES OUTPUT_NAME teddylane-node)
  target_link_libraries(teddylane-node-wasm PRIVATE tl_game tl_platform CLI11::CLI11)
  target_link_options(teddylane-node-wasm PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
  set(runner ${CMAKE_BINARY_DIR}/teddylane-node)
  file(WRITE ${runner} "#!/bin/sh\n# The headless game under node (the web build's node program).\n"
       "exec node \"${CMAKE_BINARY_DIR}/teddylane-node.js\" \"$@\"\n")
  file(CHMOD ${runner} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
       WORLD_EXECUTE)

  enable_testing()
  add_test(NAME web.scene_check COMMAND ${runner} --check WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.scn)
  foreach(script ${scripts})
    get_filename_component(stem ${script} NAME_WLE)
    add_test(NAME web.e2e.${stem}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tools/run_scenario.sh ${runner} ${script} ${CMAKE_BINARY_DIR}/e2e-data)
    set_tests_properties(web.e2e.${stem} PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} TIMEOUT 120)
  endforeach()

  # The page in headless Chromium, played by touch (tests/web/smoke.mjs), where Chromium is there.
  find_program(TL_CHROMIUM chromium NO_CMAKE_FIND_ROOT_PATH)
  if(TL_CHROMIUM)
    add_test(NAME web.chromium_touch
             COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/smoke.mjs --page ${page}
                     --screenshot ${CMAKE_BINARY_DIR}/web-smoke.png --chromium ${TL_CHROMIUM})
    set_tests_properties(web.chromium_touch PROPERTIES TIMEOUT 300)
  else()
    message(STATUS "No chromium on this machine: the page's browser test is left out (apt-get install chromium)")
  endif()
endmacro()
