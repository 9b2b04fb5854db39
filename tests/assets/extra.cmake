# The asset checks read the generated files, look inside the models, and run the generator.
target_link_libraries(test_${dir} PRIVATE assetgen_models assimp)
target_compile_definitions(test_${dir} PRIVATE ASSETGEN_BINARY="$<TARGET_FILE:assetgen>")
add_dependencies(test_${dir} assets)
