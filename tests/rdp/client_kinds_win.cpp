// The Windows client knows only the table for the whole process.
#include "rdp_session_test.h"

std::vector<ClientKind> ClientKinds() { return {ClientKind::ProcessTable}; }

std::unique_ptr<FakeRdpClient> MakeClient(ClientKind) {
    return std::make_unique<FakeRdpClient>(PALUMO_PLUGIN_PATH);
}
