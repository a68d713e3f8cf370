// The RDP host against untrusted clients that connect and then do not log on, or stop halfway:
// they hold a place among those logging on only so long, at most RdpHost::kMaxLoggingOn of them at
// once, and they hold up no other client's logon.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palumo/rdp_host.h"

namespace {

using namespace std::chrono_literals;
using palumo::rdp_host::RdpHost;
using palumo::rdp_host::SetupError;
using Clock = std::chrono::steady_clock;

constexpr char kLoopback[] = "127.0.0.1";
// TPKT and X.224 Connection Request with an RDP negotiation request for TLS: the host answers,
// and waits in FreeRDP's TLS handshake for a ClientHello that never comes.
constexpr unsigned char kTlsRequest[] = {0x03, 0x00, 0x00, 0x13, 0x0e, 0xe0, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00};

RdpHost ListeningHost(std::chrono::milliseconds logOnLimit = RdpHost::kLogOnLimit) {
    return RdpHost({kLoopback, 0, PALUMO_TEST_CERTIFICATE, PALUMO_TEST_PRIVATE_KEY}, logOnLimit);
}

// A TCP connection to the host that sends nothing, closed when it goes.
class SilentClient {
public:
    explicit SilentClient(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, kLoopback, &address.sin_addr);
        connected_ =
            connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~SilentClient() { close(socket_); }
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;

    bool connected() const { return connected_; }

    bool SendTlsRequest() const {
        return send(socket_, kTlsRequest, sizeof(kTlsRequest), 0) ==
               static_cast<ssize_t>(sizeof(kTlsRequest));
    }

    // Whether the host has closed the connection, after whatever it sent before.
    bool TurnedAway() const {
        char buffer[256];
        for (;;) {
            const ssize_t got = recv(socket_, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got > 0) continue;
            return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

private:
    int socket_;
    bool connected_ = false;
};

std::string AcceptFailure(RdpHost& host, std::chrono::milliseconds timeout) {
    try {
        host.Accept(timeout);
    } catch (const SetupError& error) {
        return error.what();
    }
    return "a session";
}

TEST(RdpHostTest, ClientsBeyondThoseLoggingOnAreTurnedAwayAndTheOthersKeepTheirPlaces) {
    RdpHost host = ListeningHost();
    std::vector<std::unique_ptr<SilentClient>> clients;
    for (std::size_t count = 0; count <= RdpHost::kMaxLoggingOn; ++count) {
        clients.push_back(std::make_unique<SilentClient>(host.port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    EXPECT_EQ(AcceptFailure(host, 1s),
              "the client connected but did not complete its logon within 1 s");
    EXPECT_TRUE(clients.back()->TurnedAway());
    for (std::size_t index = 0; index < RdpHost::kMaxLoggingOn; ++index)
        EXPECT_FALSE(clients[index]->TurnedAway()) << "client " << index;
}

TEST(RdpHostTest, AClientSilentPastTheLogOnLimitIsTurnedAwayAndMakesRoom) {
    RdpHost host = ListeningHost(1s);
    SilentClient silent(host.port());
    ASSERT_TRUE(silent.connected());
    const auto began = Clock::now();
    EXPECT_EQ(AcceptFailure(host, 10s),
              "the client connected but did not complete its logon within 1 s");
    EXPECT_LT(Clock::now() - began, 5s);
    EXPECT_TRUE(silent.TurnedAway());
    EXPECT_EQ(AcceptFailure(host, 1s), "no RDP client connected within 1 s");
}

TEST(RdpHostTest, AClientStalledInItsTlsHandshakeHoldsUpNoOtherLogon) {
    RdpHost host = ListeningHost(3s);
    SilentClient stalled(host.port());
    ASSERT_TRUE(stalled.SendTlsRequest());
    {
        SilentClient leaving(host.port());
        ASSERT_TRUE(leaving.connected());
    }
    const auto began = Clock::now();
    const std::string failure = AcceptFailure(host, 5s);
    EXPECT_EQ(failure.rfind("the client hung up during its logon", 0), 0u) << failure;
    EXPECT_LT(Clock::now() - began, 3s);
    EXPECT_EQ(AcceptFailure(host, 5s),
              "the client connected but did not complete its logon within 3 s");
    EXPECT_TRUE(stalled.TurnedAway());
}

}  // namespace
