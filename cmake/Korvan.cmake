# Helpers shared by every folder of the suite.

# A result that says whether something worked is never dropped: a dropped
# [[nodiscard]] result fails the build, and so does a result kept in a
# variable nobody reads. Every target of the suite builds with these (the
# check at the end of the configure below refuses one that does not).
# (A cache entry, so that a project that takes the suite in, as the fuzz
# targets' does, builds its own targets with them too.)
set(KORVAN_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Werror=unused-result -Werror=unused-variable
  -Werror=unused-but-set-variable CACHE INTERNAL "The warnings every target of the suite builds with")

# The rules the compiler itself holds (cmake/rules/korvanrules.cpp says
# which): in a clang build every compile of the suite loads this plugin, and
# a source that drops a result (on its own, tested by a statement or an empty
# if, handed to a sink), stores one over before it is read on some path or
# reads it on none, switches a warning off, keeps a helper's name that
# another source of its batch keeps, or uses what only the precompiled header
# or a source before it in its batch brings in (a product file that would not
# compile alone) does not compile. (The compile that makes a precompiled
# header notes beside it, PCH.includes, the #include lines it met, for the
# compiles that use it.) The plugin is made as
# the build is configured (again when its source changes), with the
# compiler's own headers (scripts/install-deps.sh installs them); the
# warnings check below then finds it in every compile command. gcc builds
# (run.sh) go without.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(REGEX MATCH "^[0-9]+" _korvan_clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  find_path(_korvan_clang_include clang/Frontend/FrontendPluginRegistry.h
    HINTS /usr/lib/llvm-${_korvan_clang_major}/include NO_CACHE)
  if(NOT _korvan_clang_include)
    message(FATAL_ERROR "clang's own headers (Debian: libclang-${_korvan_clang_major}-dev) are missing: the suite's "
      "rules are held by a plugin of the compiler (cmake/rules/korvanrules.cpp). scripts/install-deps.sh installs them.")
  endif()
  set(_korvan_rules_source ${CMAKE_CURRENT_LIST_DIR}/rules/korvanrules.cpp)
  set(_korvan_rules ${CMAKE_BINARY_DIR}/korvanrules.so)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_korvan_rules_source})
  if(NOT EXISTS ${_korvan_rules} OR ${_korvan_rules_source} IS_NEWER_THAN ${_korvan_rules})
    message(STATUS "Making the compiler's plugin of the suite's rules")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -shared -fPIC -fno-rtti -O1
        -isystem ${_korvan_clang_include} -Wall -Wextra -Werror ${_korvan_rules_source} -o ${_korvan_rules}
      RESULT_VARIABLE _korvan_rules_made ERROR_VARIABLE _korvan_rules_error)
    if(NOT _korvan_rules_made EQUAL 0)
      file(REMOVE ${_korvan_rules})
      message(FATAL_ERROR "The plugin of the suite's rules does not compile:\n${_korvan_rules_error}")
    endif()
    # A precompiled header made under an older plugin lacks what the new one
    # reads beside it (PCH.includes), and nothing else tells the build to
    # make it again: gone, it is made anew, and every compile that uses it
    # is judged by the new rules.
    file(GLOB _korvan_old_pchs ${CMAKE_BINARY_DIR}/CMakeFiles/korvan_pch_*.dir/cmake_pch.hxx.pch)
    if(_korvan_old_pchs)
      file(REMOVE ${_korvan_old_pchs})
    endif()
  endif()
  get_filename_component(_korvan_rules_root ${CMAKE_CURRENT_LIST_DIR}/.. REALPATH)
  get_filename_component(_korvan_rules_build ${CMAKE_BINARY_DIR} REALPATH)
  set(KORVAN_WARNINGS ${KORVAN_WARNINGS} -fplugin=${_korvan_rules} -fplugin-arg-korvanrules-root=${_korvan_rules_root}
    -fplugin-arg-korvanrules-build=${_korvan_rules_build}
    -fplugin-arg-korvanrules-product=shared,link,chip,emudesk,rigdesk,sheets,padtuner,tools
    CACHE INTERNAL "The warnings every target of the suite builds with")
endif()

# lld links the many test programs several times faster than the default
# linker (scripts/install-deps.sh installs it). Each link on one thread: the
# build runs its many links side by side anyway, and lld's own threads only
# add processor time (a third of a test program's link) and no speed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KORVAN_HAVE_LLD)
if(KORVAN_HAVE_LLD)
  add_link_options(-fuse-ld=lld -Wl,--threads=1)
endif()

# Precompiled headers. Most of a source's compile time goes into parsing the
# same Qt and standard headers again; each kind of target (headless cores,
# forms, tests) instead reuses one precompiled header, made once by a host
# target of that kind. A precompiled header serves only where the macros it
# was made with are defined alike, so each host defines just the Qt module
# macros every target of its kind has, and the cores' header holds QtCore
# alone (so a core still cannot reach a widget).
option(KORVAN_PCH "Share precompiled Qt headers between the targets of each kind" ON)

# The test programs' own sources build unoptimised in the Debug build (their
# libraries, the programs' code, keep the build's level): a test's source is
# long straight-line code of checks, which the optimiser spends most of its
# compile time on and which runs once; this takes about a third off the
# tests' compile time, the bulk of a cold build. Their precompiled header is
# made alike (a header made with the optimiser on serves no source built
# without it).
set(KORVAN_TEST_SOURCE_OPTIONS $<$<CONFIG:Debug>:-O0>)
set(KORVAN_PCH_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QSaveFile> <QSet> <QString> <QStringList> <QTemporaryDir> <QThread> <QTimer>
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional> <thread>
  <vector>)
set(KORVAN_PCH_FORMS ${KORVAN_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMainWindow>
  <QMenu> <QMenuBar> <QPlainTextEdit> <QProgressBar> <QPushButton> <QTabWidget> <QTableWidget> <QTextEdit>
  <QVBoxLayout> <QWidget>)
set(KORVAN_PCH_TESTS ${KORVAN_PCH_FORMS} <QtTest>)
if(KORVAN_PCH)
  # The tests find their files through the environment (support/testinstall.h),
  # never through QFINDTESTDATA, whose per-test folder macros would give every
  # test different macros and keep them from sharing one header.
  get_target_property(_korvan_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER _korvan_test_defs EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_korvan_test_defs}")
  foreach(kind core forms tests)
    add_library(korvan_pch_${kind} OBJECT ${CMAKE_CURRENT_LIST_DIR}/pchhost.cpp)
    set_target_properties(korvan_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_compile_options(korvan_pch_${kind} PRIVATE ${KORVAN_WARNINGS})
  endforeach()
  target_link_libraries(korvan_pch_core PRIVATE Qt6::Core)
  target_link_libraries(korvan_pch_forms PRIVATE Qt6::Widgets)
  # Every test links the shared forms (through korvan_testsupport) and so
  # QtNetwork, whose macro QtTest's headers look at.
  target_link_libraries(korvan_pch_tests PRIVATE Qt6::Test Qt6::Widgets Qt6::Network)
  target_precompile_headers(korvan_pch_core PRIVATE ${KORVAN_PCH_CORE})
  target_precompile_headers(korvan_pch_forms PRIVATE ${KORVAN_PCH_FORMS})
  target_precompile_headers(korvan_pch_tests PRIVATE ${KORVAN_PCH_TESTS})
  target_compile_options(korvan_pch_tests PRIVATE ${KORVAN_TEST_SOURCE_OPTIONS})
endif()

# The targets made in a folder and every folder below it.
function(korvan_targets_below top out)
  set(dirs ${top})
  set(all "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# moc on the suite's own include folders only (cmake/moc.sh.in says why): run
# that way it takes a tenth of a second a file instead of several seconds,
# which was about a fifth of a cold build. Every target with AUTOMOC gets it,
# once all folders have made their targets.
option(KORVAN_MOC_OWN_INCLUDES "Run moc without Qt's and the compiler's include folders" ON)
function(korvan_moc_own_includes)
  get_target_property(KORVAN_REAL_MOC Qt6::moc LOCATION)
  set(wrapper ${CMAKE_BINARY_DIR}/korvan-moc.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  korvan_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
if(KORVAN_MOC_OWN_INCLUDES)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL korvan_moc_own_includes)
endif()

# korvan_use_pch(<target> <core|forms|tests>)
function(korvan_use_pch target kind)
  if(KORVAN_PCH)
    target_precompile_headers(${target} REUSE_FROM korvan_pch_${kind})
  endif()
endfunction()

# The product libraries compile their sources a few at a time as one
# source each (CMake's unity build): most of a source's compile time goes
# into the headers it includes and the inline code they bring, which a batch
# then compiles once. Names at file scope (an unnamed namespace's, a static
# one's) must therefore differ between the sources of one batch: in a clang
# build the compiler refuses a batch whose sources keep a function of one
# name to themselves (cmake/rules/korvanrules.cpp), and
# scripts/check-file-scope-names.sh keeps them apart within each library.
option(KORVAN_UNITY "Compile the product libraries' sources in batches" ON)
set(KORVAN_UNITY_BATCH 8 CACHE STRING "Sources per batch of a product library")
# The sources the file-access check (scripts/check-file-access.sh) lets make
# a raw file call, the file layer and each listed exception, as that script
# lists them: each compiles alone, for the check tells them by their own
# objects.
get_filename_component(_korvan_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(STRINGS ${_korvan_root}/scripts/check-file-access.sh _korvan_access_lines
  REGEX "^(LAYER=\"[^\"]+\"|[A-Za-z0-9_/]+\\.(cpp|cc|cxx)\\|)")
set(KORVAN_OWN_OBJECT_SOURCES "")
foreach(_line IN LISTS _korvan_access_lines)
  # (One match at a time: if() runs every MATCHES of a condition, the last
  # one's groups standing.)
  if(_line MATCHES "^LAYER=\"([^\"]+)\"")
    list(APPEND KORVAN_OWN_OBJECT_SOURCES ${CMAKE_MATCH_1})
  elseif(_line MATCHES "^([A-Za-z0-9_/]+\\.(cpp|cc|cxx))\\|")
    list(APPEND KORVAN_OWN_OBJECT_SOURCES ${CMAKE_MATCH_1})
  endif()
endforeach()
function(korvan_unity target)
  if(NOT KORVAN_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVAN_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${_korvan_root} ${path})
    if(rel IN_LIST KORVAN_OWN_OBJECT_SOURCES)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# korvan_core(<target> SOURCES ... [LIBS ...])
# A headless library: QtCore (and the suite's other cores) only.
function(korvan_core target)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${K_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
  korvan_use_pch(${target} core)
  korvan_unity(${target})
endfunction()

# korvan_forms(<target> SOURCES ... [LIBS ...])
# The windows of a folder: QtWidgets on top of the folder's core.
function(korvan_forms target)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${K_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
  korvan_use_pch(${target} forms)
  korvan_unity(${target})
endfunction()

# korvan_program(<target> SOURCES ... [LIBS ...] [PCH core|forms])
# PCH: the precompiled header of that kind (a program of windows: forms; a
# headless one: core), which its main source then does not parse again.
function(korvan_program target)
  cmake_parse_arguments(K "" "PCH" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${K_SOURCES})
  target_link_libraries(${target} PRIVATE ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
  if(K_PCH)
    korvan_use_pch(${target} ${K_PCH})
  endif()
endfunction()

# A test's Qt classes are in its .cpp, which includes their moc file
# (#include "test_x.moc"); moc runs on that .cpp alone, as a step of its
# own. AUTOMOC would add, for each of the many test programs, a CMake run
# that scans the target and an empty source to compile: a tenth of a cold
# build's processes.
function(korvan_test_moc name)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${path} qobject REGEX "Q_OBJECT|Q_GADGET")
    if(NOT qobject)
      continue()
    endif()
    get_filename_component(base ${src} NAME_WE)
    add_custom_command(OUTPUT ${dir}/${base}.moc
      COMMAND Qt6::moc -I${PROJECT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/tests ${path} -o ${dir}/${base}.moc
      DEPENDS ${path} Qt6::moc
      COMMENT "moc ${base}.cpp"
      VERBATIM)
    target_sources(${name} PRIVATE ${dir}/${base}.moc)
    target_include_directories(${name} PRIVATE ${dir})
  endforeach()
endfunction()

# korvan_test(<name> SOURCES ... [LIBS ...] [TIMEOUT s] [SHARDS n] [FUNCTIONS f ...] [LABELS l ...])
# One test program, run headless by CTest. The environment points at the demo
# installation folder and the built programs; each test makes its own copies.
# SHARDS n runs the program as n tests, <name>_0 .. <name>_<n-1>, each given
# KORVAN_TEST_SHARD=k/n: a long table of rows that takes it into account
# (korvan::test::inShard) is spread over the cores CTest has.
# FUNCTIONS f g ... runs the program as one test per test function named,
# <name> for the first and <name>_<g> for each other, each running only its
# function: long passes of one program spread over the cores. A function
# named as g/n is run as n tests, <name>_<g>_0 .. (<name>_0 .. for the
# first), each given KORVAN_TEST_SHARD=k/n for its rows. A further
# test, <name>_functions, fails when the program has a test function the
# list does not name (it would never run) or the list names one it lacks.
# LABELS gives each of its tests CTest labels: "timed" marks the tables of
# timed waits, which test.sh runs once more with every core busy.
function(korvan_test name)
  cmake_parse_arguments(K "" "TIMEOUT;SHARDS" "SOURCES;LIBS;FUNCTIONS;LABELS" ${ARGN})
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 300)
  endif()
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test korvan_testsupport ${K_LIBS})
  target_compile_options(${name} PRIVATE ${KORVAN_WARNINGS} ${KORVAN_TEST_SOURCE_OPTIONS})
  korvan_use_pch(${name} tests)
  korvan_test_moc(${name} ${K_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "QT_QPA_PLATFORM=offscreen;KORVAN_DEMO_DIR=${PROJECT_SOURCE_DIR}/demo;KORVAN_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KORVAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(K_SHARDS)
    math(EXPR last "${K_SHARDS} - 1")
    foreach(k RANGE ${last})
      add_test(NAME ${name}_${k} COMMAND ${name})
      set_tests_properties(${name}_${k} PROPERTIES
        TIMEOUT ${K_TIMEOUT}
        LABELS "${K_LABELS}"
        ENVIRONMENT "${env};KORVAN_TEST_SHARD=${k}/${K_SHARDS}")
    endforeach()
  elseif(K_FUNCTIONS)
    list(GET K_FUNCTIONS 0 first)
    set(functions)
    foreach(entry ${K_FUNCTIONS})
      # "f/n": the function's rows spread over n tests, <test>_0 .. <test>_<n-1>
      # (its _data keeps the rows korvan::test::inShard gives it).
      string(REPLACE "/" ";" parts "${entry}")
      list(GET parts 0 f)
      list(LENGTH parts count)
      list(APPEND functions ${f})
      if(entry STREQUAL first)
        set(test ${name})
      else()
        set(test ${name}_${f})
      endif()
      if(count EQUAL 2)
        list(GET parts 1 shards)
        math(EXPR last "${shards} - 1")
        foreach(k RANGE ${last})
          add_test(NAME ${test}_${k} COMMAND ${name} ${f})
          set_tests_properties(${test}_${k} PROPERTIES TIMEOUT ${K_TIMEOUT} LABELS "${K_LABELS}"
            ENVIRONMENT "${env};KORVAN_TEST_SHARD=${k}/${shards}")
        endforeach()
      else()
        add_test(NAME ${test} COMMAND ${name} ${f})
        set_tests_properties(${test} PROPERTIES TIMEOUT ${K_TIMEOUT} LABELS "${K_LABELS}" ENVIRONMENT "${env}")
      endif()
    endforeach()
    string(REPLACE ";" "," listed "${functions}")
    add_test(NAME ${name}_functions COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}>
      -DLISTED=${listed} -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestFunctions.cmake)
    set_tests_properties(${name}_functions PROPERTIES TIMEOUT ${K_TIMEOUT} ENVIRONMENT "${env}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${K_TIMEOUT} LABELS "${K_LABELS}" ENVIRONMENT "${env}")
  endif()
endfunction()

# korvan_x11_test(<name> SOURCES ... [LIBS ...])
# A test program that runs on a real X display of its own (its main is
# KORVAN_X11_TEST_MAIN: an Xvfb on a display number the server chooses), run
# twice: <name> without a window manager, <name>_openbox with openbox. Its
# waits on the window system are bounded, never pauses: it is one of the
# tables test.sh runs again with every core busy (label "timed").
function(korvan_x11_test name)
  korvan_test(${name} ${ARGN} LABELS x11 timed)
  add_test(NAME ${name}_openbox COMMAND ${name})
  get_test_property(${name} ENVIRONMENT env)
  get_test_property(${name} TIMEOUT timeout)
  set_tests_properties(${name}_openbox PROPERTIES TIMEOUT ${timeout} LABELS "x11;timed"
    ENVIRONMENT "${env};KORVAN_TEST_WM=openbox")
endfunction()

# Every compile command of the build (product, tests, their support,
# benchmarks, fuzz targets) has KORVAN_WARNINGS in effect, as the compiler
# gets them: scripts/check-compile-flags.sh reads each command the
# generator wrote (compile_commands.json), so whatever sets or undoes a flag
# is seen (a target's options, a folder's, a source's, the build's own, a
# target made anywhere). The check runs before any target compiles: a build
# whose commands could drop a result without an error fails there, naming
# the source. Set up once the whole build (this project, or the fuzz
# project that takes it in, each with CMAKE_EXPORT_COMPILE_COMMANDS on) has
# made its targets.
function(korvan_check_warnings)
  set(stamp ${CMAKE_BINARY_DIR}/korvan-warnings-checked)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts/check-compile-flags.sh)
  set(checked "")
  foreach(flag IN LISTS KORVAN_WARNINGS)
    if(NOT flag MATCHES "^-Wno-")
      list(APPEND checked ${flag})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${stamp}
    COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${checked}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${CMAKE_BINARY_DIR}/compile_commands.json ${script}
    COMMENT "Every compile command has the suite's warnings"
    VERBATIM)
  add_custom_target(korvan_warnings_check ALL DEPENDS ${stamp})
  korvan_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      add_dependencies(${target} korvan_warnings_check)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvan_check_warnings)
