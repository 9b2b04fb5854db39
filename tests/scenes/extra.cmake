# The HUD and screen draws are checked in pixels on the graphics tests' hidden window.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics/GraphicsFixture.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics)
# The hints watch the real boy on the player tests' flat room.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player/BoyStage.cpp ${CMAKE_SOURCE_DIR}/tests/player/TestMeshes.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/player)
