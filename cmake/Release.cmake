# The release: cmake --install puts the two programs, the release README, the administrators'
# guide and the reference into the prefix, and
# CPack packs the same into QMLicenseCmd-<version>-win32.zip (cd build/win32 && cpack -G ZIP).

# The note on the licensing library this build links, for the release README below.
if(QM_LICENSING_LIBRARY STREQUAL "licensing")
    set(qm_licensing_note [=[This build links the project's stand-in licensing library
(`standins/licensing/`): it shows no wizard and activates nothing. Each call writes a line to the
journal that `QM_LICENSING_JOURNAL` names, and `QM_LICENSING_FAIL` and `QM_LICENSING_NO_CLIENT`
make it fail on purpose ("The stand-ins" in the repository's DEVELOPERS.md). A build
for deployment links the maker's library through the same interface instead: the CMake cache
variable `QM_LICENSING_LIBRARY` names the library target, the one place to change (see "Making a
release" in the repository's DEVELOPERS.md).]=])
else()
    string(CONFIGURE [=[This build links the licensing library `@QM_LICENSING_LIBRARY@`, named by
the CMake cache variable `QM_LICENSING_LIBRARY`, not the project's stand-in.]=]
        qm_licensing_note @ONLY)
endif()

# Signing, when a certificate is given: both programs before they are packed, then the MSI. The
# password is never a CMake value (the cache is a plain file): it comes from a file or, at build
# time, from the environment variable QM_SIGN_PASSWORD.
set(QM_SIGN_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file with the code-signing certificate and its key; empty: the release is unsigned")
set(QM_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "File holding the PKCS#12 password; empty: the environment variable QM_SIGN_PASSWORD")
set(QM_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 timestamp server; empty: the signature carries the commit's time")
set(QM_SIGN_PUBLISHER "Quellmark" CACHE STRING "The description in the signatures")
set(qm_sign)
if(QM_SIGN_PKCS12)
    set(qm_sign COMMAND ${PROJECT_SOURCE_DIR}/installer/sign.sh --pkcs12 ${QM_SIGN_PKCS12}
        --publisher ${QM_SIGN_PUBLISHER})
    if(QM_SIGN_PASSWORD_FILE)
        list(APPEND qm_sign --password-file ${QM_SIGN_PASSWORD_FILE})
    endif()
    if(QM_SIGN_TIMESTAMP_URL)
        list(APPEND qm_sign --timestamp ${QM_SIGN_TIMESTAMP_URL})
    endif()
    message(STATUS "Release: signed with ${QM_SIGN_PKCS12}")
    set(qm_signing_note "Its two programs and its installer package are signed for \
${QM_SIGN_PUBLISHER} with SHA-256 (see \"Checking the signature\" in ADMINISTRATORS.md).")
else()
    message(STATUS "Release: unsigned (QM_SIGN_PKCS12 names no certificate)")
    set(qm_signing_note "This release is not signed: neither its two programs nor its installer \
package carry a signature.")
endif()

# The release README, which the ZIP and the MSI ship: what the release holds, what the build links
# and whether it is signed. The repository README speaks of building from source and stays behind;
# the administrators' guide and the reference ship as they are. The release README is made in
# build/win32/release-staging/ and put into release/ only once the programs are signed, so that it
# never calls unsigned programs signed.
set(qm_staging_dir ${CMAKE_BINARY_DIR}/release-staging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ReleaseReadme.md.in ${qm_staging_dir}/README.md @ONLY)
set(qm_release_dir ${CMAKE_BINARY_DIR}/release)
set(qm_release_documents ${qm_release_dir}/README.md)
foreach(document ADMINISTRATORS.md REFERENCE.md)
    configure_file(${PROJECT_SOURCE_DIR}/${document} ${qm_release_dir}/${document} COPYONLY)
    list(APPEND qm_release_documents ${qm_release_dir}/${document})
endforeach()
# qm_sign_file(FILE): qm_sign_file becomes the signing command for FILE, or nothing. A new
# certificate signs anew.
set(qm_sign_depends)
macro(qm_sign_file file)
    set(qm_sign_file)
    if(qm_sign)
        set(qm_sign_file ${qm_sign} ${file})
        set(qm_sign_depends ${QM_SIGN_PKCS12})
    endif()
endmacro()

# What ships, in build/win32/release/: copies of the two programs, signed when signing, so that
# the tests' programs and the reproducibility check's unsigned ones stay as linked. Each is made
# and signed in the staging directory and moved into release/ only when that succeeded: a failed
# signing leaves no program in release/, so cpack has nothing to pack, and no MSI.
set(qm_msi ${CMAKE_BINARY_DIR}/QMLicenseCmd-${PROJECT_VERSION}-win32.msi)
set(qm_release_programs)
foreach(target QMLicenseCmd QMDebugView)
    set(program ${qm_release_dir}/${target}.exe)
    set(staged ${qm_staging_dir}/${target}.exe)
    qm_sign_file(${staged})
    add_custom_command(OUTPUT ${program}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${program} ${qm_release_dir}/README.md ${qm_msi}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${staged}
        ${qm_sign_file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_release_dir}
        COMMAND ${CMAKE_COMMAND} -E rename ${staged} ${program}
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/installer/sign.sh
                ${PROJECT_SOURCE_DIR}/installer/release-time.sh ${qm_sign_depends}
        COMMENT "Release copy of ${target}.exe")
    list(APPEND qm_release_programs ${program})
endforeach()
add_custom_command(OUTPUT ${qm_release_dir}/README.md
    COMMAND ${CMAKE_COMMAND} -E copy ${qm_staging_dir}/README.md ${qm_release_dir}/README.md
    DEPENDS ${qm_release_programs} ${qm_staging_dir}/README.md
    COMMENT "Release README")
# install() gives the files fixed modes (programs 755, the documents 644) whatever the packer's
# umask; the ZIP has no directory entries.
install(PROGRAMS ${qm_release_programs} DESTINATION .)
install(FILES ${qm_release_documents} DESTINATION .)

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
set(qm_wxs ${PROJECT_SOURCE_DIR}/installer/QMLicenseCmd.wxs)
set(qm_staged_msi ${qm_staging_dir}/QMLicenseCmd-${PROJECT_VERSION}-win32.msi)
qm_sign_file(${qm_staged_msi})
add_custom_command(OUTPUT ${qm_msi}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${qm_msi}
    COMMAND ${PROJECT_SOURCE_DIR}/installer/make-msi.sh ${qm_wxs} ${PROJECT_VERSION} ${qm_staged_msi}
            ${qm_release_programs} ${qm_release_documents}
    ${qm_sign_file}
    COMMAND ${CMAKE_COMMAND} -E rename ${qm_staged_msi} ${qm_msi}
    DEPENDS ${qm_release_programs} ${qm_release_documents} ${qm_wxs} ${qm_sign_depends}
            ${PROJECT_SOURCE_DIR}/installer/make-msi.sh ${PROJECT_SOURCE_DIR}/installer/release-time.sh
    COMMENT "Making QMLicenseCmd-${PROJECT_VERSION}-win32.msi")
# cpack packs what this made: build it (the default target does) before cpack -G ZIP.
add_custom_target(qm_release ALL DEPENDS ${qm_release_programs} ${qm_release_dir}/README.md ${qm_msi})
