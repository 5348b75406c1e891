// The error line for a game handler that threw.
#include "sdk/Core/GameHandler.h"

#include "sdk/Core/TidewellLogger.h"

namespace sdk {

void GameHandler::Report(const char* eventName, std::exception_ptr error) {
    std::string what;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    TidewellLogger::Error(std::string("A handler of ") + eventName + " threw: " + what +
                          "; the SDK goes on as if it had returned");
}

}  // namespace sdk
