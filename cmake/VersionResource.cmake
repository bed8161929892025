# Gives a program a version resource with the version of project(... VERSION ...), the one place
# where the version is written.
function(qm_add_version_resource target description)
    set(qm_name ${target})
    set(qm_description ${description})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
