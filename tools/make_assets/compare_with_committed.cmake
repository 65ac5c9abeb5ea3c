# Runs make_assets into a scratch folder and fails on any file it writes that is not byte for byte
# the committed one. To bring assets/ up to date: make_assets <source folder>/assets
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_assets failed: ${status}")
endif()

file(GLOB_RECURSE generated RELATIVE "${OUTPUT}" "${OUTPUT}/*")
if(NOT generated)
  message(FATAL_ERROR "make_assets wrote nothing into ${OUTPUT}")
endif()
set(stale "")
foreach(file IN LISTS generated)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}/${file}" "${COMMITTED}/${file}"
    RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(NOT differs EQUAL 0)
    list(APPEND stale "${file}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "not as make_assets writes them: ${stale}")
endif()
list(LENGTH generated count)
message(STATUS "all ${count} files match")
