# Warnings for every target of the shell, the bridge and permission libraries
# included; CI turns them into errors with VITROVA_WERROR.
add_compile_options(-Wall -Wextra)
if(VITROVA_WERROR)
  add_compile_options(-Werror)
endif()
