#include "shell/single_instance.h"

#include "shell/main_window.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& Folder) {
    QString folder = Folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = QDir(folder).filePath(QString::fromLatin1(ProgramTitle) + QStringLiteral(".lock"));
}

bool SingleInstance::TryBecomeFirst() {
    m_lock = std::make_unique<QLockFile>(m_path);
    // Zero: a lock is stale only when its owner is gone, never by its age, so a
    // long-running first instance keeps it and a crashed one does not block us.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

QString JoinedCommandLine(const QStringList& Arguments) {
    return Arguments.join(QLatin1Char(' '));
}
