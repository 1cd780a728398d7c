# The game as a page: quobble-tennis.js, .wasm and .data in ${CMAKE_BINARY_DIR}/site with
# the page, its manifest, icons and service worker. Included from app/ once the target exists.
set(QT_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(quobble-tennis PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QT_WEB_SITE})
target_link_options(quobble-tennis PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']
  -lidbfs.js
  --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${QT_RESOURCE_DIR}@/Resources")
set_property(TARGET quobble-tennis APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/pre.js ${CMAKE_BINARY_DIR}/web/web-assets.stamp)

file(GLOB QT_WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
add_custom_command(
  OUTPUT ${QT_WEB_SITE}/sizes.txt
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-site.sh ${PROJECT_SOURCE_DIR}/web/page ${QT_WEB_SITE} ${QT_RESOURCE_DIR}-more
  DEPENDS quobble-tennis ${CMAKE_BINARY_DIR}/web/web-assets.stamp ${QT_WEB_PAGE_FILES} ${PROJECT_SOURCE_DIR}/scripts/web-site.sh
  COMMENT "Writing the page, its icons, its service worker and the brotli copies"
  VERBATIM)
add_custom_target(web-site ALL DEPENDS ${QT_WEB_SITE}/sizes.txt)

# The web preset compiles each library as one unit (CMAKE_UNITY_BUILD, batch size 0):
# parsing the same headers once per library rather than once per file cuts the code's
# compile time to under a third, and with one unit per library whether two files clash
# does not depend on how the files happen to be batched. A file stays on its own when, in
# one unit with the rest, it would clash or leak: file-local helpers of the same name as
# another file's (kWhite, button, image, finite, rectOf, alias, kPi), stb_vorbis's
# implementation, whose unprefixed macros and static helpers (CHECK, error) would reach
# the files after it, or the C library's trigonometry that Bullet is given, which must not
# see the C library's own declarations of it.
set(QT_WEB_UNITY_ALONE
  engine/audio/StbVorbis.cpp engine/render/CameraMath.cpp
  engine/core/PortableMath.cpp engine/physics/detail/BulletMath.cpp
  game/scenes/CarouselLayout.cpp game/scenes/MenuScene.cpp game/scenes/TournamentScene.cpp
  game/screens/ServicesScreen.cpp game/screens/TournamentView.cpp
  app/TournamentSimulation.cpp)
foreach(file IN LISTS QT_WEB_UNITY_ALONE)
  string(REGEX MATCH "^[^/]+" folder ${file})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
# Only a unit that holds every member function of a class can tell that a field is never
# read; file by file, as the native builds compile, clang never reports it, so neither does
# this build (today PhysicsSystem::_runtime and AutoPlayer::_servesDone).
foreach(target qengine qengine_browser qgame qapp)
  target_compile_options(${target} PRIVATE -Wno-unused-private-field)
endforeach()
