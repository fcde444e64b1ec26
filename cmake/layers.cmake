# SPDX-License-Identifier: GPL-3.0-or-later
# The kit's layers, lowest first: each entry is a layer, its folders separated by
# blanks. A folder uses (links, includes) its own files and those of folders on
# lower layers only; folders on one layer use none of each other. The build
# checks the links when it is configured (kit_check_layer_links) and a test the
# includes of every file (cmake/check_layers.cmake); docs/architecture.md's
# Layers table lists the same folders on the same layers.
set(KIT_LAYERS
  "src/dos"
  "src/common"
  "src/addin src/record src/link converters"
  "platform/command platform/drivers src/creators src/batch"
  "platform/packer tools/inspector"
  "src/uploader src/hosted_uploader src/launcher src/veskan tools/simulator")

# kit_layer_of(<path> <layer var> <folder var>): the layer (1 the lowest) and the
# folder of a file named from the repository root; 0 and "" outside every layer.
function(kit_layer_of path layer_var folder_var)
  set(number 0)
  foreach(layer IN LISTS KIT_LAYERS)
    math(EXPR number "${number} + 1")
    string(REPLACE " " ";" folders "${layer}")
    foreach(folder IN LISTS folders)
      string(FIND "${path}/" "${folder}/" at)
      if(at EQUAL 0)
        set(${layer_var} ${number} PARENT_SCOPE)
        set(${folder_var} "${folder}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${layer_var} 0 PARENT_SCOPE)
  set(${folder_var} "" PARENT_SCOPE)
endfunction()

# kit_layer_use(<user> <used> <test> <error var>): why the file or folder <user>
# may not use <used> (both from the repository root), or "" when it may. Test
# code (<test> true) may also use what lies outside the layers (tests/support).
function(kit_layer_use user used test error_var)
  kit_layer_of("${user}" user_layer user_folder)
  kit_layer_of("${used}" used_layer used_folder)
  set(why "")
  if(used_layer EQUAL 0 AND NOT test)
    set(why "which lies in no layer")
  elseif(used_layer GREATER 0 AND NOT used_folder STREQUAL user_folder)
    if(used_layer EQUAL user_layer)
      set(why "on layer ${used_layer} beside ${user_folder}")
    elseif(used_layer GREATER user_layer)
      set(why "on layer ${used_layer}, above ${user_folder} (layer ${user_layer})")
    endif()
  endif()
  set(${error_var} "${why}" PARENT_SCOPE)
endfunction()

# The folder of <dir> from the repository root <root>, or "" for one outside it.
function(kit_layer_relative root dir out_var)
  file(RELATIVE_PATH relative "${root}" "${dir}")
  if(relative MATCHES "^\\.\\./")
    set(relative "")
  endif()
  set(${out_var} "${relative}" PARENT_SCOPE)
endfunction()

# The targets defined in <dir> and the folders below it.
function(kit_layer_targets dir out_var)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kit_layer_targets("${subdir}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The targets <target> links, directly or through what they link.
function(kit_layer_linked target out_var)
  set(linked "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(passed ${current} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS direct passed)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(TARGET "${item}" AND NOT item IN_LIST linked)
        list(APPEND linked "${item}")
        list(APPEND pending "${item}")
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${linked} PARENT_SCOPE)
endfunction()

# kit_check_layer_links([ROOT <dir>] [LIBRARIES_FILE <file>]): fails the
# configuration, naming each fault, when a target of a layer links a library of
# a layer above it or beside it, or one of its sources includes a header of
# another folder whose library it does not link. Test code (targets with the
# property KIT_TEST_CODE) may also link and include what lies outside the
# layers. LIBRARIES_FILE receives each folder's libraries, test libraries
# (*_testing, *_fixtures) aside, a line "<folder>: <library>...", for the test
# that holds docs/architecture.md's table to them.
function(kit_check_layer_links)
  cmake_parse_arguments(C "" "ROOT;LIBRARIES_FILE" "" ${ARGN})
  if(NOT C_ROOT)
    set(C_ROOT "${CMAKE_SOURCE_DIR}")
  endif()
  kit_layer_targets("${C_ROOT}" targets)
  set(faults "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    kit_layer_relative("${C_ROOT}" "${dir}" folder)
    kit_layer_of("${folder}" layer layer_folder)
    if(layer EQUAL 0)
      continue()
    endif()
    if(type STREQUAL "STATIC_LIBRARY" AND NOT target MATCHES "_(testing|fixtures)$")
      string(MAKE_C_IDENTIFIER "${layer_folder}" id)
      list(APPEND libraries_${id} ${target})
    endif()
    get_target_property(test ${target} KIT_TEST_CODE)
    get_target_property(direct ${target} LINK_LIBRARIES)
    foreach(library IN LISTS direct)
      if(NOT TARGET "${library}")
        continue()
      endif()
      get_target_property(imported ${library} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(library_dir ${library} SOURCE_DIR)
      kit_layer_relative("${C_ROOT}" "${library_dir}" library_folder)
      kit_layer_use("${folder}" "${library_folder}" "${test}" why)
      if(why)
        list(APPEND faults "${target} (${folder}) links ${library} (${library_folder}), ${why}")
      endif()
    endforeach()
    # The folders whose headers the target may include: its own and those of
    # the libraries it links.
    kit_layer_linked(${target} linked)
    set(given "${layer_folder}")
    foreach(library IN LISTS linked)
      get_target_property(library_dir ${library} SOURCE_DIR)
      if(library_dir)
        kit_layer_relative("${C_ROOT}" "${library_dir}" library_folder)
        kit_layer_of("${library_folder}" library_layer library_layer_folder)
        list(APPEND given "${library_layer_folder}")
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${dir}/${source}")
      endif()
      if(NOT EXISTS "${source}" OR NOT source MATCHES "\\.(cc|h)$")
        continue()
      endif()
      file(STRINGS "${source}" includes REGEX "^#include \"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        kit_layer_of("${header}" header_layer header_folder)
        if(header_layer GREATER 0 AND NOT header_folder IN_LIST given)
          kit_layer_relative("${C_ROOT}" "${source}" source_name)
          list(APPEND faults
               "${target} (${folder}): ${source_name} includes ${header}, and ${target} links no library of ${header_folder}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(C_LIBRARIES_FILE)
    set(lines "")
    foreach(layer IN LISTS KIT_LAYERS)
      string(REPLACE " " ";" folders "${layer}")
      foreach(folder IN LISTS folders)
        string(MAKE_C_IDENTIFIER "${folder}" id)
        list(SORT libraries_${id})
        list(JOIN libraries_${id} " " names)
        string(APPEND lines "${folder}: ${names}\n")
      endforeach()
    endforeach()
    file(WRITE "${C_LIBRARIES_FILE}" "${lines}")
  endif()
  if(faults)
    list(REMOVE_DUPLICATES faults)
    foreach(fault IN LISTS faults)
      message(NOTICE "${fault}")
    endforeach()
    message(FATAL_ERROR "The links above break the layers of cmake/layers.cmake.")
  endif()
endfunction()
