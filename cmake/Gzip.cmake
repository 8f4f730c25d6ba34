# cmake -DIN=<file> -DOUT=<file.gz> -P Gzip.cmake
# Compresses a page or a changelog as Debian keeps them: the most compression, and no name or
# time stamp in the header, so that the same file always gives the same bytes.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c INPUT_FILE "${IN}" OUTPUT_FILE "${OUT}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "Gzip.cmake: gzip failed on ${IN}: ${rc}")
endif()
