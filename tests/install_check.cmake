# Installs BUILD_DIR under WORK_DIR (as DESTDIR, prefix /usr), then checks the
# installed files and that the installed program answers --version.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{DESTDIR} "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${out}")
endif()

set(root "${WORK_DIR}/usr")
set(expected
    bin/TarselEditor
    share/tarseleditor/translations/tarseleditor_en.qm
    share/applications/tarseleditor.desktop
    share/icons/hicolor/scalable/apps/tarseleditor.svg)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tarseleditor.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${root}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The menu entry starts the installed program and names the installed icon.
file(READ "${root}/share/applications/tarseleditor.desktop" desktop)
foreach(line "Exec=TarselEditor" "Icon=tarseleditor" "Type=Application")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "tarseleditor.desktop lacks ${line}")
  endif()
endforeach()

execute_process(COMMAND "${root}/bin/TarselEditor" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "^Tarsel Editor [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "installed program --version: ${result} '${out}' '${err}'")
endif()
execute_process(COMMAND "${root}/bin/TarselEditor" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "--version")
  message(FATAL_ERROR "installed program --help: ${result} '${out}'")
endif()
message(STATUS "installed and started: ${out}")
