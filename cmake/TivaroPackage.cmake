# What `cmake --install` puts under a prefix for host projects, and the Debian package made of it
# (`cpack -G DEB`, see scripts/package):
#   lib/libtivaro.so.1.0.0 (+ .so.1, .so)   the module as a host ships it
#   lib/libtivaro.a, libtivaro_platform.a   the module for a static link, and the platform under it
#   include/tivaro/                         the public headers, with the platform headers they reach
#   lib/cmake/TivaroSDK/                    find_package(TivaroSDK): TivaroSDK::tivaro (shared) and
#                                           TivaroSDK::tivaro_static
#   lib/pkgconfig/tivaro.pc                 the same for pkg-config
# The resources are compiled into the libraries, so nothing else is needed at run time.
include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tivaro DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.hpp")
# The platform headers that tivaro/host_navigation.hpp reaches (the main queue, Node, ViewHost and
# the renderer, with what they include), installed as tivaro/platform/<concern>/. They include one
# another by relative path, so the same text compiles from src/platform/ and from there; a test
# compiles every installed header on its own against the installed tree.
set(TIVARO_INSTALLED_PLATFORM_HEADERS
  async/cancellable.hpp async/change_signal.hpp async/clock.hpp async/main_queue.hpp
  async/scheduler.hpp async/subscriber_list.hpp
  text/text.hpp
  ui/application.hpp ui/binding.hpp ui/block_list.hpp ui/color.hpp ui/geometry.hpp
  ui/interface_style.hpp ui/layout.hpp ui/navigation_path.hpp ui/node.hpp ui/platform_services.hpp
  ui/renderer.hpp ui/text_layout.hpp ui/view.hpp ui/view_color.hpp ui/view_host.hpp)
foreach(header IN LISTS TIVARO_INSTALLED_PLATFORM_HEADERS)
  get_filename_component(concern ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/platform/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tivaro/platform/${concern})
endforeach()

set_target_properties(tivaro_shared PROPERTIES EXPORT_NAME tivaro)
set_target_properties(tivaro PROPERTIES EXPORT_NAME tivaro_static)
install(TARGETS tivaro_shared tivaro tivaro_platform EXPORT TivaroSDKTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(TIVARO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TivaroSDK)
install(EXPORT TivaroSDKTargets NAMESPACE TivaroSDK:: DESTINATION ${TIVARO_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TivaroSDKConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TivaroSDKConfig.cmake INSTALL_DESTINATION ${TIVARO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TivaroSDKConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TivaroSDKConfig.cmake ${PROJECT_BINARY_DIR}/TivaroSDKConfigVersion.cmake
        DESTINATION ${TIVARO_CMAKE_DIR})

# The .pc finds the prefix from its own folder, so it holds for any `--prefix`.
set(TIVARO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TIVARO_PC_PREFIX /${TIVARO_PC_DIR} /)
string(REGEX REPLACE "/$" "" TIVARO_PC_PREFIX "${TIVARO_PC_PREFIX}")
# A host linking the sanitized build needs the sanitizer runtimes too.
set(TIVARO_PC_LINK_OPTIONS "")
if(TIVARO_SANITIZE)
  set(TIVARO_PC_LINK_OPTIONS " -fsanitize=address,undefined")
elseif(TIVARO_SANITIZE_THREAD)
  set(TIVARO_PC_LINK_OPTIONS " -fsanitize=thread")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tivaro.pc.in ${PROJECT_BINARY_DIR}/tivaro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tivaro.pc DESTINATION ${TIVARO_PC_DIR})

# One package holds the runtime library and the development files. The libraries the module
# links are found by dpkg-shlibdeps; the headers and the static link need the development
# packages named here (the CMake config and the .pc look for them).
set(CPACK_PACKAGE_NAME tivaro-sdk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Embeddable money-transfer module: runtime library and development files")
set(CPACK_PACKAGE_CONTACT "TivaroSDK developers <sdk@tivaro.example>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "nlohmann-json3-dev (>= 3.10), libicu-dev, libcurl4-openssl-dev | libcurl-dev, libssl-dev, zlib1g-dev, libpango1.0-dev, libcairo2-dev, librsvg2-dev")
include(CPack)
