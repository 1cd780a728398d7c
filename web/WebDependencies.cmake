# Dependencies of the browser build, as the same imported targets the native build finds
# through pkg-config and CMake packages, so that the libraries below need no second spelling.

# Bullet: Debian's source package, compiled with Emscripten once into the build tree.
set(QT_WEB_BULLET ${CMAKE_BINARY_DIR}/bullet)
if(NOT EXISTS ${QT_WEB_BULLET}/.built)
  message(STATUS "Building Bullet for the browser (once, into ${QT_WEB_BULLET})")
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-bullet.sh ${QT_WEB_BULLET} ${CMAKE_BINARY_DIR}/bullet-work
    RESULT_VARIABLE qt_bullet_result)
  if(NOT qt_bullet_result EQUAL 0)
    message(FATAL_ERROR "Bullet for the browser could not be built (see ${CMAKE_BINARY_DIR}/bullet-work)")
  endif()
endif()
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${QT_WEB_BULLET}/include/bullet
  INTERFACE_LINK_LIBRARIES "${QT_WEB_BULLET}/lib/libBulletDynamics.a;${QT_WEB_BULLET}/lib/libBulletCollision.a;${QT_WEB_BULLET}/lib/libLinearMath.a")

# The header-only libraries: Debian's headers, seen through a folder of their own, so that
# the rest of /usr/include (glibc's headers) never shadows Emscripten's.
set(QT_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${QT_WEB_HOST_INCLUDE})
foreach(dir glm nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${QT_WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QT_WEB_HOST_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QT_WEB_HOST_INCLUDE})
