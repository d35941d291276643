/*
 * Declares to scripts the SDK bridge, the notification helper and a few file functions. The
 * strings are the names that scripts use, so they must stay as they are even where the C++ name
 * differs: PutImageInPrsistent is UploadImage::Upload.
 */
#include "framework/platform/platform_classes.h"

#include "engine/gfx/pixel_texture.h"
#include "engine/reflect/classes.h"
#include "framework/platform/qel_notification.h"
#include "framework/platform/qel_sdk.h"
#include "framework/platform/upload_image.h"

namespace qel {

void DeclarePlatformClasses(Classes& classes) {
    // AddSdkCallBack and AddSdkCallback differ only in a capital: the first adds to the general
    // delegate, the second sets the listener of one opCode. Setting chatTexture goes through
    // SetChatTexture, which also moves the textures in and out of ScriptAssets.
    classes.Add<QelSDK, Component>("QelSDK")
        .WithoutFactory()
        .Property<&QelSDK::Instance>("Instance")
        .Property<&QelSDK::onSdkCallback, &QelSDK::onSdkCallback>("onSdkCallback")
        .Property<&QelSDK::chatTexture, &QelSDK::SetChatTexture>("chatTexture")
        .Method<&QelSDK::GetScreenShot>("GetScreenShot")
        .Method<&QelSDK::AddSdkCallBack>("AddSdkCallBack", "callback")
        .Method<&QelSDK::DeleteSdkCallBack>("DeleteSdkCallBack", "callback")
        .Method<&QelSDK::AddSdkCallback>("AddSdkCallback", "opCode", "callback")
        .Method<&QelSDK::RemoveSdkCallback>("RemoveSdkCallback", "opCode")
        .Method<&QelSDK::RemoveAllSdkCallback>("RemoveAllSdkCallback");
    classes.DelegateType("QelSDK.SdkCallback");
    DeclareSdkOperations(classes);
    // Extends QelSDK, so it comes after the class has been added above.
    DeclareKeyboardCalls(classes);

    classes.Add<QelNotification, Component>("QelNotification")
        .WithoutFactory()
        .Property<&QelNotification::Instance>("Instance")
        .Property<&QelNotification::onAppPause, &QelNotification::onAppPause>("onAppPause")
        .Property<&QelNotification::onAppFocus, &QelNotification::onAppFocus>("onAppFocus");
    classes.DelegateType("QelNotification.NotifyCallback");

    classes.Static("QelUtils")
        .Function<&QelUtils::OpenFileWin>("OpenFileWin")
        .Function<&UploadImage::Upload>("PutImageInPrsistent", "path")
        .Function<&UploadImage::Download>("DownloadPCFile", "path", "name");
}

}  // namespace qel
