# Installs the build into a staging folder (DESTDIR, so that the desktop's databases
# are left alone) and checks that both programs and the desktop files are there.
# cmake -DBUILD=<build folder> -DSTAGE=<folder to use> -P InstallCheck.cmake
file(REMOVE_RECURSE ${STAGE})
set(prefix /usr/local)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file IN ITEMS bin/korvan-stm bin/korvan-stm-batch share/applications/korvan-stm.desktop
                      share/mime/packages/korvan-stm.xml share/icons/hicolor/256x256/apps/korvan-stm.png)
  if(NOT EXISTS ${STAGE}${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})
