/*
 * Builds example project paths under the compile-time PENNAROW_EXAMPLES_DIR folder.
 */
#include "tests/support/example_projects.h"

std::string examplesFolder() {
    return PENNAROW_EXAMPLES_DIR;
}

std::string exampleProject(std::string_view fileName) {
    return examplesFolder() + "/" + std::string(fileName);
}
