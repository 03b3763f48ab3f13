# Installs BUILD_DIR under WORK_DIR (as DESTDIR, prefix /usr), then checks the
# installed files and that the installed program answers --version.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The README's install follows its first command, run.sh: what run.sh builds
# is enough. The built files the install takes that no other program makes
# (the manual pages) are removed, then the targets run.sh names are built.
if(RUN_SH)
  file(STRINGS "${RUN_SH}" build_line REGEX "^cmake --build build .*--target ")
  if(NOT build_line)
    message(FATAL_ERROR "run.sh builds no target")
  endif()
  string(REGEX REPLACE ".*--target +" "" targets "${build_line}")
  separate_arguments(targets UNIX_COMMAND "${targets}")
  file(REMOVE_RECURSE "${BUILD_DIR}/source/man")
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target ${targets}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building run.sh's targets (${targets}) failed: ${out}")
  endif()
endif()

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
    share/icons/hicolor/scalable/apps/tarseleditor.svg
    share/man/man1/TarselEditor.1.gz
    share/man/fr/man1/TarselEditor.1.gz
    share/bash-completion/completions/TarselEditor
    share/metainfo/org.tarseleditor.TarselEditor.metainfo.xml)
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
foreach(line "Exec=TarselEditor" "Icon=tarseleditor" "Type=Application" "Name[fr]="
             "Comment[fr]=")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "tarseleditor.desktop lacks ${line}")
  endif()
endforeach()

# The software centres' description is valid (when the validator is there).
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          "${root}/share/metainfo/org.tarseleditor.TarselEditor.metainfo.xml"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
endif()

# Started as the desktop menu starts it: from a scratch home directory, with
# the per-user directories inside it. --version writes no file anywhere.
set(home "${WORK_DIR}/home")
file(MAKE_DIRECTORY "${home}")
set(ENV{HOME} "${home}")
set(ENV{XDG_CONFIG_HOME} "${home}/.config")
set(ENV{XDG_DATA_HOME} "${home}/.local/share")
set(ENV{XDG_STATE_HOME} "${home}/.local/state")
set(ENV{XDG_CACHE_HOME} "${home}/.cache")
execute_process(COMMAND "${root}/bin/TarselEditor" --version
                WORKING_DIRECTORY "${home}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "^Tarsel Editor [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "installed program --version: ${result} '${out}' '${err}'")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true "${home}/*")
if(written)
  message(FATAL_ERROR "--version wrote into the home directory: ${written}")
endif()
execute_process(COMMAND "${root}/bin/TarselEditor" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "--version")
  message(FATAL_ERROR "installed program --help: ${result} '${out}'")
endif()
# The manual page is the program's help: every option of --help is in it,
# and so is it in the bash completion.
execute_process(COMMAND gzip -dc "${root}/share/man/man1/TarselEditor.1.gz"
                RESULT_VARIABLE result OUTPUT_VARIABLE man)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the manual page is not gzip-compressed")
endif()
execute_process(COMMAND gzip -dc "${root}/share/man/fr/man1/TarselEditor.1.gz"
                OUTPUT_VARIABLE man_fr)
file(READ "${root}/share/bash-completion/completions/TarselEditor" completion)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${out}")
list(REMOVE_DUPLICATES options)
foreach(option IN LISTS options)
  string(REPLACE "-" "\\-" roff "${option}")
  string(FIND "${man}" "${roff}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks ${option}")
  endif()
  string(FIND "${completion}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the bash completion lacks ${option}")
  endif()
endforeach()
foreach(section ".TH TARSELEDITOR 1" ".SH NAME" ".SH SYNOPSIS" ".SH FILES")
  string(FIND "${man}" "${section}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks ${section}")
  endif()
endforeach()
# The French page in French, headings included, accents upper-cased too.
foreach(section ".SH NOM" ".SH SYNOPSIS" ".SH FICHIERS" ".SH VOIR AUSSI")
  string(FIND "${man_fr}" "${section}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the French manual page lacks ${section}")
  endif()
endforeach()
# An option of a synopsis line stays in the synopsis, not in what it does.
if(NOT man_fr MATCHES "\\.B [^\n]*\\[\\\\-\\\\-encoding cp1252\\]")
  message(FATAL_ERROR "the French manual page's [--encoding cp1252] is not in a synopsis line")
endif()
string(REGEX MATCHALL "\n\\.SH [^\n]*" headings "${man_fr}")
foreach(heading IN LISTS headings)
  if(heading MATCHES "[a-z]|é|è|ê|à|ç|ô|î|û|NAME|USAGE")
    message(FATAL_ERROR "French manual page heading: ${heading}")
  endif()
endforeach()
find_program(BASH bash)
if(BASH)
  execute_process(COMMAND ${BASH} "${CMAKE_CURRENT_LIST_DIR}/completion_check.sh"
                          "${root}/share/bash-completion/completions/TarselEditor"
                  RESULT_VARIABLE result OUTPUT_VARIABLE cout ERROR_VARIABLE cout)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "bash completion: ${cout}")
  endif()
endif()
message(STATUS "installed and started: ${out}")
