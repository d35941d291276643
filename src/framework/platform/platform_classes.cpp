#include "framework/platform/platform_classes.h"

#include "engine/reflect/classes.h"
#include "framework/platform/qel_sdk.h"

namespace qel {
namespace {

/// Stands for a call that only other platforms' builds make.
template <class... Args>
void Nothing(QelSDK&, Args...) {}

}  // namespace

void DeclarePlatformClasses(Classes& classes) {
    classes.Add<QelSDK, Component>("QelSDK")
        .WithoutFactory()
        .Property<&QelSDK::Instance>("Instance")
        .Property<&QelSDK::onSdkCallback, &QelSDK::onSdkCallback>("onSdkCallback")
        .Method<&QelSDK::SetSDKLanguage>("SetSDKLanguage")
        .Method<&QelSDK::CallAndroidSDKFunc>("CallAndroidSDKFunc", "method", "param")
        .Method<&QelSDK::CallAndroidSDKResultFunc>("CallAndroidSDKResultFunc", "method", "param")
        .Method<&QelSDK::CallNative>("CallNative", Arg("jsonStr", ""))
        .Method<&QelSDK::CallNativeThread>("CallNativeThread", Arg("jsonStr", ""))
        .Method<&QelSDK::TempFunc>("TempFunc", "str")
        .Method<&Nothing<std::string_view, std::string_view>>("CallIOSSDKFunc", "type", "jsonParam")
        .Method<&Nothing<std::string_view, std::string_view>>("CallOSXSDKFunc", "type", "jsonParam")
        .Method<&Nothing<std::string_view, LuaTable>>("CallWindowsSDKFunc", "method", "args")
        .Method<&Nothing<>>("initSDK")
        .Method<&Nothing<>>("Test")
        .Method<&QelSDK::AddSdkCallBack>("AddSdkCallBack", "callback")
        .Method<&QelSDK::DeleteSdkCallBack>("DeleteSdkCallBack", "callback")
        .Method<&QelSDK::AddSdkCallback>("AddSdkCallback", "opCode", "callback")
        .Method<&QelSDK::RemoveSdkCallback>("RemoveSdkCallback", "opCode")
        .Method<&QelSDK::RemoveAllSdkCallback>("RemoveAllSdkCallback");
    classes.DelegateType("QelSDK.SdkCallback");
}

}  // namespace qel
