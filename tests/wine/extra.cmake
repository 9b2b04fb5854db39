# The Wine runs play the Windows release (scripts/build-windows) next to this build's Linux game
# and read what both wrote with the end-to-end suite's helpers.
target_sources(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e/GameRun.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e)
add_dependencies(test_${dir} drizzleborne assets)
target_compile_definitions(test_${dir} PRIVATE DRIZZLE_BUILD_DIR="${CMAKE_BINARY_DIR}")
