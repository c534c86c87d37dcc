# Copies each file of FROM into TO that TO lacks: a sample someone edited in TO stays theirs.
file(GLOB names RELATIVE "${FROM}" "${FROM}/*")
file(MAKE_DIRECTORY "${TO}")
foreach(name IN LISTS names)
  if(NOT EXISTS "${TO}/${name}")
    file(COPY "${FROM}/${name}" DESTINATION "${TO}")
  endif()
endforeach()
