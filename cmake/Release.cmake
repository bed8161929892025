# The release: cmake --install puts the two programs and the release README into the prefix, and
# CPack packs the same into QMLicenseCmd-<version>-win32.zip (cd build/win32 && cpack -G ZIP).

# The release README: a note on the licensing library this build links, then the repository README.
if(QM_LICENSING_LIBRARY STREQUAL "licensing")
    set(qm_licensing_note [=[This build links the project's stand-in licensing library
(`standins/licensing/`): it shows no wizard and activates nothing. Each call writes a line to the
journal that `QM_LICENSING_JOURNAL` names, and `QM_LICENSING_FAIL` and `QM_LICENSING_NO_CLIENT`
make it fail on purpose (see "The licensing library in this build is a stand-in" below). A build
for deployment links the maker's library through the same interface instead: the CMake cache
variable `QM_LICENSING_LIBRARY` names the library target, the one place to change (see "Making a
release" below).]=])
else()
    string(CONFIGURE [=[This build links the licensing library `@QM_LICENSING_LIBRARY@`, named by
the CMake cache variable `QM_LICENSING_LIBRARY`. Where the repository README below speaks of the
stand-in and its `QM_LICENSING_*` variables, it describes the test build, not this one.]=]
        qm_licensing_note @ONLY)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md qm_repository_readme)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ReleaseReadme.md.in ${CMAKE_BINARY_DIR}/release/README.md
               @ONLY)

# install() gives the files fixed modes (programs 755, the README 644) whatever the packer's umask;
# the ZIP has no directory entries.
install(TARGETS QMLicenseCmd QMDebugView RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/release/README.md DESTINATION .)

set(CPACK_PACKAGE_NAME QMLicenseCmd)
set(CPACK_PACKAGE_VENDOR Quellmark)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_GENERATOR ZIP)
# Read by cpack when it runs: the same time stamps in every ZIP made from one commit.
set(qm_source_dir ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/ReleasePackaging.cmake.in
               ${CMAKE_BINARY_DIR}/release/ReleasePackaging.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/release/ReleasePackaging.cmake)
include(CPack)

# The Windows Installer package beside the ZIP, from the same files: made by every build
# (installer/make-msi.sh, with wixl), so that the installer tests install what ships.
set(qm_msi ${CMAKE_BINARY_DIR}/QMLicenseCmd-${PROJECT_VERSION}-win32.msi)
set(qm_wxs ${PROJECT_SOURCE_DIR}/installer/QMLicenseCmd.wxs)
add_custom_command(OUTPUT ${qm_msi}
    COMMAND ${PROJECT_SOURCE_DIR}/installer/make-msi.sh ${qm_wxs} ${PROJECT_VERSION} ${qm_msi}
            $<TARGET_FILE:QMLicenseCmd> $<TARGET_FILE:QMDebugView>
            ${CMAKE_BINARY_DIR}/release/README.md
    DEPENDS QMLicenseCmd QMDebugView ${qm_wxs} ${PROJECT_SOURCE_DIR}/installer/make-msi.sh
            ${CMAKE_BINARY_DIR}/release/README.md
    COMMENT "Making QMLicenseCmd-${PROJECT_VERSION}-win32.msi")
add_custom_target(qm_msi ALL DEPENDS ${qm_msi})
