# Counts allocations, to show that a steady frame of play allocates nothing.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound/AllocationCount.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound)
# The first layout of the stage, from the end-to-end helpers.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e/GameRun.cpp)
