// Starts the social-network SDK and sends its activate-app event.
#pragma once

namespace sdk {

class FacebookInitializer {
public:
    // Never throws: an error of the social SDK is logged and start-up goes on.
    static void Initialize();

private:
    static void OnFBInitialization();
};

}  // namespace sdk
