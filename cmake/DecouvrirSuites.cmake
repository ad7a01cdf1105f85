# Lists the test suites of a runner (run after each build of the runner) and
# writes the CTest file that declares one CTest case per suite: the runner with
# --gtest_filter=<suite>.*. A suite is the unit CTest spreads over the cores:
# a database case costs its own work, but a new process pays the engine's
# start once more, which was most of the suite's time.
#
#   cmake -DEXE=<runner> -DNOM=<runner name> -DSORTIE=<file> -DETIQUETTES=<a;b>
#         -DENV=<VAR=v;...> -DFIXTURES=<a;b> [-DFIXTURES_SUITES=<regex=fixture;...>]
#         -DDOSSIER=<working dir> -P DecouvrirSuites.cmake
# FIXTURES_SUITES: the suites whose name matches a regex also require its fixture.
#
# Suites whose name holds "Serveur" also get the label "serveur". The runner
# ends with code 77 when every case it ran was skipped (no server), which
# CTest reports as skipped.
cmake_minimum_required(VERSION 3.25)

if(NOT FIXTURES)
  set(FIXTURES modele)
endif()

foreach(v EXE NOM SORTIE)
  if(NOT ${v})
    message(FATAL_ERROR "DecouvrirSuites : ${v} manquant")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENV} ${EXE} --gtest_list_tests
  WORKING_DIRECTORY ${DOSSIER}
  OUTPUT_VARIABLE sortie
  ERROR_VARIABLE erreurs
  RESULT_VARIABLE code
  TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "DecouvrirSuites : ${EXE} --gtest_list_tests a échoué (${code}) :\n${sortie}\n${erreurs}")
endif()

# Bracket arguments with a level no name can close.
function(crochet texte sortie)
  set(n "=")
  while(texte MATCHES "]${n}]")
    string(APPEND n "=")
  endwhile()
  set(${sortie} "[${n}[${texte}]${n}]" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lignes "${sortie}")
set(contenu "")
set(suites)
foreach(l IN LISTS lignes)
  # A suite line starts in column 0 and its name ends with "."; cases are indented.
  if(l MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite ${CMAKE_MATCH_1})
    if(suite IN_LIST suites)
      continue()
    endif()
    list(APPEND suites ${suite})
    set(etiquettes ${ETIQUETTES})
    if(suite MATCHES "Serveur")
      list(APPEND etiquettes serveur)
    endif()
    crochet("${NOM}.${suite}" nom_cas)
    crochet("--gtest_filter=${suite}.*" filtre)
    crochet("${EXE}" exe)
    list(JOIN etiquettes ";" etiquettes)
    crochet("${etiquettes}" etiq)
    crochet("${ENV}" env)
    crochet("${DOSSIER}" dossier)
    set(fixtures_suite ${FIXTURES})
    foreach(f IN LISTS FIXTURES_SUITES)
      string(FIND "${f}" "=" egal REVERSE)
      string(SUBSTRING "${f}" 0 ${egal} motif)
      math(EXPR egal "${egal} + 1")
      string(SUBSTRING "${f}" ${egal} -1 fixture)
      if(suite MATCHES "${motif}")
        list(APPEND fixtures_suite ${fixture})
      endif()
    endforeach()
    crochet("${fixtures_suite}" fixtures)
    string(APPEND contenu
      "add_test(${nom_cas} ${exe} ${filtre})\n"
      "set_tests_properties(${nom_cas} PROPERTIES FIXTURES_REQUIRED ${fixtures} SKIP_RETURN_CODE 77"
      " LABELS ${etiq} ENVIRONMENT ${env} WORKING_DIRECTORY ${dossier})\n")
  endif()
endforeach()
if(NOT suites)
  set(contenu "add_test(${NOM}_SANS_CAS ${NOM}_SANS_CAS)\n")
endif()

# Written beside then renamed: a CTest started meanwhile reads the old file whole.
file(WRITE "${SORTIE}.tmp" "${contenu}")
file(RENAME "${SORTIE}.tmp" "${SORTIE}")
