#include "shell/estimator_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#ifndef PENNAROW_ESTIMATOR_LIBRARY_FOLDER
#define PENNAROW_ESTIMATOR_LIBRARY_FOLDER "../lib/pennarow"
#endif

std::unique_ptr<EstimatorLibrary> LoadEstimatorLibrary(AppContext& App, QWidget& Owner,
                                                       EstimatorHooks Hooks, QString& Error) {
#ifdef PENNAROW_ESTIMATOR_BUILT_IN
    Error.clear();
    return std::unique_ptr<EstimatorLibrary>(
        PennarowCreateEstimatorLibrary(App, Owner, std::move(Hooks)));
#else
    // Beside the program in the build folder; in the private library folder,
    // named relative to the program, once installed (so a package unpacked
    // under any prefix finds it).
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList candidates = {
        programFolder.filePath(QStringLiteral("pennarow-estimator")),
        programFolder.filePath(
            QStringLiteral(PENNAROW_ESTIMATOR_LIBRARY_FOLDER "/pennarow-estimator")),
    };
    QStringList reasons;
    for (const QString& candidate : candidates) {
        // Kept loaded for the rest of the run: its windows live until the end.
        QLibrary library(candidate);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        using Create = EstimatorLibrary* (*)(AppContext&, QWidget&, EstimatorHooks);
        if (const auto create =
                reinterpret_cast<Create>(library.resolve("PennarowCreateEstimatorLibrary"))) {
            Error.clear();
            return std::unique_ptr<EstimatorLibrary>(create(App, Owner, std::move(Hooks)));
        }
        reasons << library.errorString();
    }
    Error = QStringLiteral("The estimator cannot be opened: its library is missing or damaged "
                           "(%1). Please install the program again.")
                .arg(reasons.join(QStringLiteral("; ")));
    return nullptr;
#endif
}
