#pragma once

#include "dicom/network.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/scu.h>

#include <QString>

#include <vector>

// The association every exchange with a server runs over, and the words for what went wrong
// on it; only the network code uses them.
namespace lumeso::dicom {

// Quiets the toolkit's own logging and ignores SIGPIPE, once per process.
void prepareToolkit();

QString peerName(const Peer& peer);
QString toolkitText(const OFCondition& condition);
// Why a request on a standing association got no answer, in words.
QString exchangeFailure(const Connection& connection, const OFCondition& condition);
// A DIMSE status as 0x0000.
QString statusText(Uint16 status);

// One association for the given services; released when it goes out of scope.
class Association {
public:
    explicit Association(const Connection& connection) : connection_(connection) {}
    ~Association() {
        if (scu_.isConnected())
            scu_.releaseAssociation();
    }

    // Empty when the association stands, else why not.
    QString open(const std::vector<const char*>& services);

    DcmSCU& scu() { return scu_; }
    const Connection& connection() const { return connection_; }

    // The accepted presentation context of a service, 0 when the peer took none.
    T_ASC_PresentationContextID context(const char* service) { return scu_.findPresentationContextID(service, ""); }

private:
    Connection connection_;
    DcmSCU scu_;
};

}  // namespace lumeso::dicom
