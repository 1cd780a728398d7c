# Dependencies of the browser build, as the same imported targets the native build finds
# through pkg-config and CMake packages, so that the libraries below need no second spelling.

# The asset generators, natively: a build of this source tree (host/, configured once, then
# built incrementally) whose Resources folder web/ turns into the page's. Defined here, before
# the code's targets, so that Ninja starts it first: it is the longest chain (the generators,
# their output, the page's resources, the link), and the code's units fill the cores beside it.
include(ExternalProject)

set(QT_WEB_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(QT_WEB_HOST_ARGS -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCH=OFF -DQT_WINDOW=OFF)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND QT_WEB_HOST_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
                               -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
# A native build tree of this checkout (QT_WEB_NATIVE_BUILD, such as build/dev, which
# ./test.sh builds first) can stand in for host/: its generators are compiled already, so
# the browser build only asks it to bring its Resources up to date, and saves compiling
# them a second time (two minutes of compiler time). Their output is the same bytes.
set(QT_WEB_NATIVE_BUILD "" CACHE PATH
    "A configured native build of this source tree whose generated resources the browser build reuses (empty: its own, in host/)")
set(QT_WEB_NATIVE_DIR "")
if(QT_WEB_NATIVE_BUILD)
  get_filename_component(QT_WEB_NATIVE_DIR ${QT_WEB_NATIVE_BUILD} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  set(qt_native_home "")
  if(EXISTS ${QT_WEB_NATIVE_DIR}/CMakeCache.txt)
    load_cache(${QT_WEB_NATIVE_DIR} READ_WITH_PREFIX qt_native_ CMAKE_HOME_DIRECTORY)
    set(qt_native_home ${qt_native_CMAKE_HOME_DIRECTORY})
  endif()
  if(NOT qt_native_home STREQUAL PROJECT_SOURCE_DIR)
    message(STATUS "QT_WEB_NATIVE_BUILD (${QT_WEB_NATIVE_DIR}) is not a configured build of this source tree: "
                   "the generators are built in ${QT_WEB_HOST_DIR}")
    set(QT_WEB_NATIVE_DIR "")
  endif()
endif()
if(QT_WEB_NATIVE_DIR)
  set(QT_WEB_HOST_RESOURCES ${QT_WEB_NATIVE_DIR}/Resources)
  add_custom_target(host-assets
    COMMAND ${CMAKE_COMMAND} --build ${QT_WEB_NATIVE_DIR} --target assets
    COMMENT "Bringing the native build's resources (${QT_WEB_NATIVE_DIR}) up to date"
    USES_TERMINAL
    VERBATIM)
else()
  set(QT_WEB_HOST_RESOURCES ${QT_WEB_HOST_DIR}/Resources)
  # The cores this process may use (nproc heeds the affinity mask; the host's core count does not).
  execute_process(COMMAND nproc OUTPUT_VARIABLE QT_WEB_HOST_JOBS OUTPUT_STRIP_TRAILING_WHITESPACE)
  ExternalProject_Add(host-assets
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${QT_WEB_HOST_DIR}
    CMAKE_ARGS ${QT_WEB_HOST_ARGS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${QT_WEB_HOST_DIR} --target assets --parallel ${QT_WEB_HOST_JOBS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
endif()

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
