# Writes the settings file with every default to OUTPUT (cmake -P), field by
# field in the file's order: one byte per value, letter-coded (the value plus
# 97) but for the three thresholds, then the ten extension texts. A unit test
# checks the file against the program's own save of its defaults.
set(listing 2 1 0 1 2 1)  # columns, commas, clear screen, autodetect, sort, pause
set(thresholds 20 45 90)  # the least entry counts for 3, 4 and 6 columns
# information 1 and 2, border, directory, hidden, default file, date, time,
# attributes and size, each a foreground and a background
set(colours 8 0 5 0 1 0 5 0 2 0 1 0 4 0 14 0 12 0 7 0)
set(reserved 0 0)
set(extension_colours 11 0 12 0 10 0 15 0 9 0 3 0 14 0 4 0 7 0 6 0)
set(search_attributes 55)
set(extensions EXE CMD COM TXT CPP SYS BAT DOC BMP GIF)

set(codes)
foreach(value IN LISTS listing)
  math(EXPR code "${value} + 97")
  list(APPEND codes ${code})
endforeach()
list(APPEND codes ${thresholds})
foreach(value IN LISTS colours reserved extension_colours search_attributes)
  math(EXPR code "${value} + 97")
  list(APPEND codes ${code})
endforeach()
string(ASCII ${codes} bytes)
string(JOIN "" texts ${extensions})
file(WRITE ${OUTPUT} "${bytes}${texts}")
