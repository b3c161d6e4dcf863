/*
 * Hands a file to the user's mail program as an attachment and turns the outcome into a message
 * for the user. On Windows the MAPI library is loaded and its send function opens a compose
 * dialog. Elsewhere the program from MailHandOffProgram is run, and its exit code is mapped onto
 * the same Simple MAPI codes. MailFailureText reads any of these codes, including the negative
 * ones for hand-off problems.
 */
#include "report/ui/report_mail.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <map>

namespace {

// The hand-off program gets one minute to exit before it is killed.
constexpr int kHandOffTimeoutMs = 60000;

// xdg-email's exit codes: 1 bad command line, 2 a file is missing, 3 no tool
// to do it, 4 the action failed, 5 no permission to a file.
int FromXdgEmail(int ExitCode) {
    // Exit codes 1 and 4, and any other code not listed, become the general Failure.
    switch (ExitCode) {
    case 0:
        return MailResult::Success;
    case 2:
        return MailResult::AttachmentNotFound;
    case 3:
        return MailResult::NoMailProgram;
    case 5:
        return MailResult::AttachmentOpenFailure;
    default:
        return MailResult::Failure;
    }
}

#ifdef Q_OS_WIN
// Simple MAPI's structures, as the mail library expects them.
struct MapiRecipDesc {
    // The field order and types must match the layout the library reads, because each structure is
    // passed to it by pointer.
    ULONG ulReserved, ulRecipClass;
    LPSTR lpszName, lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};
struct MapiFileDesc {
    ULONG ulReserved, flFlags, nPosition;
    LPSTR lpszPathName, lpszFileName;
    LPVOID lpFileType;
};
struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject, lpszNoteText, lpszMessageType, lpszDateReceived, lpszConversationID;
    ULONG flFlags;
    MapiRecipDesc* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};
using SendMail = ULONG(WINAPI*)(ULONG_PTR, ULONG_PTR, MapiMessage*, ULONG, ULONG);
constexpr ULONG kMapiTo = 1;
constexpr ULONG kMapiLogonUi = 0x1;
constexpr ULONG kMapiDialog = 0x8;

// The library is loaded for each message and freed after the send returns. A missing library gives
// NoMailProgram, and a library without MAPISendMail gives NoSendFunction.
int SendThroughMapi(const MailMessage& M) {
    HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    if (library == nullptr)
        return MailResult::NoMailProgram;
    auto send = reinterpret_cast<SendMail>(GetProcAddress(library, "MAPISendMail"));
    if (send == nullptr) {
        FreeLibrary(library);
        return MailResult::NoSendFunction;
    }
    // These byte arrays own the texts whose pointers go into the structures, so they must live
    // until send returns.
    QByteArray subject = M.Subject.toLocal8Bit(), body = M.Body.toLocal8Bit();
    QByteArray toName = (M.ToName.isEmpty() ? M.ToAddress : M.ToName).toLocal8Bit();
    QByteArray toAddress = ("SMTP:" + M.ToAddress).toLocal8Bit();
    QByteArray fromName = (M.FromName.isEmpty() ? M.FromAddress : M.FromName).toLocal8Bit();
    QByteArray fromAddress = ("SMTP:" + M.FromAddress).toLocal8Bit();
    QByteArray path = QDir::toNativeSeparators(M.AttachmentPath).toLocal8Bit();
    QByteArray file = QFileInfo(M.AttachmentPath).fileName().toLocal8Bit();
    MapiRecipDesc to{0, kMapiTo, toName.data(), toAddress.data(), 0, nullptr};
    MapiRecipDesc from{0, 0, fromName.data(), fromAddress.data(), 0, nullptr};
    MapiFileDesc attachment{0, 0, static_cast<ULONG>(-1), path.data(), file.data(), nullptr};
    // Value-initialised, so counts and pointers stay zero for any part left empty.
    MapiMessage message{};
    message.lpszSubject = M.Subject.isEmpty() ? nullptr : subject.data();
    message.lpszNoteText = M.Body.isEmpty() ? nullptr : body.data();
    if (!M.ToAddress.isEmpty()) {
        message.nRecipCount = 1;
        message.lpRecips = &to;
    }
    if (!M.FromAddress.isEmpty())
        message.lpOriginator = &from;
    if (!M.AttachmentPath.isEmpty()) {
        message.nFileCount = 1;
        message.lpFiles = &attachment;
    }
    // The two flags combine to 0x1 | 0x8 = 0x9. The library's code is returned unchanged.
    const ULONG code = send(0, 0, &message, kMapiLogonUi | kMapiDialog, 0);
    FreeLibrary(library);
    return static_cast<int>(code);
}
#endif

} // namespace

// Codes 15 and 16 share one text. Any code not in the table, such as 7 or a negative code, reads
// UNKNOWN.
QString MapiErrorText(int Code) {
    static const std::map<int, const char*> texts{
        {0, "SUCCESS"},
        {1, "USER_ABORT"},
        {2, "EMAIL FAILURE"},
        {3, "LOGON FAILURE"},
        {4, "DISK FULL"},
        {5, "INSUFFICIENT MEMORY"},
        {6, "ACCESS DENIED"},
        {8, "TOO MANY SESSIONS"},
        {9, "TOO MANY FILES"},
        {10, "TOO MANY RECIPIENTS"},
        {11, "ATTACHMENT NOT FOUND"},
        {12, "ATTACHMENT OPEN FAILURE"},
        {13, "ATTACHMENT WRITE FAILURE"},
        {14, "UNKNOWN RECIPIENT"},
        {15, "NO MESSAGES / BAD RECIPIENT"},
        {16, "NO MESSAGES / BAD RECIPIENT"},
        {17, "INVALID MESSAGE"},
        {18, "MESSAGE TOO BIG"},
        {19, "INVALID SESSION"},
        {20, "MAIL TYPE NOT SUPPORTED"},
        {21, "AMBIGUOUS RECIPIENT"},
        {22, "MESSAGE IN USE"},
        {23, "NETWORK FAILURE"},
        {24, "INVALID EDIT FIELDS"},
        {25, "INVALID RECIPIENTS"},
        {26, "NO SUPPORTED"},
    };
    const auto it = texts.find(Code);
    return QLatin1String(it != texts.end() ? it->second : "UNKNOWN");
}

// A function-local static, so the program can be replaced at run time and every later send uses
// the new one.
QString& MailHandOffProgram() {
    static QString program = QStringLiteral("xdg-email");
    return program;
}

int SendMailWithAttachment(const MailMessage& M) {
#ifdef Q_OS_WIN
    return SendThroughMapi(M);
#else
    // xdg-email refuses an option without its text and any word it does not
    // know; the recipient is optional. As a mailto address the recipient is
    // never read as an option (a leading "-") nor refused for lacking an "@".
    QStringList args;
    if (!M.Subject.isEmpty())
        args << QStringLiteral("--subject") << M.Subject;
    if (!M.Body.isEmpty())
        args << QStringLiteral("--body") << M.Body;
    if (!M.AttachmentPath.isEmpty())
        args << QStringLiteral("--attach") << M.AttachmentPath;
    // For example, "a b@x" becomes "mailto:a%20b@x": everything except "@" and the unreserved
    // characters is percent-encoded.
    if (!M.ToAddress.isEmpty())
        args << QStringLiteral("mailto:") +
                    QString::fromLatin1(QUrl::toPercentEncoding(M.ToAddress, "@"));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(MailHandOffProgram(), args);
    // A program that cannot start at all gives NoHandOff.
    if (!process.waitForStarted())
        return MailResult::NoHandOff;
    // After the timeout the process is killed and waited for before NoAnswer is returned.
    if (!process.waitForFinished(kHandOffTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return MailResult::NoAnswer;
    }
    // A crash counts as Failure whatever its exit code; only a normal exit goes through
    // FromXdgEmail.
    if (process.exitStatus() != QProcess::NormalExit)
        return MailResult::Failure;
    return FromXdgEmail(process.exitCode());
#endif
}

// For example, code 12 gives "Error detected while sending mail [ATTACHMENT OPEN FAILURE]". Every
// failure text ends with the saved file's path in native separators.
QString MailFailureText(int Code, const QString& Attachment) {
    if (Code == MailResult::Success || Code == MailResult::UserAbort)
        return {};
    const QString byHand =
        QStringLiteral("\n\nThe report is saved as:\n%1\nAttach it to a message by hand.")
            .arg(QDir::toNativeSeparators(Attachment));
    if (Code == MailResult::NoMailProgram)
        return QStringLiteral("No mail program is set up on this computer.") + byHand;
    if (Code == MailResult::NoHandOff)
        return QStringLiteral("The mail hand-off program could not be started.") + byHand;
    if (Code == MailResult::NoAnswer)
        return QStringLiteral("The mail program did not answer.") + byHand;
    if (Code == MailResult::NoSendFunction)
        return QStringLiteral("E-Mail function [MAPI] is not available.") + byHand;
    return QStringLiteral("Error detected while sending mail [") + MapiErrorText(Code) +
           QLatin1Char(']') + byHand;
}
