#pragma once

#include <string>

/// What the machine says of itself and does for the application. From any thread.
namespace qel::Device {

enum class Reachability { None = 0, CarrierNetwork = 1, LocalNetwork = 2 };

/// The same on every start, and different for each application.
std::string UniqueIdentifier();

/// Such as "en_US"; empty when the system names none.
std::string SystemLanguage();

/// Whether there is a way out of this machine. No traffic is sent to find out.
Reachability InternetReachability();

/// Hands an http, https or mailto address to the desktop. Throws for any other, and when nothing can open it.
void OpenUrl(const std::string& url);

/// The user's pictures folder. It may not exist.
std::string PicturesDirectory();

/// Where an application's data lies unless the user says otherwise.
std::string DefaultDataDirectory(const std::string& identifier);

}  // namespace qel::Device
