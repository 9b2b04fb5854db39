# The boy's flat test room, for grains that meet the real boy.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player/TestMeshes.cpp)
