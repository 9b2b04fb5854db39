# The effects count allocations with the sound tests' counting allocator.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound/AllocationCount.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound)
# The looks are drawn on the graphics tests' hidden window.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics/GraphicsFixture.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics)
