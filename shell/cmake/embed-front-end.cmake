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
  vitrova_embed_folder(${target} "${dist_dir}")
endfunction()

# vitrova_embed_page_scripts(<target> <folder>)
#
# The same for the scripts the shell injects into the page (the front end's dist-shell/ folder),
# behind vitrova::assets::embedded_page_scripts(); they are not served.
function(vitrova_embed_page_scripts target folder)
  if(NOT EXISTS "${folder}/call-layer.js")
    message(FATAL_ERROR
      "The call layer ${folder}/call-layer.js is missing.\n"
      "Build the front end first (cd frontend && npm run build), or point "
      "VITROVA_PAGE_SCRIPTS_DIR at a folder that holds it.")
  endif()
  vitrova_embed_folder(${target} "${folder}"
    embedded_page_scripts assets/embedded-page-scripts.h /call-layer.js)
endfunction()

function(vitrova_embed_folder target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${folder}/*")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}-table.cpp")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND vitrova-embed-dist "${folder}" "${generated}" ${ARGN}
    DEPENDS vitrova-embed-dist ${files}
    COMMENT "Embedding the front-end files of ${folder}"
    VERBATIM)
  add_library(${target} STATIC "${generated}")
  target_link_libraries(${target} PUBLIC vitrova_assets)
endfunction()
