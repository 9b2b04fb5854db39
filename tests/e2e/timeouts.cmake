# Mesa compiling its shaders under valgrind takes minutes on a busy machine of two cores.
set_tests_properties(Foundation.RunsCleanUnderValgrind PROPERTIES TIMEOUT 1800)
