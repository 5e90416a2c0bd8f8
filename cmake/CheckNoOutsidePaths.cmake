# Fails when a build, test, fuzz or benchmark file names a path outside the source tree:
# a clean clone must build and pass on its own. Run with -DSOURCE_DIR=<top of the tree>.
file(GLOB_RECURSE candidates RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/*/CMakeLists.txt ${SOURCE_DIR}/*.cmake
    ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/scripts/* ${SOURCE_DIR}/.ci/*)
set(offenders "")
foreach(file IN LISTS candidates)
    if(file MATCHES "^(build[^/]*|tests/data)/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} hits REGEX "\\.\\./shared|(SOURCE_DIR|SOURCE_DIR_LITERAL)[}\" ]*/\\.\\.")
    if(hits)
        list(APPEND offenders "${file}: ${hits}")
    endif()
endforeach()
if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "paths outside the repository:\n${text}")
endif()
list(LENGTH candidates count)
message(STATUS "${count} files checked, none reads outside the repository")
