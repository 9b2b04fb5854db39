# The editor places the game's real objects, so it works on the generated data.
add_dependencies(test_${dir} assets)
