// The example projects shipped with the program, for tests that open them.
#pragma once

#include <string>
#include <string_view>

// The folder that holds them.
std::string examplesFolder();
// The full path of the example project fileName ("Riverside central plant.PRWProj").
std::string exampleProject(std::string_view fileName);
