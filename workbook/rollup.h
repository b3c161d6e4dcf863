// The roll-up of many projects: one row per project and every system of every
// project ranked by simple payback, with totals. A file that cannot be read
// keeps its row with the reason, and the others go on.
#pragma once

#include "app/app_context.h"
#include "workbook/project_figures.h"

#include <optional>
#include <string>
#include <vector>

struct RollupProject {
    std::string File;
    std::string Reason; // why the file could not be read; empty when it was
    ProjectFigures Figures;

    bool Read() const { return Reason.empty(); }
};

struct RollupSystem {
    std::size_t Project = 0; // into Rollup::Projects
    std::size_t System = 0;  // into that project's Figures.Systems
};

struct RollupTotals {
    int Projects = 0; // read
    int Systems = 0;
    int Units = 0;
    double VfdEnergy = 0;
    double PresentEnergy = 0;
    double SavedEnergy = 0;
    double SavedCost = 0;
    double Investment = 0;
    double SavedCo2 = 0;
    double NetPresentValue = 0; // of the projects
};

struct Rollup {
    std::vector<RollupProject> Projects; // in the order given
    std::vector<RollupSystem> Systems;   // shortest simple payback first
    RollupTotals Totals;

    const SystemFigures& SystemOf(const RollupSystem& S) const {
        return Projects[S.Project].Figures.Systems[S.System];
    }
};

// Opens and calculates each file in App, one after another, as the program
// opens a project; App holds the last file read afterwards.
Rollup RollUpProjects(AppContext& App, const std::vector<std::string>& Files);
// The same in a program run of its own with the built-in settings (a store of
// its own in a temporary folder, messages kept to itself), as pennarow-cli
// rollup does: the open project stays as it is.
Rollup RollUpProjectsApart(const std::vector<std::string>& Files);

// The roll-up as CSV: the projects with their totals, a blank line, then the
// systems with theirs.
std::string RollupCsv(const Rollup& R);

// Writes the roll-up as a workbook (FileName ends in .xlsx) or as CSV. Nothing
// when written, else the message naming the file and the cause.
std::optional<std::string> WriteRollup(const Rollup& R, const std::string& FileName);
