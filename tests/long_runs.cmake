# Read by ctest after it has found the tests. A user who asks the monkey for a long round with BRISK_MONKEY_EVENTS gets
# it without the time limit of the other tests.
set(kTenDays 864000)
if(DEFINED ENV{BRISK_MONKEY_EVENTS})
    set_tests_properties(Visit.SurvivesAMonkey PROPERTIES TIMEOUT ${kTenDays})
endif()
