# The fuzz targets, each with the suite's libraries it reads with. One list
# for the fuzz build (fuzz/CMakeLists.txt, clang and libFuzzer) and for the
# suite's own build, which makes each target with a plain main
# (replaymain.cpp): a target that no longer compiles or links then fails the
# build every CI run makes, with either compiler.
set(KORVAN_FUZZ_TARGETS
  "asm8:emudesk_asm8,korvan_testdoubles"
  "asm4:emudesk_asm4"
  "tasm:tools_tasm"
  "treefile:korvan_shared"
  "hexlines:emudesk_asm4,emudesk_asm8,emudesk_icelink"
  "boardframes:tools_boardsim"
  "clisting:emudesk_debugwin"
  "padconfig:padtuner"
  "maskoption:rigdesk_builders,sheets_family"
  "ramrecords:rigdesk_transfer"
)

# korvan_fuzz_targets(PREFIX EXTRA_SOURCES...): one executable PREFIX<name>
# per target, from fuzz_<name>.cpp and the extra sources, with the suite's
# warnings.
function(korvan_fuzz_targets prefix)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  foreach(entry IN LISTS KORVAN_FUZZ_TARGETS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 libs)
    string(REPLACE "," ";" libs "${libs}")
    add_executable(${prefix}${name} ${dir}/fuzz_${name}.cpp ${dir}/fuzzinput.h ${ARGN})
    target_include_directories(${prefix}${name} PRIVATE ${dir}/..)
    target_link_libraries(${prefix}${name} PRIVATE ${libs} korvan_shared)
    target_compile_options(${prefix}${name} PRIVATE ${KORVAN_WARNINGS})
    target_compile_definitions(${prefix}${name} PRIVATE KORVAN_FUZZ_DEMO_DIR="${dir}/../demo")
  endforeach()
endfunction()
