# The enemies meet the boy on the player tests' flat room.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player/BoyStage.cpp ${CMAKE_SOURCE_DIR}/tests/player/TestMeshes.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player)
