# Box meshes from the player tests, placed as obstacles around the camera's target.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player/TestMeshes.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player)
