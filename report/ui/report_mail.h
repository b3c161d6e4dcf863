// Handing the report's PDF to the user's mail program: MAPI on Windows,
// xdg-email elsewhere, with every answer in the Simple MAPI code space.
#pragma once

#include <QString>

// Simple MAPI's return codes the program tells apart.
namespace MailResult {
inline constexpr int NoMailProgram = -1;  // no mail library, or no mail program set up
inline constexpr int NoSendFunction = -2; // the library has no send function
inline constexpr int NoHandOff = -3;      // the hand-off program did not start
inline constexpr int NoAnswer = -4;       // the hand-off did not end in time
inline constexpr int Success = 0;
inline constexpr int UserAbort = 1;
inline constexpr int Failure = 2;
inline constexpr int LogonFailure = 3;
inline constexpr int DiskFull = 4;
inline constexpr int InsufficientMemory = 5;
inline constexpr int AccessDenied = 6;
inline constexpr int AttachmentNotFound = 11;
inline constexpr int AttachmentOpenFailure = 12;
} // namespace MailResult

// The text of a Simple MAPI return code ("UNKNOWN" for any the table lacks).
QString MapiErrorText(int Code);

struct MailMessage {
    QString Subject;
    QString Body;
    QString AttachmentPath;
    QString ToAddress;
    QString ToName;
    QString FromAddress;
    QString FromName;
};

// Opens the mail program's compose window with Message. Every part may be
// empty. Returns a Simple MAPI code, or one of the MailResult codes below zero.
int SendMailWithAttachment(const MailMessage& Message);

// The program run to hand a message over where there is no MAPI; tests put a
// stand-in here.
QString& MailHandOffProgram();

// What the user is told about a hand-off that did not succeed; empty when
// there is nothing to tell (it worked, or the user closed the compose window).
// Attachment is the report's file, named so that it can be attached by hand.
QString MailFailureText(int Code, const QString& Attachment);
