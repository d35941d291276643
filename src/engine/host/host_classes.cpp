#include "engine/host/host_classes.h"

#include "engine/host/activity.h"
#include "engine/host/device.h"
#include "engine/reflect/classes.h"

namespace qel {

void DeclareHostClasses(Classes& classes) {
    using enum Device::Reachability;
    classes.Enum<Device::Reachability>(
        "Reachability", {{"None", None}, {"CarrierNetwork", CarrierNetwork}, {"LocalNetwork", LocalNetwork}});
    classes.Static("Application")
        .Property<&Device::SystemLanguage>("SystemLanguage")
        .Property<&Device::InternetReachability>("InternetReachability")
        .Function<&Device::OpenUrl>("OpenUrl", "url")
        .Function<[](std::string device) {
            return Activity::Current().Ask<bool>("hasAuthorization", {device});
        }>("HasAuthorization", "device")
        .Function<[](std::string device) { Activity::Current().Call("requestAuthorization", {device}); }>(
            "RequestAuthorization", "device");
}

}  // namespace qel
