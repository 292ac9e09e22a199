# Checks the host's build settings on a clean configure (no cache, no -D):
#   - every setting named in a settings table of the documentation (README.md, docs/*.md: table rows that
#     begin with a CALMERIA_ variable) is declared in cmake/CalmeriaSettings.cmake, and every declared
#     setting is documented;
#   - every documented setting has a value, unless it is declared MAY_BE_EMPTY;
#   - the generated headers use only declared settings (a header that names a variable nobody defines
#     would silently be given an empty value).
# Run as: cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch dir> [-DGENERATOR=<g>] -P build_settings_test.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P build_settings_test.cmake")
endif()

set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

# What is declared (evaluating the settings file alone gives the declarations and their defaults).
include(${SOURCE_DIR}/cmake/CalmeriaSettings.cmake)

# What is documented.
file(GLOB documents ${SOURCE_DIR}/README.md ${SOURCE_DIR}/docs/*.md)
set(documented "")
foreach(document IN LISTS documents)
  file(STRINGS ${document} rows REGEX "^\\| *`CALMERIA_")
  foreach(row IN LISTS rows)
    # The first cell names one or more settings.
    string(REGEX MATCH "^\\|[^|]*" first_cell "${row}")
    string(REGEX MATCHALL "CALMERIA_[A-Z0-9_]+" names "${first_cell}")
    list(APPEND documented ${names})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES documented)
if(documented STREQUAL "")
  fail("no settings table found in README.md or docs/*.md")
endif()

foreach(name IN LISTS documented)
  if(NOT name IN_LIST CALMERIA_SETTINGS)
    fail("${name} is documented but not declared in cmake/CalmeriaSettings.cmake")
  endif()
endforeach()
foreach(name IN LISTS CALMERIA_SETTINGS)
  if(NOT name IN_LIST documented)
    fail("${name} is declared but documented in no settings table")
  endif()
endforeach()

# The generated headers name only declared settings.
file(GLOB templates ${SOURCE_DIR}/src/*.in ${SOURCE_DIR}/src/*/*.in)
foreach(template IN LISTS templates)
  file(READ ${template} text)
  string(REGEX MATCHALL "@CALMERIA_[A-Z0-9_]+@|#cmakedefine01 CALMERIA_[A-Z0-9_]+|\\\${CALMERIA_[A-Z0-9_]+}" uses "${text}")
  foreach(use IN LISTS uses)
    string(REGEX MATCH "CALMERIA_[A-Z0-9_]+" name "${use}")
    if(NOT name IN_LIST CALMERIA_SETTINGS)
      fail("${template} uses ${name}, which is not a declared setting")
    endif()
  endforeach()
endforeach()

# A real clean configure of the whole project, then the values it settled on.
file(REMOVE_RECURSE ${WORK_DIR})
set(generator_args "")
if(GENERATOR)
  set(generator_args -G ${GENERATOR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} ${generator_args}
                RESULT_VARIABLE configure_result OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output)
if(NOT configure_result EQUAL 0)
  message(FATAL_ERROR "a clean configure failed:\n${configure_output}")
endif()
file(STRINGS ${WORK_DIR}/CMakeCache.txt cache_lines REGEX "^CALMERIA_[A-Z0-9_]+:")
foreach(name IN LISTS documented)
  set(found FALSE)
  foreach(line IN LISTS cache_lines)
    if(line MATCHES "^${name}:[A-Z]+=(.*)$")
      set(found TRUE)
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT found)
    fail("${name} is documented but a clean configure does not define it")
  elseif(value STREQUAL "" AND NOT name IN_LIST CALMERIA_SETTINGS_MAY_BE_EMPTY)
    fail("${name} is documented but has no value in a clean configure")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

if(failures)
  message(FATAL_ERROR "build settings:\n${failures}")
endif()
message(STATUS "build settings: ${CALMERIA_SETTINGS}")
