# Warnings for every target of the shell, the bridge and permission libraries
# included; CI turns them into errors with VITROVA_WERROR.
add_compile_options(-Wall -Wextra)
if(VITROVA_WERROR)
  add_compile_options(-Werror)
endif()

# GCC 12 reports -Wrestrict falsely inside std::string's operator+ when it
# optimises (GCC bug 105651, fixed in GCC 13): drop this when Debian ships 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
