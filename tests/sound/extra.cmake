# The sound tests share the scratch-folder helpers of the end-to-end runs.
target_sources(test_${dir} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e/GameRun.cpp)
target_include_directories(test_${dir} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
