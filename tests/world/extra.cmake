# Counts allocations, to show what reserved object memory spares the system.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound/AllocationCount.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound)
