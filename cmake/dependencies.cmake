# The libraries, each as one target the layers link:
#   labelgen_zlib     deflate (sheets' pages) and CRC-32 (PNG chunks)
#   labelgen_expat    XML (workbooks' sheets, label template files)
#   labelgen_minizip  the zip container of .ods and .xlsx workbooks
#                     (on Linux both opened at their first call)
#   labelgen_stb      PNG writing and TrueType rasterizing (header-only)
#   labelgen_http     the local HTTP server: Boost.Beast and Boost.Asio (header-only)
#   labelgen_json     the page's requests and answers (nlohmann-json, header-only)
#   labelgen_cups     CUPS's headers for printing, loaded at run time (Linux only;
#                     LABELGEN_HAVE_CUPS)
# On Linux the Debian packages serve (libexpat1-dev, libminizip-dev,
# libstb-dev, libboost-dev, libcups2-dev, nlohmann-json3-dev). Debian has no
# MinGW build of expat or minizip: those are built here from their Debian source packages
# (scripts/debian-source, unpacked once into .sources/ of the source tree).
include_guard(GLOBAL)
enable_language(C)

set(LABELGEN_SOURCES_DIR "${CMAKE_SOURCE_DIR}/.sources" CACHE PATH "Where Debian source packages are unpacked")

function(labelgen_debian_source package out_var)
  execute_process(
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/debian-source" ${package} "${LABELGEN_SOURCES_DIR}"
    OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The Debian source package ${package} could not be unpacked (scripts/debian-source)")
  endif()
  set(${out_var} "${dir}" PARENT_SCOPE)
endfunction()

# Boost.Beast over Boost.Asio: the page's HTTP server, header-only on every
# platform. MinGW is given Boost's headers alone, linked into a folder of
# the build tree (as stb's below), since the host's /usr/include is no place
# for a cross compiler.
add_library(labelgen_http INTERFACE)
if(WIN32)
  if(NOT EXISTS /usr/include/boost/beast.hpp)
    message(FATAL_ERROR "Boost's headers are missing: apt-get install libboost-dev")
  endif()
  set(boost_copy "${CMAKE_BINARY_DIR}/boost-include")
  file(MAKE_DIRECTORY "${boost_copy}")
  file(CREATE_LINK /usr/include/boost "${boost_copy}/boost" SYMBOLIC)
  target_include_directories(labelgen_http SYSTEM INTERFACE "${boost_copy}")
  target_compile_definitions(labelgen_http INTERFACE _WIN32_WINNT=0x0A00)
  target_link_libraries(labelgen_http INTERFACE ws2_32 mswsock)
else()
  find_package(Boost 1.74 REQUIRED)
  find_package(Threads REQUIRED)
  target_link_libraries(labelgen_http INTERFACE Boost::headers Threads::Threads)
endif()
# No part of Boost is linked: Boost.System's error codes are header-only,
# and Asio runs without its deprecated names.
target_compile_definitions(labelgen_http INTERFACE BOOST_ASIO_NO_DEPRECATED BOOST_ASIO_NO_TS_EXECUTORS)
# ThreadSanitizer models no memory fences (GCC warns at each of Asio's);
# Asio orders its handlers by its mutexes as well, which it does model.
if(LABELGEN_TSAN)
  target_compile_definitions(labelgen_http INTERFACE BOOST_ASIO_DISABLE_FENCED_BLOCK)
endif()

if(WIN32)
  labelgen_debian_source(expat expat_dir)
  set(EXPAT_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
  set(EXPAT_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
  set(EXPAT_BUILD_TESTS OFF CACHE BOOL "" FORCE)
  set(EXPAT_BUILD_DOCS OFF CACHE BOOL "" FORCE)
  set(EXPAT_BUILD_PKGCONFIG OFF CACHE BOOL "" FORCE)
  set(EXPAT_SHARED_LIBS OFF CACHE BOOL "" FORCE)
  set(EXPAT_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory("${expat_dir}/expat" "${CMAKE_BINARY_DIR}/expat" EXCLUDE_FROM_ALL SYSTEM)
  # Debian's security fixes test "XML_DTD == 1", as its autotools build
  # defines it; expat's CMake template defines the name alone.
  file(READ "${CMAKE_BINARY_DIR}/expat/expat_config.h" expat_config)
  string(REGEX REPLACE "#define XML_DTD\n" "#define XML_DTD 1\n" expat_config "${expat_config}")
  string(REGEX REPLACE "#define XML_NS\n" "#define XML_NS 1\n" expat_config "${expat_config}")
  file(WRITE "${CMAKE_BINARY_DIR}/expat/expat_config.h" "${expat_config}")
  target_compile_options(expat PRIVATE -w)
  add_library(labelgen_expat INTERFACE)
  target_link_libraries(labelgen_expat INTERFACE expat)
  target_compile_definitions(labelgen_expat INTERFACE XML_STATIC)

  labelgen_debian_source(zlib zlib_dir)
  set(minizip_dir "${zlib_dir}/contrib/minizip")
  add_library(labelgen_minizip STATIC "${minizip_dir}/unzip.c" "${minizip_dir}/ioapi.c" "${minizip_dir}/iowin32.c")
  target_compile_options(labelgen_minizip PRIVATE -w)
  target_include_directories(labelgen_minizip SYSTEM PUBLIC "${minizip_dir}")
  target_link_libraries(labelgen_minizip PUBLIC ZLIB::ZLIB)
  add_library(labelgen_zlib INTERFACE)
  target_link_libraries(labelgen_zlib INTERFACE ZLIB::ZLIB)

  # stb is header-only: its two headers copied where MinGW may look, since
  # the host's /usr/include is no place for a cross compiler.
  set(stb_copy "${CMAKE_BINARY_DIR}/stb-include")
  file(COPY /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h DESTINATION "${stb_copy}")
  add_library(labelgen_stb INTERFACE)
  target_include_directories(labelgen_stb SYSTEM INTERFACE "${stb_copy}")

  # nlohmann-json likewise: its headers copied from Debian's package.
  set(json_copy "${CMAKE_BINARY_DIR}/json-include")
  file(COPY /usr/include/nlohmann DESTINATION "${json_copy}")
  add_library(labelgen_json INTERFACE)
  target_include_directories(labelgen_json SYSTEM INTERFACE "${json_copy}")
else()
  # The system's shared expat, minizip and zlib, as Debian's policy asks of
  # a packaged program (lintian refuses an embedded copy). Not linked: their
  # functions are bound at their first call (host/posix/expat_calls.cpp,
  # minizip_calls.cpp, zlib_calls.cpp), since loading expat and minizip at
  # every start cost a cover or a label an eighth of its instructions, and
  # zlib another 6 %; the package depends on them.
  find_package(EXPAT REQUIRED)
  find_path(MINIZIP_INCLUDE_DIR unzip.h PATH_SUFFIXES minizip REQUIRED)
  add_library(labelgen_library_calls STATIC "${CMAKE_SOURCE_DIR}/host/posix/library_calls.cpp")
  target_include_directories(labelgen_library_calls PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(labelgen_library_calls PUBLIC ${CMAKE_DL_LIBS})

  add_library(labelgen_expat STATIC "${CMAKE_SOURCE_DIR}/host/posix/expat_calls.cpp")
  target_include_directories(labelgen_expat SYSTEM PUBLIC ${EXPAT_INCLUDE_DIRS})
  target_link_libraries(labelgen_expat PRIVATE labelgen_library_calls)

  add_library(labelgen_minizip STATIC "${CMAKE_SOURCE_DIR}/host/posix/minizip_calls.cpp")
  target_include_directories(labelgen_minizip SYSTEM PUBLIC "${MINIZIP_INCLUDE_DIR}")
  target_link_libraries(labelgen_minizip PUBLIC labelgen_zlib PRIVATE labelgen_library_calls)

  add_library(labelgen_zlib STATIC "${CMAKE_SOURCE_DIR}/host/posix/zlib_calls.cpp")
  target_include_directories(labelgen_zlib SYSTEM PUBLIC ${ZLIB_INCLUDE_DIRS})
  target_link_libraries(labelgen_zlib PRIVATE labelgen_library_calls)

  find_package(nlohmann_json 3.11 REQUIRED)
  add_library(labelgen_json INTERFACE)
  target_link_libraries(labelgen_json INTERFACE nlohmann_json::nlohmann_json)

  find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
  add_library(labelgen_stb INTERFACE)
  target_include_directories(labelgen_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")

  # libcups brings some thirty libraries (TLS, DNS-SD, Kerberos) that would
  # cost every run three times its whole start-up: the printing layer loads
  # it with dlopen when a run prints, so only its headers are needed here.
  find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
  add_library(labelgen_cups INTERFACE)
  target_include_directories(labelgen_cups SYSTEM INTERFACE "${CUPS_INCLUDE_DIR}")
  target_link_libraries(labelgen_cups INTERFACE labelgen_library_calls)
  target_compile_definitions(labelgen_cups INTERFACE LABELGEN_HAVE_CUPS)
endif()
