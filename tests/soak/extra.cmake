# The soak runs the game the way the steady-play test does.
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/steady)
