# Strict warnings for our own targets only; Qt and GoogleTest headers come in as
# system includes, so their warnings never fail our build.
function(pennarow_strict_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
endfunction()
