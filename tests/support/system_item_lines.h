// The key lines of one system item as the writer writes them, for tests that
// build a project file by hand.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The lines between "[SYSTEM ITEM START]" and "[SYSTEM ITEM END]" of a fresh
// 20 hp supply fan (95 % motor efficiency, drive price 3000, running all year)
// in the writer's order. A pair in changes replaces the value of its key; a
// key whose value is empty is left out, as the writer leaves out empty texts
// (the name APP, the catalog number CAT and the utility UNM are empty unless
// given); a key the fan has no line for is added at the end.
std::vector<std::string>
supplyFanItemLines(std::initializer_list<std::pair<std::string_view, std::string>> changes = {});
