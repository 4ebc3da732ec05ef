# cmake -DIN=file -DOUT=file.inc -P embed_text.cmake
# Writes IN as one C++ raw string literal, for a test to read a source file
# of the build (the export table) without a second copy of it.
file(READ ${IN} text)
file(WRITE ${OUT} "R\"qxtext(${text})qxtext\"\n")
