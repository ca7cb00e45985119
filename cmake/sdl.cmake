# The SDL2 desktop front end: target tl_sdl over Debian's SDL2, SDL2_ttf, Dear ImGui (libimgui-dev)
# and stb's PNG coder (libstb-dev's headers, compiled into PngFile.cpp). Included
# by the top CMakeLists when src/platform/backend/sdl has
# sources and TL_WITH_SDL is on; sets TL_HAVE_SDL ON in the including scope (include() shares it)
# when everything is there.
#   tl_sdl          the front end's objects (an object library: its users link every one) with
#                   the engine and SDL as usage requirements: the tests, the benchmarks, the
#                   emoji atlas tool and the web page link it in
#   teddylane-sdl   (desktop builds) the same objects as a module, linked against SDL's libraries
#                   but not the engine: the desktop program loads it only for a window or
#                   off-screen drawing and lends it its own engine (src/app/FrontEnd.h), so a
#                   headless run maps none of SDL's libraries. Sets TL_SDL_MODULE ON.
# Expects SDL_SRC (the front end's sources) from the including file.

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)

# Dear ImGui: headers in /usr/include/imgui, a static library without back ends (it needs stb,
# which its pkg-config file names). The SDL and SDL_Renderer back ends ship as example sources in
# the package; they are compiled from there.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(TL_IMGUI QUIET IMPORTED_TARGET imgui)
endif()
find_path(TL_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui)
find_path(TL_STB_INCLUDE stb_image.h PATH_SUFFIXES stb)
set(TL_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends CACHE PATH
    "Folder of the Dear ImGui back-end sources (imgui_impl_sdl.cpp, imgui_impl_sdlrenderer.cpp)")

set(_tl_sdl_missing)
foreach(pkg SDL2 SDL2_ttf)
  if(NOT ${pkg}_FOUND)
    list(APPEND _tl_sdl_missing ${pkg})
  endif()
endforeach()
if(NOT TL_STB_INCLUDE)
  list(APPEND _tl_sdl_missing "stb's headers (libstb-dev)")
endif()
if(NOT TL_IMGUI_FOUND OR NOT TL_IMGUI_INCLUDE)
  list(APPEND _tl_sdl_missing "Dear ImGui (libimgui-dev)")
endif()
foreach(f imgui_impl_sdl.cpp imgui_impl_sdlrenderer.cpp)
  if(NOT EXISTS ${TL_IMGUI_BACKENDS}/${f})
    list(APPEND _tl_sdl_missing "${TL_IMGUI_BACKENDS}/${f}")
  endif()
endforeach()

if(_tl_sdl_missing)
  message(WARNING "SDL front end left out; missing: ${_tl_sdl_missing}")
  return()
endif()

set(_tl_imgui_backend_src ${TL_IMGUI_BACKENDS}/imgui_impl_sdl.cpp ${TL_IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
# Package sources, not ours: built as they are, without our warning flags.
set_source_files_properties(${_tl_imgui_backend_src} PROPERTIES COMPILE_OPTIONS "-w")

set(_tl_sdl_libs SDL2::SDL2 SDL2_ttf::SDL2_ttf)
add_library(tl_sdl OBJECT ${SDL_SRC} ${_tl_imgui_backend_src})
target_include_directories(tl_sdl PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(tl_sdl SYSTEM PRIVATE ${TL_IMGUI_INCLUDE} ${TL_IMGUI_INCLUDE}/backends ${TL_STB_INCLUDE})
target_link_libraries(tl_sdl PUBLIC tl_platform ${_tl_sdl_libs} PkgConfig::TL_IMGUI)
target_compile_definitions(tl_sdl PRIVATE TL_VERSION="${PROJECT_VERSION}")
if(EMSCRIPTEN)
  # The web page's fonts are in its data package (cmake/web.cmake): the emoji as an atlas.
  target_compile_definitions(tl_sdl PRIVATE TL_EMOJI_ATLAS="/fonts/emoji-atlas" TL_TEXT_FONT="/fonts/text.ttf")
else()
  # The default fonts (Debian paths); fontconfig finds others when these are missing.
  target_compile_definitions(tl_sdl PRIVATE
    TL_EMOJI_FONT="/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
    TL_TEXT_FONT="/usr/share/fonts/truetype/andika/Andika-Regular.ttf")
  # The web build's emoji atlas is made with this, from the same font (web/bake_emoji_atlas.cpp).
  add_executable(tl_emoji_atlas ${CMAKE_SOURCE_DIR}/web/bake_emoji_atlas.cpp)
  target_link_libraries(tl_emoji_atlas PRIVATE tl_sdl tl_platform)
endif()

# The module: the objects again, with SDL, ImGui and the C++ runtime, and the engine's symbols
# left to the program that loads it (which exports them).
set(TL_SDL_MODULE OFF)
if(NOT EMSCRIPTEN)
  set_target_properties(tl_sdl PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_library(teddylane-sdl MODULE $<TARGET_OBJECTS:tl_sdl>)
  set_target_properties(teddylane-sdl PROPERTIES PREFIX "" OUTPUT_NAME teddylane-sdl)
  target_link_libraries(teddylane-sdl PRIVATE ${_tl_sdl_libs} PkgConfig::TL_IMGUI Threads::Threads)
  # The module's own references (the engine's symbols among them) are all bound when it is
  # loaded, so a module that does not fit the program fails there; the libraries it brings bind
  # lazily, as a program's do (binding all of SDL's at once cost every windowed start 2-3 ms).
  target_link_options(teddylane-sdl PRIVATE -Wl,-z,now)
  set(TL_SDL_MODULE ON)
endif()

set(TL_HAVE_SDL ON)
