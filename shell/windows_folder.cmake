# The program for Windows as one folder that runs on a Windows with nothing installed: the
# program, and beside it Qt's libraries, the plugins it loads, the compiler's runtime and every
# licence they come under. Qt's libraries stay files of their own, as its LGPL asks, so that a
# person can put a Qt of their own in their place.
install(TARGETS internet-cost RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# The window icon is read from the program's .ico.
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION imageformats)

foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE runtime_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_file}" OR NOT EXISTS "${runtime_file}")
    message(FATAL_ERROR "the compiler's runtime ${runtime} was not found")
  endif()
  install(FILES ${runtime_file} DESTINATION .)
endforeach()

# The licences: Qt's and its bundled libraries' (INTERNET_COST_QT_LICENCES, kept with the Qt
# build), the font's, the compiler runtime's, and the program's own copyright.
set(INTERNET_COST_QT_LICENCES "" CACHE PATH "The folder of Qt's licence texts and copyright")
if(NOT IS_DIRECTORY "${INTERNET_COST_QT_LICENCES}")
  message(FATAL_ERROR "INTERNET_COST_QT_LICENCES must name the Qt build's licence folder")
endif()
install(DIRECTORY ${INTERNET_COST_QT_LICENCES}/ DESTINATION licences/Qt)
install(FILES ${INTERNET_COST_FONT_COPYRIGHT} DESTINATION licences/Liberation-Sans RENAME copyright)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright
  DESTINATION licences/GCC-runtime RENAME copyright)
install(FILES /usr/share/doc/mingw-w64-common/copyright
  DESTINATION licences/MinGW-w64-runtime RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME COPYRIGHT.txt)

# A stripped install (cmake --install --strip, as tools/windows.sh makes the folder) strips the
# libraries beside the program too: Debian's compiler runtime carries its symbols, which double
# the folder's size.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE libraries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(library IN LISTS libraries)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${library}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
