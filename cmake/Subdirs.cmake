# Adds every direct subfolder that has its own CMakeLists.txt, so a new facility needs no edit here.
function(game_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Copies a source folder's files matching the globs into the run-time root, keeping relative paths.
function(game_root_copy name source_dir dest_subdir)
  file(GLOB_RECURSE files RELATIVE ${source_dir} CONFIGURE_DEPENDS ${ARGN})
  set(outputs)
  foreach(f ${files})
    set(out ${GAME_ROOT_DIR}/${dest_subdir}/${f})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source_dir}/${f} ${out}
      DEPENDS ${source_dir}/${f} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${name} DEPENDS ${outputs})
  add_dependencies(root ${name})
endfunction()
