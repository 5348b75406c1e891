# The include rule between the layers (include_rules.txt), enforced twice: every build runs
# include_rules.py over the sources before it compiles any, and each source compiles with the
# include root of its row, which holds only the headers that row may reach, so the compiler
# itself refuses a header of a layer it may not include. No target names the source root as an
# include directory: the rows decide, source by source, at the end of the configure step. A build
# that compiles its sources in batches (HIVE_UNITY) gives its targets the source root and relies
# on the check.

# The interpreter itself, not a launcher in front of it (a pyenv shim costs more than the check).
if(NOT HIVE_PYTHON)
  find_program(hive_python3 python3 REQUIRED)
  execute_process(COMMAND ${hive_python3} -c "import sys; print(sys.executable)"
    OUTPUT_VARIABLE hive_python OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(HIVE_PYTHON ${hive_python} CACHE FILEPATH "The Python that checks the include rule")
endif()

set(hive_rules_dir ${CMAKE_BINARY_DIR}/include_rules)
set(hive_rules_table ${CMAKE_CURRENT_LIST_DIR}/include_rules.txt)
# -S: the script needs the standard library only, and site's start-up costs more than the check.
set(hive_rules_command ${HIVE_PYTHON} -S ${CMAKE_CURRENT_LIST_DIR}/include_rules.py
  --root ${CMAKE_SOURCE_DIR} --roots ${hive_rules_dir}/roots --cmake ${hive_rules_dir}/roots.cmake)

set(hive_rule_globs "")
foreach(top engine platform game sdk app bench tests)
  list(APPEND hive_rule_globs ${CMAKE_SOURCE_DIR}/${top}/*.h ${CMAKE_SOURCE_DIR}/${top}/*.cpp)
endforeach()
file(GLOB_RECURSE hive_rule_sources CONFIGURE_DEPENDS ${hive_rule_globs})

# The configure step checks too and builds the roots, which the compile commands name.
execute_process(COMMAND ${hive_rules_command} RESULT_VARIABLE hive_rules_result ERROR_VARIABLE hive_rules_faults)
if(NOT hive_rules_result EQUAL 0)
  message(FATAL_ERROR "The include rule between the layers (cmake/include_rules.txt) is broken:\n${hive_rules_faults}")
endif()
include(${hive_rules_dir}/roots.cmake)
add_custom_command(OUTPUT ${hive_rules_dir}/stamp
  COMMAND ${hive_rules_command} --stamp ${hive_rules_dir}/stamp
  DEPENDS ${hive_rule_sources} ${CMAKE_CURRENT_LIST_DIR}/include_rules.py ${hive_rules_table}
  COMMENT "Checking the include rule between the layers" VERBATIM)
add_custom_target(include_rules ALL DEPENDS ${hive_rules_dir}/stamp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${hive_rules_table})

# Gives every source of ours in every target the include root of its row, and makes every target
# wait for the check. Called once, when the whole source tree has been read.
function(hive_apply_include_rules)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(srcs ${target} SOURCES)
      set(ours "")
      set(narrow FALSE)
      foreach(src ${srcs})
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${src} NORMALIZE in_tree)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${src} NORMALIZE in_build)
        if(NOT in_tree OR in_build OR NOT src MATCHES "\\.cpp$")
          continue()
        endif()
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
        if(NOT DEFINED HIVE_INCLUDE_ROOT_${rel})
          message(FATAL_ERROR "${rel}: no row of cmake/include_rules.txt says what it may include")
        endif()
        list(APPEND ours ${src})
        if(NOT HIVE_INCLUDE_ROOT_${rel} STREQUAL CMAKE_SOURCE_DIR)
          set(narrow TRUE)
        endif()
      endforeach()
      if(ours)
        if(HIVE_UNITY OR NOT narrow)
          # The whole tree for the target, as a source property would keep its sources out of
          # the batches: either every row of the target reaches everything, or the build relies
          # on the check.
          target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
        else()
          foreach(src ${ours})
            file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
            get_property(have SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY INCLUDE_DIRECTORIES)
            if(NOT HIVE_INCLUDE_ROOT_${rel} IN_LIST have)
              set_property(SOURCE ${src} TARGET_DIRECTORY ${target} APPEND PROPERTY INCLUDE_DIRECTORIES
                ${HIVE_INCLUDE_ROOT_${rel}})
            endif()
          endforeach()
        endif()
        add_dependencies(${target} include_rules)
      endif()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL hive_apply_include_rules)
