# Compresses one file as Debian ships documentation (gzip -9n: best compression, no name or time
# stored, so that the package is the same from build to build); with SCDOC, the file is a scdoc
# source and the man page made from it is compressed. A failed step leaves no OUTPUT behind.
# cmake -DGZIP=... -DINPUT=... -DOUTPUT=... [-DSCDOC=...] -P Compress.cmake
set(commands COMMAND ${GZIP} -9n)
if(SCDOC)
  list(PREPEND commands COMMAND ${SCDOC})
endif()
execute_process(${commands} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.part
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUTPUT}.part ${OUTPUT})
