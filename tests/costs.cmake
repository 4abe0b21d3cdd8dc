# Read by ctest after the tests found in the executables. A build that has not
# run its tests yet has no times of its own for ctest to order them by, and
# would leave the longest to run last and alone: these get a cost, roughly their
# seconds under the sanitizers, so that they start first.
set(masu_long_tests
    "^Kinds/RealPictureTest\\." 50
    "^SolveSteps\\.TwentyThousand|^SolveProblem\\.AgreesWithTheReference" 25
    "^PdfTest\\.EachOption" 25
    "^Saves/SaveEndedTest\\.|PhotoTest\\.|^OwnWindowTest\\.|^StyleTest\\." 15
    "^Sets/SoundnessTest\\.|^PageTest\\." 10)
# The sweeps over corpora and puzzle sets and the readings of whole sets of
# pictures take minutes under the sanitizers on a busy machine, with a test on
# every core; so may any long test.
foreach(test IN LISTS puzzle_tests_TESTS picture_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES TIMEOUT 600)
endforeach()
foreach(list IN ITEMS puzzle_tests_TESTS problem_file_tests_TESTS window_tests_TESTS window_tests_2x_TESTS
                      picture_tests_TESTS picture_tests_2x_TESTS print_tests_TESTS)
    foreach(test IN LISTS ${list})
        set(pairs ${masu_long_tests})
        while(pairs)
            list(POP_FRONT pairs pattern cost)
            if(test MATCHES "${pattern}")
                set_tests_properties("${test}" PROPERTIES COST ${cost} TIMEOUT 600)
                break()
            endif()
        endwhile()
    endforeach()
endforeach()
