# The tests of a build for Windows made on Linux run under Wine, in a Wine prefix of the build's
# own, finding Qt's and the compiler runtime's libraries where the build took them from. Wine keeps
# the variables whose names begin with QT_ from Windows programs, since a Linux Qt's settings would
# mislead a Windows one, and hands WINEQT_X on as QT_X (is_special_env_var in Wine's
# dlls/ntdll/unix/env.c, 8.0): a test's Qt settings are given that way.
get_target_property(qt_core_library Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_libraries ${qt_core_library} DIRECTORY)
set(wine_dlls ${qt_libraries})
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE runtime_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_folder ${runtime_file} DIRECTORY)
  get_filename_component(runtime_folder ${runtime_folder} REALPATH)
  string(APPEND wine_dlls ":${runtime_folder}")
endforeach()
set(INTERNET_COST_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${INTERNET_COST_WINE_PREFIX}
  INTERNET_COST_WINE_DLLS=${wine_dlls} ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh)
