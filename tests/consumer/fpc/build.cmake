# cmake -DSTAGE=<install tree> -DOUT=<exe> -DWORK=<folder> -DSRC=<folder> -DTOOLS=<folder>
#       -DFPC=<fpc> -DFPCMAKE=<fpcmake> -DMAKE=<make> -P build.cmake
# Builds the Free Pascal consumer host: the i386-win32 compiler and runtime
# are made once per build folder (in TOOLS) from Debian's Free Pascal source
# package with the installed native compiler; the host itself binds the
# installed DLL by name and needs nothing else of the build.
if(NOT EXISTS ${STAGE}/bin/qx_utility.dll)
  message(FATAL_ERROR "not installed: bin/qx_utility.dll")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${rc}): ${line}\n${out}")
  endif()
endfunction()

execute_process(COMMAND ${FPC} -iV OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR version STREQUAL "")
  message(FATAL_ERROR "${FPC} -iV gave no version")
endif()
set(compiler ${TOOLS}/src/compiler/ppc386)
set(units ${TOOLS}/src/rtl/units/i386-win32)
set(stamp ${TOOLS}/built-${version})

if(NOT EXISTS ${stamp})
  set(source /usr/share/fpcsrc/${version})
  # The message file of the installed compiler (the source package lacks it).
  file(GLOB messages /usr/lib/*/fpc/${version}/msg/errore.msg)
  if(NOT EXISTS ${source}/compiler OR NOT EXISTS ${source}/rtl OR NOT messages)
    message(FATAL_ERROR "Free Pascal ${version}: needs the compiler and its source package")
  endif()
  list(GET messages 0 messages)
  file(REMOVE_RECURSE ${TOOLS})
  file(MAKE_DIRECTORY ${TOOLS}/src)
  file(COPY ${source}/compiler ${source}/rtl DESTINATION ${TOOLS}/src)
  # Debian's source package has no Makefiles, no message file and no list of
  # the i386 runtime's include files; the last only names dependencies.
  foreach(part compiler rtl)
    run(${FPCMAKE} -Tall -r WORKING_DIRECTORY ${TOOLS}/src/${part})
  endforeach()
  file(COPY ${messages} DESTINATION ${TOOLS}/src/compiler/msg)
  file(GLOB includes RELATIVE ${TOOLS}/src/rtl/i386 ${TOOLS}/src/rtl/i386/*.inc)
  list(JOIN includes " " includes)
  file(WRITE ${TOOLS}/src/rtl/i386/makefile.cpu "CPUINCNAMES=${includes}\n")
  run(${MAKE} -C ${TOOLS}/src/compiler PPC_TARGET=i386 FPC=${FPC})
  run(${MAKE} -C ${TOOLS}/src/rtl/win32 CPU_TARGET=i386 OS_TARGET=win32 FPC=${compiler})
  file(WRITE ${stamp} "${version}\n")
endif()

file(MAKE_DIRECTORY ${WORK})
# -n: no configuration file, so only this runtime's units are seen.
run(${compiler} -n -O2 -Twin32 -Sew -Fu${units} -FU${WORK} -o${OUT} ${SRC}/consumer_fpc.pas)
