# vitrova_embed_front_end(<target> <dist folder>)
#
# Defines the static library <target>: every file of the front-end build
# folder, brotli-compressed into a generated table, behind
# vitrova::assets::embedded_front_end(). The folder is globbed again at build
# time, so a new front-end build (new hashed file names) is picked up.
function(vitrova_embed_front_end target dist_dir)
  if(NOT EXISTS "${dist_dir}/index.html")
    message(FATAL_ERROR
      "The front-end build folder ${dist_dir} (or its index.html) is missing.\n"
      "Build the front end first (cd frontend && npm run build), or point "
      "VITROVA_DIST_DIR at a folder that holds the built files.")
  endif()
  file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${dist_dir}/*")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}-table.cpp")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND vitrova-embed-dist "${dist_dir}" "${generated}"
    DEPENDS vitrova-embed-dist ${dist_files}
    COMMENT "Embedding the front-end files of ${dist_dir}"
    VERBATIM)
  add_library(${target} STATIC "${generated}")
  target_link_libraries(${target} PUBLIC vitrova_assets)
endfunction()
