# programs: what playing needs and nothing else (scripts/play.sh builds it):
# the programs, everything in their folders and the scenario runner. Tests and
# benchmarks come with the whole build (scripts/test.sh).
add_custom_target(programs)

# Each program lives in build/<name>/ together with its data: the folder of the
# executable is the program folder that holds sounds, maps, settings and saves.
function(add_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${name})
  add_dependencies(programs ${name})
endfunction()

# program_data: everything the build puts in the program folders beside the
# programs (data files and recordings). Whatever a player keeps there (saved
# games, settings, logs) is never an output of it, so no rebuild or clean
# touches those files.
add_custom_target(program_data)
add_dependencies(programs program_data)

# Copies data files into a program folder at build time.
function(add_program_data target program)
  set(outputs)
  foreach(src ${ARGN})
    get_filename_component(fname ${src} NAME)
    set(out ${CMAKE_BINARY_DIR}/${program}/${fname})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
      DEPENDS ${src})
    list(APPEND outputs ${out})
    set_property(GLOBAL APPEND PROPERTY program_data_${program} ${fname})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  add_dependencies(program_data ${target})
endfunction()

# The names of the data files that add_program_data puts in a program's folder.
function(program_data_names program out)
  get_property(names GLOBAL PROPERTY program_data_${program})
  set(${out} ${names} PARENT_SCOPE)
endfunction()
