// FreeRDP hands the plug-in a table per connection when it can, else the one for the process.
#include "fake_rdp_client_ex.h"
#include "rdp_session_test.h"

std::vector<ClientKind> ClientKinds() {
    return {ClientKind::ProcessTable, ClientKind::ConnectionTable};
}

std::unique_ptr<FakeRdpClient> MakeClient(ClientKind kind) {
    if (kind == ClientKind::ConnectionTable)
        return std::make_unique<FakeRdpClientEx>(PALUMO_PLUGIN_PATH);
    return std::make_unique<FakeRdpClient>(PALUMO_PLUGIN_PATH);
}
