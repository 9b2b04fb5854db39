# The soak runs the game the way the steady-play test does.
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/steady)
# The first layout of the stage, from the end-to-end helpers.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e/GameRun.cpp)
