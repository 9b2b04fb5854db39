# Assimp reads the same fixtures as an independent check of our .x reader.
find_package(assimp REQUIRED)
target_link_libraries(test_${dir} PRIVATE assimp::assimp)
