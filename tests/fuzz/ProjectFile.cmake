# Fuzz target of the project-file and executable-tail readers, with its seed writer.
# Run: fuzz_projectfile_seeds seeds && fuzz_projectfile -max_total_time=300 corpus seeds
add_executable(fuzz_projectfile ${CMAKE_CURRENT_LIST_DIR}/ProjectFileFuzz.cpp)
target_link_libraries(fuzz_projectfile PRIVATE kv_core kv_jet_writer)
target_link_options(fuzz_projectfile PRIVATE -fsanitize=fuzzer)

add_executable(fuzz_projectfile_seeds ${CMAKE_CURRENT_LIST_DIR}/ProjectFileFuzzSeeds.cpp)
target_link_libraries(fuzz_projectfile_seeds PRIVATE kv_jet_writer)
