// The write-read round trip of a project file: a file the reader accepts is
// opened the way the program opens it, written, and the text written is
// opened and written again. Every file that opens must save (the writer's own
// check accepts its text), and the second reading must give the same project,
// byte for byte in the text written from it. The fuzzer runs it on every
// input the reader accepts, the tests on the seeds.
#pragma once

#include "storage/headless_project.h"

#include <fstream>
#include <string>

namespace project_round_trip {

inline bool TextToFile(const std::string& File, const std::string& Text) {
    std::ofstream out(File, std::ios::binary | std::ios::trunc);
    out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    return static_cast<bool>(out.flush());
}

// Opens the text of File as the program does and answers the text a save
// would write; "" with Fault set when the file is refused or the save's check
// refuses the text.
inline std::string OpenAndWrite(THeadlessProject& Project, const std::string& File,
                                std::string& Fault) {
    TProjectFileContext context = Project.Context();
    const TReadResult read = ReadProjectFileQuietly(context, File, TReadMode::Load);
    if (!read.Accepted()) {
        Fault = "refused: " + read.Error.Message;
        return {};
    }
    TZelEnergyProjectAnalysis& project = Project.Engine.ProjectAnalysis;
    if (Project.State.ProjectType != TProjectType::MultiSystem && project.SystemCount() > 1)
        project.SetSystemCount(1);
    SetSystemOrderByIndex(Project.State, project.SystemCount());
    std::string text = ProjectFileText(context, "1/2/2026");
    const TReadResult check = CheckProjectText(context, text, File);
    if (!check.Accepted()) {
        Fault = "the file opens but would not save: " + check.Error.Message;
        return {};
    }
    return text;
}

// "" when File, which the reader accepts, survives the round trip; else what
// went wrong. Saved is a file the round trip may write.
inline std::string RoundTripFault(THeadlessProject& Project, const std::string& File,
                                  const std::string& Saved) {
    std::string fault;
    const std::string first = OpenAndWrite(Project, File, fault);
    if (!fault.empty())
        return fault;
    if (!TextToFile(Saved, first))
        return "cannot write " + Saved;
    const std::string second = OpenAndWrite(Project, Saved, fault);
    if (!fault.empty())
        return "written, " + fault;
    if (second != first)
        return "the saved file reads back as another project:\n" + first + "\n---\n" + second;
    return {};
}

} // namespace project_round_trip
