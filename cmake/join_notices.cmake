# Writes OUTPUT: each licence notice of INPUTS ("name=path|name=path"),
# under its name.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "")
foreach(input IN LISTS inputs)
  string(FIND "${input}" "=" at)
  string(SUBSTRING "${input}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${input}" ${at} -1 path)
  file(READ "${path}" notice)
  string(APPEND text "==== ${name} ====\n\n${notice}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
