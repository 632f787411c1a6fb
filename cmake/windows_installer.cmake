# The Windows program's installer and zip (`cmake --build --preset windows
# --target installer`): labelgen.exe, the label makers' template database,
# the Liberation Sans font for PNG pages where Windows has no Arial, and
# their licences, staged into one folder; makensis (Debian's nsis) makes
# labelgen-VERSION-setup.exe of it (desktop/windows/labelgen.nsi), and the
# same folder, with two launchers for the shortcuts an installer makes, is
# labelgen-VERSION-windows.zip.
include_guard(GLOBAL)

set(LABELGEN_TEMPLATE_DATABASE "/usr/share/libglabels-3.0/templates" CACHE PATH
    "gLabels' template folder the installer carries (Debian's glabels-data)")
set(LABELGEN_TEMPLATE_COPYRIGHT "/usr/share/doc/glabels-data/copyright" CACHE FILEPATH
    "The template database's copyright and licence notice")
find_file(LABELGEN_INSTALLER_FONT LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "Liberation Sans (Debian's fonts-liberation2 or fonts-liberation)")
find_file(LABELGEN_INSTALLER_FONT_COPYRIGHT copyright
          PATHS /usr/share/doc/fonts-liberation2 /usr/share/doc/fonts-liberation
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "Liberation Sans's copyright and licence")
find_program(LABELGEN_MAKENSIS makensis DOC "NSIS's compiler (Debian's nsis)")

set(stage_name labelgen-${PROJECT_VERSION})
set(stage ${CMAKE_BINARY_DIR}/installer/${stage_name})
set(setup ${CMAKE_BINARY_DIR}/labelgen-${PROJECT_VERSION}-setup.exe)
set(zip ${CMAKE_BINARY_DIR}/labelgen-${PROJECT_VERSION}-windows.zip)
file(GLOB template_files "${LABELGEN_TEMPLATE_DATABASE}/*.xml")
set(launchers "${CMAKE_SOURCE_DIR}/desktop/windows/Etiquetas de libros.cmd"
              "${CMAKE_SOURCE_DIR}/desktop/windows/Etiquetas de libros (lista).cmd")

set(missing "")
if(NOT template_files OR NOT EXISTS "${LABELGEN_TEMPLATE_COPYRIGHT}")
  string(APPEND missing " glabels-data")
endif()
if(NOT LABELGEN_INSTALLER_FONT OR NOT LABELGEN_INSTALLER_FONT_COPYRIGHT)
  string(APPEND missing " fonts-liberation")
endif()
if(NOT LABELGEN_MAKENSIS)
  string(APPEND missing " nsis")
endif()
if(missing)
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E echo "The installer needs Debian's${missing}: sudo apt-get install${missing}, then configure again"
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()

add_custom_command(OUTPUT ${stage}/labelgen.exe
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/share/libglabels-3.0/templates ${stage}/fonts ${stage}/licencias
  COMMAND ${CMAKE_COMMAND} -E copy ${template_files} ${stage}/share/libglabels-3.0/templates/
  COMMAND ${CMAKE_COMMAND} -E copy ${LABELGEN_INSTALLER_FONT} ${stage}/fonts/LiberationSans-Regular.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/desktop/windows/LEEME.txt ${stage}/licencias/LEEME.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${stage}/licencias/labelgen.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${LABELGEN_TEMPLATE_COPYRIGHT} ${stage}/licencias/glabels-data.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/GPL-2 ${stage}/licencias/GPL-2.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${LABELGEN_INSTALLER_FONT_COPYRIGHT} ${stage}/licencias/liberation-fonts.txt
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${stage}/licencias/componentes.txt"
          "-DINPUTS=expat=${expat_dir}/COPYING|zlib y minizip=${zlib_dir}/LICENSE"
          -P ${CMAKE_SOURCE_DIR}/cmake/join_notices.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${launchers} ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:labelgen> ${stage}/labelgen.exe
  DEPENDS labelgen ${template_files} ${launchers} desktop/windows/LEEME.txt LICENSE cmake/join_notices.cmake
  COMMENT "Staging the Windows installer's files in ${stage}" VERBATIM)
add_custom_command(OUTPUT ${setup}
  COMMAND ${LABELGEN_MAKENSIS} -V2 -NOCD -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage}
          -DICON=${CMAKE_SOURCE_DIR}/desktop/labelgen.ico -DOUTFILE=${setup}
          ${CMAKE_SOURCE_DIR}/desktop/windows/labelgen.nsi
  DEPENDS ${stage}/labelgen.exe desktop/windows/labelgen.nsi desktop/labelgen.ico
  COMMENT "makensis: ${setup}" VERBATIM)
# The zip's entries dated as the program's version is, not as the build ran.
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=2026-01-01 00:00:00 UTC" ${stage_name}
  DEPENDS ${stage}/labelgen.exe
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/installer
  COMMENT "The zip of the same files: ${zip}" VERBATIM)
add_custom_target(installer DEPENDS ${setup} ${zip})
