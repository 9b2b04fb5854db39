# The playthrough plays the stage four times, twice under Wine, and draws part of it on both
# systems at once: on a busy machine of two cores that takes some minutes.
set_tests_properties(WinePlaythrough.GoesFromTheTitleThroughThreeAreasToTheResultAndBackAsOnLinux
                     PROPERTIES TIMEOUT 1800)
