# Dependencies of the browser build, as the same imported targets the native build finds
# through pkg-config and CMake packages, so that the libraries below need no second spelling.

# Bullet: Debian's source package, fetched once into the build tree. Its three libraries
# are compiled here, each as the one file Bullet itself provides for that (bt*All.cpp): a
# fifth of the time of file by file, and they build beside the game's code rather than
# before it. The flags are Bullet's own release build's (-O3 -DNDEBUG, the compiler's
# default dialect); -Oz measured five times slower for a quarter fewer bytes.
set(QT_WEB_BULLET ${CMAKE_BINARY_DIR}/bullet)
if(NOT EXISTS ${QT_WEB_BULLET}/.source)
  message(STATUS "Fetching Bullet's source for the browser (once, into ${QT_WEB_BULLET})")
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-bullet.sh ${QT_WEB_BULLET} ${CMAKE_BINARY_DIR}/bullet-work
    RESULT_VARIABLE qt_bullet_result)
  if(NOT qt_bullet_result EQUAL 0)
    message(FATAL_ERROR "Bullet's source could not be fetched (see ${CMAKE_BINARY_DIR}/bullet-work)")
  endif()
endif()
set(QT_WEB_BULLET_LIBS)
foreach(lib LinearMath BulletCollision BulletDynamics)
  if(lib STREQUAL "LinearMath")
    set(unit btLinearMathAll.cpp)
  else()
    set(unit bt${lib}All.cpp)
  endif()
  add_library(qt_bullet_${lib} STATIC EXCLUDE_FROM_ALL ${QT_WEB_BULLET}/src/${unit})
  target_include_directories(qt_bullet_${lib} PRIVATE ${QT_WEB_BULLET}/src)
  # Bullet's warnings are not ours to mend (in one unit, two of its files define the same
  # macro, each for itself).
  target_compile_options(qt_bullet_${lib} PRIVATE -w)
  set_target_properties(qt_bullet_${lib} PROPERTIES
    OUTPUT_NAME ${lib} ARCHIVE_OUTPUT_DIRECTORY ${QT_WEB_BULLET}/lib
    CXX_STANDARD 14 CXX_EXTENSIONS ON UNITY_BUILD OFF)
  list(PREPEND QT_WEB_BULLET_LIBS qt_bullet_${lib})
endforeach()
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${QT_WEB_BULLET}/include/bullet
  INTERFACE_LINK_LIBRARIES "${QT_WEB_BULLET_LIBS}")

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
