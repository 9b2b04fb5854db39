# The playthrough plays the stage four times, twice under Wine, and draws part of it on both
# systems at once: on a busy machine of two cores that takes some minutes.
set_tests_properties(WinePlaythrough.GoesFromTheTitleThroughThreeAreasToTheResultAndBackAsOnLinux
                     PROPERTIES TIMEOUT 1800)
# The tests share one Wine prefix, and with it Jürgen's %APPDATA%, where every game run reads
# and may rewrite settings.ini: the test that puts a damaged one there runs alone, or another
# test's game sets the file aside first and the message goes to that game's log.
set_tests_properties(WineFiles.OnReadOnlyDataTheEditorSavesAndTheSettingsLiveInAppData PROPERTIES RUN_SERIAL TRUE)
# Wine gives keys to the one foreground window of the prefix's desktop: a game of another test
# shown after the missing-data box takes it, and the box never gets its Enter. That test runs alone.
set_tests_properties(WineFiles.MissingDataIsNamedInABoxAndTheGameStopsWithStatus2 PROPERTIES RUN_SERIAL TRUE)
