# The install test installs this build into a scratch prefix, so it needs the build finished.
target_compile_definitions(test_${dir} PRIVATE DRIZZLE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_${dir} drizzleborne assets icons)
