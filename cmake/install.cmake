# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, under the GNU install directories, and the
# Debian package that CPack makes of it. Every file is named here: scratch files
# that runs leave in build/kit/ never travel.
#
#   libexec/veskan-kit/  the kit's folder: its programs, the packer and templates
#   bin/                 the commands a user types, as links into the kit's folder,
#                        and the tools orgsim and adi-inspect
#   share/man/man1/      a manual page for every program
#   share/doc/veskan-kit/ README, docs/, copyright and changelog
#   share/bash-completion/completions/  completion for every program
set(CMAKE_INSTALL_DOCDIR "share/doc/veskan-kit" CACHE PATH "Documentation of the kit")
include(GNUInstallDirs)
set(KIT_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/veskan-kit")
set(kit_links_dir "${CMAKE_BINARY_DIR}/install-links")

# Makes the symbolic link `name` in `dir` (inside the build tree) pointing at the
# installed `target`, relative, so that it holds under any prefix and in an
# unpacked package.
function(kit_install_link link_dir from_install_dir name target_install_path)
  file(RELATIVE_PATH relative "/${from_install_dir}" "/${target_install_path}")
  file(MAKE_DIRECTORY "${kit_links_dir}/${link_dir}")
  file(CREATE_LINK "${relative}" "${kit_links_dir}/${link_dir}/${name}" SYMBOLIC)
  install(FILES "${kit_links_dir}/${link_dir}/${name}" DESTINATION "${from_install_dir}")
endfunction()

# The kit's folder.
get_property(kit_program_targets GLOBAL PROPERTY KIT_PROGRAM_TARGETS)
install(TARGETS ${kit_program_targets} RUNTIME DESTINATION "${KIT_INSTALL_DIR}")
install(FILES "${KIT_DIR}/DOCTT040.DAT" "${KIT_DIR}/RAILT030.DAT" "${KIT_DIR}/PICTT030.DAT"
        DESTINATION "${KIT_INSTALL_DIR}")
# A program built under another file name (FOLMA&TX as FOLMA_TX) has its name,
# the one the kit itself calls, as a link beside it.
get_property(file_links GLOBAL PROPERTY KIT_PROGRAM_FILE_LINKS)
set(program_files "")
while(file_links)
  list(POP_FRONT file_links name file)
  kit_install_link(kit "${KIT_INSTALL_DIR}" "${name}" "${KIT_INSTALL_DIR}/${file}")
  list(APPEND program_files "${name}" "${file}")
endwhile()

# The commands a user types (kit_program's IN_BIN), and the tools.
get_property(bin_links GLOBAL PROPERTY KIT_BIN_LINKS)
foreach(name IN LISTS bin_links)
  kit_install_link(bin "${CMAKE_INSTALL_BINDIR}" "${name}" "${KIT_INSTALL_DIR}/${name}")
endforeach()
get_property(kit_tool_targets GLOBAL PROPERTY KIT_TOOL_TARGETS)
install(TARGETS ${kit_tool_targets} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Manual pages; a program built under another file name shares that file's page.
if(KIT_MAN_PAGES)
  list(TRANSFORM KIT_MAN_PAGES APPEND ".gz" OUTPUT_VARIABLE man_files)
  list(TRANSFORM man_files PREPEND "${KIT_MAN_DIR}/")
  install(FILES ${man_files} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  while(program_files)
    list(POP_FRONT program_files name file)
    kit_install_link(man "${CMAKE_INSTALL_MANDIR}/man1" "${name}.1.gz"
                     "${CMAKE_INSTALL_MANDIR}/man1/${file}.1.gz")
  endwhile()
endif()

# Completion: one script, made by the build from the list of programs, found by
# bash-completion under each program's name.
set(completion_dir "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${KIT_COMPLETION_SCRIPT}" DESTINATION "${completion_dir}" RENAME veskan-kit)
get_property(completed_names GLOBAL PROPERTY KIT_COMPLETED_NAMES)
foreach(name IN LISTS completed_names)
  kit_install_link(completion "${completion_dir}" "${name}" "${completion_dir}/veskan-kit")
endforeach()

# Documentation.
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
file(GLOB kit_docs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/*.md")
install(FILES ${kit_docs} DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs")
if(KIT_GZIP)
  set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
  add_custom_command(OUTPUT "${changelog}"
    COMMAND "${KIT_GZIP}" -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${changelog}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog")
  add_custom_target(kit_changelog ALL DEPENDS "${changelog}")
  install(FILES "${changelog}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME veskan-kit)

# The Debian package: cpack -G DEB in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskan-kit)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "VESKAN kit developers <kit@veskan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "make add-ins for the VESKAN JW360 organiser and send them over a serial cable")
# The synopsis is the summary; this is the text below it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The kit turns PC documents (Japanese text, HTML pages, timetables,\n"
    "bitmaps, GIF and JPEG pictures) into add-ins for the organiser's viewers,\n"
    "and uploads them over a serial cable. It comes with an organiser\n"
    "simulator (orgsim) and an add-in inspector (adi-inspect).")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
