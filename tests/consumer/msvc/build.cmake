# cmake -DSTAGE=<install tree> -DOUT=<exe> -DWORK=<folder> -DSRC=<folder>
#       -DCLANG=... -DLLD_LINK=... -DDLLTOOL=... -DWINDOWS_INCLUDE=<folder> -P build.cmake
# Builds the MSVC-ABI consumer host the way such a host is built: clang for
# the i686 MSVC target, lld-link without default libraries, against the
# installed header and qx_utility.lib and nothing else of the build.
foreach(file include/qx_utility.h lib/qx_utility.lib bin/qx_utility.dll)
  if(NOT EXISTS ${STAGE}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${rc}): ${line}")
  endif()
endfunction()

# The mingw-w64 Windows headers stand in for the SDK's: declarations only.
run(${CLANG} --target=i686-pc-windows-msvc -fno-ms-compatibility -D_X86_=1 -O2
    -Wall -Wextra -Werror -ffreestanding -isystem ${WINDOWS_INCLUDE} -I${STAGE}/include
    -c ${SRC}/consumer_msvc.c -o ${WORK}/consumer_msvc.obj)
run(${DLLTOOL} -m i386 -k -d ${SRC}/kernel32.def -l ${WORK}/kernel32.lib)
run(${LLD_LINK} /nologo /nodefaultlib /entry:ConsumerMain /subsystem:console /machine:x86
    ${WORK}/consumer_msvc.obj ${STAGE}/lib/qx_utility.lib ${WORK}/kernel32.lib /out:${OUT})
