# Every test preset gives each test a time-out, so that a hang fails by its name within minutes
# and not at the end of CI's time: cmake -DPRESETS=CMakePresets.json -P PresetTimeouts.cmake.
file(READ ${PRESETS} presets)
string(JSON count LENGTH "${presets}" testPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${presets}" testPresets ${i} name)
    string(JSON timeout ERROR_VARIABLE missing GET "${presets}" testPresets ${i} execution timeout)
    if(missing OR NOT timeout MATCHES "^[0-9]+$" OR timeout EQUAL 0 OR timeout GREATER 900)
        message(FATAL_ERROR "test preset ${name}: no time-out of 1 to 900 s (${timeout})")
    endif()
    message(STATUS "test preset ${name}: ${timeout} s a test")
endforeach()
