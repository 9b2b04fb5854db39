# The graphics tests' device fixture and pixel helpers.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics/GraphicsFixture.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics)
# Counts allocations, to show that drawing allocates nothing.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound/AllocationCount.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound)
