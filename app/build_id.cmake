# build_id.cmake: writes OUT, a header naming the commit the sources are at (with "-modified"
# when the tracked files differ from it), at every build; the file is rewritten only when that
# changes, so an unchanged tree rebuilds nothing.
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT id)
    set(id "unknown")
else()
    execute_process(COMMAND git diff --quiet HEAD -- WORKING_DIRECTORY "${SOURCE_DIR}"
        RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed)
        set(id "${id}-modified")
    endif()
endif()
set(text "#define SNIPER_BUILD_ID \"${id}\"\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
