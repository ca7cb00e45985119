# The SDL2 desktop front end: target tl_sdl over Debian's SDL2, SDL2_image, SDL2_ttf, SDL2_mixer
# and Dear ImGui (libimgui-dev). Included by the top CMakeLists when src/platform/backend/sdl has
# sources and TL_WITH_SDL is on; sets TL_HAVE_SDL ON in the including scope (include() shares it)
# when everything is there.
# Expects SDL_SRC (the front end's sources) from the including file.

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_image CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)

# Dear ImGui: headers in /usr/include/imgui, a static library without back ends (it needs stb,
# which its pkg-config file names). The SDL and SDL_Renderer back ends ship as example sources in
# the package; they are compiled from there.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(TL_IMGUI QUIET IMPORTED_TARGET imgui)
endif()
find_path(TL_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui)
set(TL_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends CACHE PATH
    "Folder of the Dear ImGui back-end sources (imgui_impl_sdl.cpp, imgui_impl_sdlrenderer.cpp)")

set(_tl_sdl_missing)
foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT ${pkg}_FOUND)
    list(APPEND _tl_sdl_missing ${pkg})
  endif()
endforeach()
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

add_library(tl_sdl STATIC ${SDL_SRC} ${_tl_imgui_backend_src})
target_include_directories(tl_sdl PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(tl_sdl SYSTEM PRIVATE ${TL_IMGUI_INCLUDE} ${TL_IMGUI_INCLUDE}/backends)
target_link_libraries(tl_sdl
  PUBLIC tl_platform SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  PRIVATE PkgConfig::TL_IMGUI)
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

set(TL_HAVE_SDL ON)
