#pragma once

#include <QString>

class OFCondition;

// Why talking to a DICOM server failed, and how the user is told: in words that say what to
// do, never in the toolkit's own texts. The command line and the window show the same words.
namespace lumeso::dicom {

// Which server a call talks to; it names the server in the words.
enum class ServerRole { Any, Pacs, Worklist };

enum class LinkFailure {
    NotListening,         // the connection was refused: wrong address or port, or server down
    HostUnknown,          // the host name does not resolve
    Unreachable,          // no route to the host
    NoAnswer,             // nothing came within the time allowed
    AssociationRejected,  // the server does not know this station or its own AE title
    ServiceNotSupported,  // the server accepted the association but not the service
    ConnectionLost,       // the server aborted or closed the connection
    AnswerTooLarge,       // the server sent more than an answer may hold
    AnswerMalformed,      // the server sent something that is not a valid answer
    Cancelled,            // the window was closed while the call ran
    Other,
};

// "PACS服务器", "工作列表服务器" or "DICOM服务器".
QString serverWords(ServerRole role);

// The words for a failure. host and timeoutSeconds fill the cases that name them.
QString failureWords(LinkFailure failure, ServerRole role, const QString& host, int timeoutSeconds);

// What a failed toolkit call means.
LinkFailure classify(const OFCondition& condition);

}  // namespace lumeso::dicom
