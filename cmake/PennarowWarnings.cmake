# Strict warnings for our own targets only; Qt and GoogleTest headers come in as
# system includes, so their warnings never fail our build.
#
# Warnings are errors in the presets developers and CI use. A packager's plain
# build (cmake -DCMAKE_BUILD_TYPE=Release) keeps them as warnings: GCC 12 at -O3
# reports false -Wrestrict overlaps inside std::string, which must not stop a
# release build.
option(PENNAROW_WARNINGS_AS_ERRORS "Treat compiler warnings in our code as errors" OFF)

function(pennarow_strict_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(PENNAROW_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(PENNAROW_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
