# Writes the manual page of TarselEditor from the program's own --help, so
# that the two say the same. Run by the build:
#   cmake -DPROGRAM=<TarselEditor> -DLANGUAGE=en|fr -DVERSION=0.12 -DOUTPUT=<file> -P manpage.cmake
#
# The help text is read as it is laid out: a line that starts in the first
# column and ends with ":" starts a section; an indented line whose text is
# followed by two or more blanks, or that starts with the program's name or
# "-", is an entry; a line indented further continues the entry above; any
# other line is a paragraph. FILES and SEE ALSO are added here.

if(LANGUAGE STREQUAL "fr")
  set(locale fr_FR.UTF-8)
else()
  set(locale C)
endif()
set(ENV{LC_ALL} ${locale})
set(ENV{LANG} ${locale})
set(ENV{LANGUAGE} "")
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
execute_process(COMMAND "${PROGRAM}" --help
                WORKING_DIRECTORY "${program_dir}"
                RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${result}): ${error}")
endif()

# roff escapes: backslashes, then dashes (so options stay searchable and
# copyable), and a leading dot or quote would read as a request.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(LANGUAGE STREQUAL "fr")
  set(name_line "TarselEditor \\- éditeur des bases de données du monde de Wend Tarsel")
  set(files_heading "FICHIERS")
  set(files_text
".TP
.I editor.ini
Réglages de l'éditeur : à côté du programme quand il est lancé deux niveaux
au\\-dessous du répertoire de Wend Tarsel (celui qui contient WendTarsel.exe),
sinon dans
.IR ~/.config/TarselEditor/editor.ini .
.TP
.I editor_debug.log
Journal de la dernière exécution : au même endroit que editor.ini à côté du
simulateur, sinon dans
.IR ~/.local/state/TarselEditor/editor_debug.log .
.TP
.I <répertoire de travail>/backups/
Sauvegardes prises avant chaque mise à jour.
")
  set(see_also "VOIR AUSSI")
  set(name_heading "NOM")
else()
  set(name_line "TarselEditor \\- editor of the Wend Tarsel world databases")
  set(files_heading "FILES")
  set(files_text
".TP
.I editor.ini
The editor's settings: beside the program when it is started two levels
below the Wend Tarsel directory (the one holding WendTarsel.exe), otherwise
.IR ~/.config/TarselEditor/editor.ini .
.TP
.I editor_debug.log
The log of the last run: in the same place as editor.ini beside the
simulator, otherwise
.IR ~/.local/state/TarselEditor/editor_debug.log .
.TP
.I <work directory>/backups/
The backups taken before each update.
")
  set(see_also "SEE ALSO")
  set(name_heading "NAME")
endif()

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page ".\\\" Generated from TarselEditor --help; edit the program's help text instead.\n")
string(APPEND page ".TH TARSELEDITOR 1 \"${date}\" \"Tarsel Editor ${VERSION}\" \"\"\n")
string(APPEND page ".SH ${name_heading}\n${name_line}\n")

# One line at a time; semicolons would split the CMake list, so they are
# kept aside first.
string(REPLACE ";" "<SEMICOLON>" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(state none) # none, entry, paragraph
foreach(line IN LISTS lines)
  string(REPLACE "<SEMICOLON>" ";" line "${line}")
  string(STRIP "${line}" text)
  if(text STREQUAL "")
    set(state none)
    continue()
  endif()
  set(depth 0)
  if(line MATCHES "^( +)")
    string(LENGTH "${CMAKE_MATCH_1}" depth)
  endif()
  roff_escape("${text}" escaped)
  if(depth EQUAL 0 AND text MATCHES ":$")
    string(REGEX REPLACE " *:$" "" heading "${text}")
    string(TOUPPER "${heading}" heading)
    # TOUPPER leaves the accented letters of the French headings alone.
    foreach(pair "é;É" "è;È" "ê;Ê" "à;À" "ç;Ç" "ô;Ô" "î;Î" "û;Û")
      list(GET pair 0 lower)
      list(GET pair 1 upper)
      string(REPLACE "${lower}" "${upper}" heading "${heading}")
    endforeach()
    # The help's "Usage:" is a manual page's synopsis, in either language.
    if(heading STREQUAL "USAGE")
      set(heading "SYNOPSIS")
    endif()
    roff_escape("${heading}" heading)
    string(APPEND page ".SH ${heading}\n")
    set(state none)
  elseif(depth GREATER 0 AND depth LESS 4 AND
         (text MATCHES "^(TarselEditor|-)" OR text MATCHES "[^ ]  +[^ ]"))
    # An entry: the term (words one blank apart) in bold, then after two or
    # more blanks what it does. The matches are kept before roff_escape,
    # whose own regular expressions reset them.
    if(text MATCHES "^([^ ]+( [^ ]+)*)(  +)(.*)$")
      set(term "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_4}")
      roff_escape("${term}" term)
      roff_escape("${rest}" rest)
      string(APPEND page ".TP\n.B ${term}\n${rest}\n")
      set(described TRUE)
    else()
      string(APPEND page ".TP\n.B ${escaped}\n")
      set(described FALSE)
    endif()
    set(state entry)
  elseif(depth GREATER_EQUAL 4 AND state STREQUAL "entry" AND NOT described AND
         text MATCHES "^\\[")
    # More options of a synopsis line: the bold term goes on.
    string(LENGTH "${page}" length)
    math(EXPR length "${length} - 1")
    string(SUBSTRING "${page}" 0 ${length} page)
    string(APPEND page " ${escaped}\n")
  elseif(depth GREATER_EQUAL 4 AND state STREQUAL "entry")
    string(APPEND page "${escaped}\n")
    set(described TRUE)
  else()
    if(NOT state STREQUAL "paragraph")
      string(APPEND page ".PP\n")
    endif()
    string(APPEND page "${escaped}\n")
    set(state paragraph)
  endif()
endforeach()

string(APPEND page ".SH ${files_heading}\n${files_text}")
string(APPEND page ".SH ${see_also}\n.BR sqlite3 (1)\n")
file(WRITE "${OUTPUT}" "${page}")
