# cmake -DOUTPUT=FILE -DINPUTS="NAME=PATH;..." -P embed_assets.cmake
# Writes each file's bytes as `constexpr unsigned char NAME[] = {...};`, so
# the program carries the page it serves (page/page_assets.cpp).
set(out "// Generated from web/ by cmake/embed_assets.cmake.\n")
foreach(entry IN LISTS INPUTS)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 path)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND out "constexpr unsigned char ${name}[] = {\n${bytes}};\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${out}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
