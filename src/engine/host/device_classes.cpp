#include "engine/host/activity.h"
#include "engine/host/clipboard.h"
#include "engine/host/host_classes.h"
#include "engine/host/local_notification.h"
#include "engine/host/system_info.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

std::string PropertyName(std::string_view query) {
    std::string name(query);
    name[0] = static_cast<char>(std::toupper(name[0]));
    return name;
}

/// The property of one query, whose answer is a T.
template <class T, size_t Query>
T Answer() {
    const Json answer = SystemInfo::Get(SystemInfo::NameOf(Query));
    if constexpr (std::is_same_v<T, bool>) return answer.AsBool().value();
    if constexpr (std::is_same_v<T, double>) return answer.AsNumber().value();
    if constexpr (std::is_same_v<T, std::string>) return *answer.AsString();
}

template <size_t Query>
void DeclareQuery(Classes& classes) {
    const std::string name = PropertyName(SystemInfo::NameOf(Query));
    const Json answer = SystemInfo::Get(SystemInfo::NameOf(Query));
    auto table = classes.Static("SystemInfo");
    answer.AsBool()     ? table.Property<&Answer<bool, Query>>(name.c_str())
    : answer.AsString() ? table.Property<&Answer<std::string, Query>>(name.c_str())
                        : table.Property<&Answer<double, Query>>(name.c_str());
}

template <size_t... Queries>
void DeclareSystemInfo(Classes& classes, std::index_sequence<Queries...>) {
    (DeclareQuery<Queries>(classes), ...);
}

void Request(std::string_view method) {
    Activity::Current().Call(method, {});
}

}  // namespace

void DeclareDeviceClasses(Classes& classes) {
    DeclareSystemInfo(classes, std::make_index_sequence<SystemInfo::QueryCount>());
    classes.Static("Device")
        .Function<[] { Request("vibrate"); }>("Vibrate")
        .Function<[] { Request("startActivityIndicator"); }>("StartActivityIndicator")
        .Function<[] { Request("stopActivityIndicator"); }>("StopActivityIndicator");
    classes.Static("Clipboard")
        .Function<&Clipboard::SetText>("SetText", "text")
        .Function<&Clipboard::GetText>("GetText");
    classes.Static("LocalNotification")
        .Function<&LocalNotification::Send>("Send", "id", "delaySeconds", "title", "message")
        .Function<&LocalNotification::SendRepeating>("SendRepeating", "id", "delaySeconds", "intervalSeconds",
                                                     "title", "message")
        .Function<&LocalNotification::Cancel>("Cancel", "id")
        .Function<&LocalNotification::CancelAll>("CancelAll");
}

}  // namespace qel
