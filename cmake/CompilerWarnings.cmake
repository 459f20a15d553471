# Warnings for the project's own code, as a target that each of them links: code that is not
# ours (a dependency added with add_subdirectory, say) keeps its own settings.
add_library(lirandel_warnings INTERFACE)
if(MSVC)
  target_compile_options(lirandel_warnings INTERFACE /W4 $<$<BOOL:${LIRANDEL_WARNINGS_AS_ERRORS}>:/WX>)
  # The sources hold Chinese text in UTF-8 without a byte-order mark.
  add_compile_options(/utf-8)
else()
  target_compile_options(lirandel_warnings INTERFACE
    -Wall -Wextra -Wpedantic $<$<BOOL:${LIRANDEL_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

# A build mode of the whole tree, not a property of one target: every object and the link
# must agree on it.
if(LIRANDEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
