# Fuzz target of the project-file and executable-tail readers, with its seed writer.
# Run: fuzz_projectfile_seeds seeds && fuzz_projectfile -max_total_time=300 corpus seeds
kv_fuzz_target(fuzz_projectfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectFileFuzz.cpp LIBS kv_core kv_jet_writer
               SEED_WRITER fuzz_projectfile_seeds)

add_executable(fuzz_projectfile_seeds ${CMAKE_CURRENT_LIST_DIR}/ProjectFileFuzzSeeds.cpp)
target_link_libraries(fuzz_projectfile_seeds PRIVATE kv_jet_writer)
