# One static library per source folder: every .cpp of the folder goes in.
function(zov_bibliotheque nom)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB entetes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A folder whose first unit is still to come.
    add_library(${nom} INTERFACE)
    target_include_directories(${nom} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${nom} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${nom} STATIC ${sources} ${entetes})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${nom} PUBLIC ${ARG_DEPENDS})
  # The folders with windows (ui/, screens/NN-name, the login panel's games,
  # the migration's window) reuse the headers precompiled with Qt Widgets;
  # the others those of QtCore.
  file(RELATIVE_PATH dossier ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(dossier MATCHES "^ui/" OR dossier MATCHES "^screens/[^/]+$" OR dossier STREQUAL "games" OR dossier STREQUAL "migration/fenetre")
    zov_precompilees(${nom} widgets)
  else()
    zov_precompilees(${nom} coeur)
  endif()
  zov_lots_programme(${nom})
endfunction()

# The program's units are compiled in batches too, by the groups of
# cmake/lots-programme.txt: each unit would otherwise load the precompiled
# headers again (a third of a second) and parse the project's headers. The
# groups are computed (tools/aides-essais.py --ecrire) so that no unit of a
# batch defines a name of its own that another defines or may look up, and a
# unit that leaves a using-directive or a macro behind it stays alone (the next
# unit's headers would see it); a unit in no group is compiled alone.
# ZOV_UNITE_PROGRAMME=OFF compiles each alone.
option(ZOV_UNITE_PROGRAMME "Unités du programme compilées par lots (cmake/lots-programme.txt)" ON)
set(ZOV_LOTS_PROGRAMME ${CMAKE_CURRENT_LIST_DIR}/lots-programme.txt)
function(zov_lots_programme cible)
  if(NOT ZOV_UNITE_PROGRAMME)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOV_LOTS_PROGRAMME})
  file(RELATIVE_PATH dossier ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(STRINGS ${ZOV_LOTS_PROGRAMME} lignes REGEX "^${dossier} ")
  if(NOT lignes)
    return()
  endif()
  set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(ligne IN LISTS lignes)
    string(REPLACE " " ";" fichiers "${ligne}")
    list(POP_FRONT fichiers _ numero)
    list(TRANSFORM fichiers PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_source_files_properties(${fichiers} PROPERTIES UNITY_GROUP lot${numero})
  endforeach()
endfunction()

# The tests' units are compiled a few at a time in one unit (a unity build): each
# of them would parse again the project's headers, which the precompiled ones do
# not hold, and the test sources make more than half of the build's compile time.
# ZOV_UNITE_ESSAIS=OFF compiles them one by one (to check that each includes what
# it uses).
# In the tests' build, the test cases themselves are compiled without optimisation:
# a third less compile time, and the code they drive (the libraries) keeps its
# level. Their precompiled headers too, which GCC only uses at the same level.
set(ZOV_OPTIONS_ESSAIS $<$<CONFIG:RelWithDebInfo>:-O0>)

option(ZOV_UNITE_ESSAIS "Unités des tests compilées par lots (unity build)" ON)
set(ZOV_LOT_ESSAIS 32 CACHE STRING "Nombre d'unités de test compilées ensemble")
# In a library of tests, only the test files go in batches: a helper another
# runner links (a dossier of tests, a peer) stays a unit of its own, or linking
# it would bring the tests of its batch into that runner too.
function(zov_unite cible)
  if(NOT ZOV_UNITE_ESSAIS)
    return()
  endif()
  set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZOV_LOT_ESSAIS})
  get_target_property(type ${cible} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    get_target_property(sources ${cible} SOURCES)
    foreach(s IN LISTS sources)
      get_filename_component(nom ${s} NAME)
      if(NOT nom MATCHES "^test_.*\\.cpp$")
        set_source_files_properties(${s} TARGET_DIRECTORY ${cible} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# A test folder: its .cpp files make one static library of tests, linked into one
# runner whose cases CTest discovers one by one (so ctest -j spreads them).
# Cases whose name holds "Serveur" need the Firebird server the test command
# starts: they get the label "serveur". FIXTURES names the CTest fixtures the
# runner needs besides the model, ENV more VAR=value settings of its cases.
function(zov_tests nom)
  cmake_parse_arguments(ARG "" "" "DEPENDS;FIXTURES;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The folder's helpers (every file but test_*.cpp) make ${nom}_aides, which
  # another runner links instead of the cases: the linker may take a batch of
  # cases in for a weak symbol it defines (mold does, for the library's inline
  # functions that an unoptimised unit emits), and run its tests there too.
  set(aides ${sources})
  list(FILTER aides EXCLUDE REGEX "/test_[^/]*\\.cpp$")
  set(cas ${sources})
  list(FILTER cas INCLUDE REGEX "/test_[^/]*\\.cpp$")
  if(aides AND cas)
    add_library(${nom}_aides STATIC ${aides})
    target_link_libraries(${nom}_aides PUBLIC zov_tests_support ${ARG_DEPENDS} GTest::gtest)
    zov_precompilees(${nom}_aides essais)
    target_compile_options(${nom}_aides PRIVATE ${ZOV_OPTIONS_ESSAIS})
    set(sources ${cas})
  endif()
  add_library(${nom}_cas STATIC ${sources})
  target_link_libraries(${nom}_cas PUBLIC zov_tests_support ${ARG_DEPENDS} GTest::gtest)
  if(TARGET ${nom}_aides)
    target_link_libraries(${nom}_cas PUBLIC ${nom}_aides)
  endif()
  zov_precompilees(${nom}_cas essais)
  target_compile_options(${nom}_cas PRIVATE ${ZOV_OPTIONS_ESSAIS})
  zov_unite(${nom}_cas)
  add_executable(${nom} ${PROJECT_SOURCE_DIR}/tests/support/main.cpp)
  set_target_properties(${nom} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${nom} PRIVATE -Wl,--whole-archive ${nom}_cas -Wl,--no-whole-archive)
  target_link_libraries(${nom} PRIVATE ${nom}_cas)
  set(ZOV_FIXTURES_CAS modele ${ARG_FIXTURES})
  zov_decouvrir_cas(${nom} "${nom}"
    "ZOV_MODELE=${ZOV_MODELE_TESTS}" "ZOV_RACINE=${PROJECT_SOURCE_DIR}" "ZOV_PROGRAMME=${ZOV_SORTIE}/ZovRivura"
    ${ARG_ENV})
endfunction()

# The cases of a runner for CTest: one CTest case per test suite, listed after
# each build of the runner by cmake/DecouvrirSuites.cmake (labels: the given
# ones, plus "serveur" for the suites that need the test server). The cases
# require the fixtures of ZOV_FIXTURES_CAS (the model when it is not set), and
# those whose suite matches a regex of ZOV_FIXTURES_SUITES ("regex=fixture")
# its fixture too.
function(zov_decouvrir_cas nom etiquettes)
  if(NOT ZOV_FIXTURES_CAS)
    set(ZOV_FIXTURES_CAS modele)
  endif()
  set(env ${ARGN})
  set(fichier ${CMAKE_CURRENT_BINARY_DIR}/${nom}_suites.cmake)
  if(NOT EXISTS ${fichier})
    file(WRITE ${fichier} "add_test(${nom}_NON_CONSTRUIT ${nom}_NON_CONSTRUIT)\n")
  endif()
  add_custom_command(TARGET ${nom} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${nom}> -DNOM=${nom} -DSORTIE=${fichier}
            "-DETIQUETTES=${etiquettes}" "-DENV=${env}" "-DFIXTURES=${ZOV_FIXTURES_CAS}"
            "-DFIXTURES_SUITES=${ZOV_FIXTURES_SUITES}"
            -DDOSSIER=${CMAKE_CURRENT_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/DecouvrirSuites.cmake
    BYPRODUCTS ${fichier}
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${fichier})
endfunction()
