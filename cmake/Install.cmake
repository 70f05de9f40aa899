# Installs the headers, both packages' libraries, a CMake package (find_package(Lumivane) gives
# Lumivane::Lumivane and Lumivane::VCL35; find_package(Lumivane 0.2) accepts any 0.2.x) and the
# pkg-config file lumivane.pc, both carrying the project's version, as does <lumivane/Version.h>.
include(CMakePackageConfigHelpers)

# Every header goes under include/lumivane (<lumivane/OpenGL.h>, <lumivane/vcl/Forms.hpp>), where no
# other package's OpenGL.h meets it; the targets and lumivane.pc give include/lumivane as well, so
# code written for the framework keeps #include <OpenGL.h> and <vcl/Forms.hpp>.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/vcl/include/vcl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivane
  COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/component/OpenGL.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivane
  COMPONENT Development)
install(FILES ${PROJECT_BINARY_DIR}/include/lumivane/Version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivane
  COMPONENT Development)
install(TARGETS VCL35 EXPORT LumivaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivane ${CMAKE_INSTALL_INCLUDEDIR})
# LoadPackage("Lumivane") opens libLumivane.so by that name: its link name is part of the runtime.
install(TARGETS Lumivane EXPORT LumivaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivane ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT LumivaneTargets NAMESPACE Lumivane::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumivane COMPONENT Development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LumivaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/LumivaneConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumivane)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumivaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LumivaneConfig.cmake ${PROJECT_BINARY_DIR}/LumivaneConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumivane COMPONENT Development)

file(RELATIVE_PATH LUMIVANE_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(${PROJECT_SOURCE_DIR}/cmake/lumivane.pc.in ${PROJECT_BINARY_DIR}/lumivane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lumivane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)
