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
