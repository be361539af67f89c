# Run after a test program is linked: lists its tests and writes a CTest file with one test per
# suite ("Suite.*"), so that each suite runs in one process of its own. A process per test case
# costs the sanitizer start-up and the program's set-up thousands of times over; a suite keeps its
# cases together, as they were written, and suites still run in parallel.
# A suite where tests skipped and none failed ends with code 77, which CTest reports as skipped
# (tests/TestMain.cpp).
#   -D PROGRAMME=<test program> -D SORTIE=<CTest file to write> -D DELAI=<seconds a suite may take>
execute_process(COMMAND "${PROGRAMME}" --gtest_list_tests
                OUTPUT_VARIABLE liste RESULT_VARIABLE resultat TIMEOUT 60)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "${PROGRAMME} --gtest_list_tests failed (${resultat}):\n${liste}")
endif()
string(REPLACE "\n" ";" lignes "${liste}")
# Suites that sweep the whole program (every command of every menu, undone and redone, each
# compared with a full redraw; every element kind clicked in every view; every tool clicked far
# from everything in every kind of view; every writer against a neighbour's link) take minutes
# under the sanitizers on a busy machine: three times the others' time.
set(longues VueEtDocument VueEtCadres VueEtFeuille ReglagesEtVues ChaqueTypeClic ChaqueOutil
    Documents/EcrituresPartageesTest Exports/EcrituresPartageesTest
    OtherWriters/EcrituresPartageesTest EcrituresPartagees)
# The every-command sweeps run with the change notice's own check on: a write that moved no change
# count is reported with its command (TKivDoc::EcrituresNonVues).
set(verifiees VueEtDocument VueEtCadres VueEtFeuille ReglagesEtVues)
set(contenu "")
foreach(ligne IN LISTS lignes)
  # A suite's line starts in the first column and ends with a dot (a typed or parameterised suite
  # is followed by a comment, "  # TypeParam = ...").
  if(ligne MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(delai ${DELAI})
    list(FIND longues "${suite}" rang)
    if(NOT rang EQUAL -1)
      math(EXPR delai "${DELAI} * 3")
    endif()
    set(environnement "KIV_SKIP_RETURN_CODE=77")
    list(FIND verifiees "${suite}" rang)
    if(NOT rang EQUAL -1)
      string(APPEND environnement ";KIV_VERIFIER_JOURNAL=1")
    endif()
    string(APPEND contenu
      "add_test([=[${suite}]=] \"${PROGRAMME}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${delai} SKIP_RETURN_CODE 77\n"
      "  ENVIRONMENT \"${environnement}\")\n")
  endif()
endforeach()
file(WRITE "${SORTIE}" "${contenu}")
