// A Remote Desktop client as a dynamic virtual channel plug-in sees it: it loads the plug-in,
// initialises it with a channel manager of its own, opens the channels the server asks for on the
// listeners the plug-in created, delivers whole messages and records every write. One per client
// interface: FreeRDP's C tables on Linux, Microsoft's COM interfaces on Windows (the test host
// that loads the DLL under Wine and plays the client's part of them).
#pragma once

#include <memory>
#include <string>
#include <vector>

class FakeDvcClient {
public:
    virtual ~FakeDvcClient() = default;

    // Calls the plug-in's entry point and initialises what it handed over; false when either
    // failed.
    virtual bool Load() = 0;
    // The channel names the plug-in listens on, in the order it created the listeners.
    virtual std::vector<std::string> Listeners() const = 0;
    // Opens a channel by that name, as when the server asks for it; false when the plug-in
    // refused it. Returns the channel's index for the calls below.
    virtual bool Open(const std::string& name, std::size_t* channel) = 0;
    // Delivers one whole message on the channel.
    virtual void Deliver(std::size_t channel, const std::string& message) = 0;
    // Everything the plug-in wrote on the channel, one entry per write.
    virtual const std::vector<std::string>& Writes(std::size_t channel) const = 0;
    // Makes every write on the channel fail from now on.
    virtual void RefuseWrites(std::size_t channel) = 0;
    // How the plug-in's log names the client's error for such a write.
    virtual std::string RefusalLogged() const = 0;
    // Ends the connection: the plug-in object is terminated, then each open channel closed (the
    // order FreeRDP and mstsc keep).
    virtual void Disconnect() = 0;
};

// A client of this platform's kind for the plug-in at path; throws std::runtime_error when it
// cannot be loaded.
std::unique_ptr<FakeDvcClient> MakeFakeDvcClient(const std::string& path);
