# Debian packages by CPack (`cpack -G DEB` in the build folder):
#   lumivane      the two libraries (VCL35 and the component's package Lumivane), the designer
#                 and its manual page;
#   lumivane-dev  the headers, the CMake package, lumivane.pc and the libraries' link names.
# Each install() rule names its component (Runtime or Development); the runtime package's
# dependencies come from dpkg-shlibdeps, plus the Mesa drivers that libglvnd loads at run time,
# which no ELF file names.

# The manual page, gzipped as Debian installs manual pages, with the project's version in it.
configure_file(${PROJECT_SOURCE_DIR}/docs/lumivane-designer.1 ${PROJECT_BINARY_DIR}/man/lumivane-designer.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/lumivane-designer.1.gz
  COMMAND gzip -9 -n -f -k ${PROJECT_BINARY_DIR}/man/lumivane-designer.1
  DEPENDS ${PROJECT_BINARY_DIR}/man/lumivane-designer.1
  COMMENT "Compressing the manual page of lumivane-designer")
add_custom_target(lumivane-man ALL DEPENDS ${PROJECT_BINARY_DIR}/man/lumivane-designer.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/lumivane-designer.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivane
  RENAME copyright COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivane-dev
  RENAME copyright COMPONENT Development)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumivane developers <developers@lumivane.invalid>")
# The synopsis both packages share; each has its own long description below.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TOpenGL, an OpenGL drawing-surface control, and its VCL35 run-time package")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_arch.deb
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)  # the debugging information stays in the build tree

set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "The shared libraries libVCL35 (classes, controls, forms, graphics, form files, printing and
Win32-style window, GDI and WGL calls on Mesa EGL, X11, cairo and CUPS) and libLumivane (the
component's package), and lumivane-designer, which loads packages and edits, converts and
previews form files without a display.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME lumivane)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# libcups2 and libpangocairo-1.0-0: opened with dlopen() when a program first prints or lays out
# text, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, libcups2, libpangocairo-1.0-0")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-dejavu-core")

set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "Headers of the control and of the run-time package, the CMake package Lumivane
(Lumivane::Lumivane, Lumivane::VCL35) and the pkg-config module lumivane.")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME lumivane-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The headers need a C++20 compiler; the targets and lumivane.pc bring OpenGL (libOpenGL, opengl.pc).
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "lumivane (= ${PROJECT_VERSION}), libopengl-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "g++ (>= 4:12), cmake (>= 3.25), pkg-config")

include(CPack)
