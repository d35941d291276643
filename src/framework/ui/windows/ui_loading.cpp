/*
 * Dresses the loading window in a theme and moves its progress bar. Init undoes what an earlier
 * Init added, chooses a theme, loads its parts and points ProgressSlider at the bar in use, which
 * the progress methods then work on. One SetProgress writes to that bar at once, while the other
 * stores a target that Update approaches frame by frame. The music's path doubles as the key by
 * which its cached loader is found and released.
 */
#include "engine/base/failure.h"
#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "engine/particles/particle_system.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/audio_source.h"
#include "engine/widgets/controls/widget_progress_bar.h"
#include "engine/widgets/events/widget_event_listener.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/application.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/audio/ui_sound_settings.h"
#include "framework/core/file_utils.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_def.h"
#include "framework/core/stream_prefs.h"
#include "framework/resources/attach/object_calls.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/res_module.h"
#include "framework/ui/windows/notch.h"
#include "framework/ui/windows/start_windows.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace qel {
namespace {

std::string ThemePath(const std::string& dir, std::string_view part) {
    return fmt::format("Loading/{}/{}", dir, part);
}

/// A lazy-download record, which a script may have stored with another type by mistake.
std::string ReadRecord(const std::string& key) {
    // A missing record and one of the wrong type both come back empty, and Init then writes
    // nothing back.
    try {
        return StreamPrefs::GetString(key).value_or("");
    } catch (const Failure&) {
        return {};
    }
}

/// The whole number after the first '_' of an "anchor_N" name, or 0.
int AnchorNumber(std::string_view name) {
    const size_t cut = name.find('_');
    if (cut == std::string_view::npos) return 0;
    const std::string_view digits = name.substr(cut + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must reach the end of the name: "anchor_1920" gives 1920, while "anchor_19a" and
    // a number too large for an int give 0.
    return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

// Prefers the player's own theme if its background can be loaded, then the directory of the first
// entry that matches this application, then DefaultDir. The fallbacks leave Bar and Logo at 0, so
// a themed bar or logo comes only with a player's theme.
UILoading::Theme UILoading::ChooseTheme() {
    std::string defaultDir = DefaultDir;
    for (const LoadingConfig& config : NewConfigs) {
        if (config.PackageName == Application::Info.Identifier) {
            defaultDir = config.LoadingDir;
            break;
        }
    }
    Theme player;
    const int32_t playerId = Preferences::GetInt(PlayerIdKey, 0);
    // The keys carry the player's number: for player 7 the directory is read from
    // "__loading_dir_7__".
    if (playerId >= 1) {
        player.Dir = Preferences::GetString(fmt::format("__loading_dir_{}__", playerId), "");
        player.Bar = Preferences::GetInt(fmt::format("__loading_bar_{}__", playerId), 0);
        player.Logo = Preferences::GetInt(fmt::format("__loading_logo_{}__", playerId), 0);
    }
    if (player.Dir.empty()) return {defaultDir};
    const std::string background = ThemePath(player.Dir, "loading_bg");
    if (ResManager::IsLocalAsset(background)) return player;
    const std::string bundle = ResModule::GetABUrl(background);
    // Not counted as a local asset, yet its bundle is present. The theme is still used, and the
    // flag makes Init lift the record while it loads.
    if (FileUtils::IsResInData(bundle) || FileUtils::IsResInApp(bundle)) {
        player.OnDiskButRecorded = true;
        return player;
    }
    return {defaultDir};
}

void UILoading::ClearTheme() {
    DestroyNow(_background.Get());
    DestroyNow(_bar.Get());
    DestroyNow(_logo.Get());
    // The packaged bar has to be back before Init goes on, because a new themed bar is placed
    // beside whatever ProgressSlider then points at.
    if (_packagedSlider) {
        _packagedSlider->GetSceneObject().SetActive(true);
        ProgressSlider = _packagedSlider;
    }
    if (AnchorLogo) {
        if (Transform* logo = AnchorLogo->GetTransform().Find("logo")) logo->GetSceneObject().SetActive(true);
    }
    // The source goes before the loader is released, so this window no longer plays the clip when
    // it gives it up.
    if (AudioSource* music = _music.Get()) DestroyNow(music);
    if (!_bgmPath.empty()) {
        if (auto loader = AbstractLoader::GetCacheLoader<AssetLoader>(_bgmPath, ClassOf<AudioClip>())) {
            loader->Release();
        }
        // An empty path keeps OnDestroy from releasing the same loader a second time.
        _bgmPath.clear();
    }
}

void UILoading::Init() {
    ClearTheme();
    // Remembered before a themed bar can take its place, so ClearTheme can return to it.
    if (!_packagedSlider) _packagedSlider = ProgressSlider;
    const Theme theme = ChooseTheme();

    // A record of a lazy download would make the blocking load below fail, though the file is here.
    const std::string background = ThemePath(theme.Dir, "loading_bg");
    std::string record;
    const std::string recordKey = QelDef::LazyWebDownloadPrefix + ResModule::GetABUrl(background);
    if (theme.OnDiskButRecorded) {
        record = ReadRecord(recordKey);
        StreamPrefs::DeleteKey(recordKey);
    }
    _background = ResCache::AddSceneObject(&GetSceneObject(), background);
    // The record was lifted for this one load, and goes back as it was.
    if (!record.empty()) StreamPrefs::SetString(recordKey, record);
    // Needs the background in place, since it looks for it below the window.
    ApplyAnchorRule();

    if (theme.Bar > 0 && ProgressSlider) {
        Transform* holder = ProgressSlider->GetTransform().Parent();
        _bar = ResCache::AddSceneObject(holder ? &holder->GetSceneObject() : nullptr,
                                        ThemePath(theme.Dir, "loading_bar"));
        if (_bar) {
            // Without a progress bar component in the themed object, the packaged bar stays
            // visible and in use.
            if (auto* slider = _bar->GetComponent<WidgetProgressBar>()) {
                ProgressSlider->GetSceneObject().SetActive(false);
                ProgressSlider = slider;
            }
        }
    }
    if (theme.Logo > 0 && AnchorLogo) {
        _logo = ResCache::AddSceneObject(&AnchorLogo->GetSceneObject(), ThemePath(theme.Dir, "loading_logo"));
        if (_logo && _logo->GetComponent<WidgetSprite>()) {
            if (Transform* logo = AnchorLogo->GetTransform().Find("logo"))
                logo->GetSceneObject().SetActive(false);
        }
    }
    for (Widget* widget : {AnchorLogo.Get(), AnchorWidget.Get(), static_cast<Widget*>(IconAccount.Get())}) {
        qel::ShiftForNotch(widget, GetTransform(), 1);
    }
    PlayMusic(theme.Dir);

    if (IconAccount) {
        IconAccount->GetSceneObject().SetActive(true);
        const Ref<UILoading> self = this;
        // The handler holds a reference that it tests first, so a click that comes after the
        // window is destroyed does nothing.
        WidgetEventListener::Get(IconAccount->GetSceneObject()).onClick = [self](SceneObject* clicked) {
            if (self) self->OnIconAccountClick(clicked);
        };
    }
    PlayParticleAll(true);
    WindowTools::SetText(AccountLabel, QelConf::AccountDesc);
}

void UILoading::PlayParticleAll(bool play) {
    for (ParticleSystem* system :
         GetSceneObject().GetComponents<ParticleSystem>(SceneObject::Reach::Children, true)) {
        play ? system->Play(true) : system->Stop(true);
    }
}

void UILoading::ApplyAnchorRule() {
    Transform* background = GetTransform().Find("loading_bg");
    if (!background) return;
    for (Transform* child = background->FirstChild(); child; child = child->NextSibling()) {
        const std::string& name = child->GetSceneObject().Name();
        // A name without '_' is compared whole, so a plain "anchor" matches too and counts as
        // number 0.
        if (name.substr(0, name.find('_')) != "anchor") continue;
        // The screen's height as if it were 1080 wide: 1080 x 2340 gives 2340, and 720 x 1280
        // gives 1920. A child named "anchor_2000" loses its anchors on the first and keeps them on
        // the second. The first matching child ends the search.
        const double screenRatio = 1080.0 / std::max(Screen::Width(), 1) * double(Screen::Height());
        if (AnchorNumber(name) <= screenRatio) {
            if (auto* rect = child->GetSceneObject().GetComponent<WidgetRect>()) rect->ClearAnchors();
        }
        return;
    }
}

void UILoading::PlayMusic(const std::string& dir) {
    // With the music off the path stays empty, which tells the clean-up that there is no loader to
    // release.
    if (!UISoundSettings::MusicOn()) return;
    _bgmPath = ThemePath(dir, "loading_music");
    AudioSource& source = GetSceneObject().AddComponent<AudioSource>();
    _music = &source;
    // A clip that fails to load leaves the source silent.
    source.SetClip(ResManager::LoadAsset<AudioClip>(_bgmPath));
    source.Loop = true;
    source.SetVolume(UISoundSettings::MusicVolume() * 0.5f);
    source.Play();
}

void UILoading::OnDestroy() {
    if (_bgmPath.empty()) return;
    if (auto loader = AbstractLoader::GetCacheLoader<AssetLoader>(_bgmPath, ClassOf<AudioClip>())) {
        loader->Release();
    }
}

void UILoading::Update() {
    WidgetProgressBar* bar = ProgressSlider;
    if (!bar) return;
    const float v = bar->GetValue(), t = _progress;
    // Close behind a target below 0.99, the step becomes the gap itself, per second, and shrinks
    // with it. From 0.5 to 0.55 the speed starts at 0.05, so the bar slows down instead of
    // stopping short.
    if (0 < t - v && t < 0.99f && t - v < 0.1f) _progressStep = t - v;
    const float scale = std::max(std::abs(v), std::abs(t));
    // Near enough counts as arrived, within a millionth of the larger value; the tiny second bound
    // serves values around zero. The bar is then left alone.
    if (std::abs(t - v) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8)) return;
    const float s = _progressStep, dt = float(Time::DeltaTime());
    float value = v;
    // The limit keeps a long frame from overshooting. A step whose sign points away from the
    // target lands on it at once: from 0.8 to 0.3 with a positive step, the minimum is 0.3.
    if (s > 0) value = std::min(v + s * dt, t);
    if (s < 0) value = std::max(v + s * dt, t);
    bar->Set(value, _progressNotify);
}

void UILoading::SetVersionLabel(const std::string& text) {
    WindowTools::SetText(VersionLabel, text);
}

void UILoading::SetMessageLabel(const std::string& text) {
    WindowTools::SetText(MessageLabel, text);
}

void UILoading::SetProgressLabel(const std::string& text) {
    WindowTools::SetText(ProgressLabel, text);
}

// Leaves the stored target and step as they are, so Update carries on from the value written here.
void UILoading::SetProgress(float progress, bool notify) {
    if (ProgressSlider) ProgressSlider->Set(progress, notify);
}

// Stores only; the bar first moves in the next Update, by the step times the seconds passed.
void UILoading::SetProgress(float progress, float step, bool notify) {
    _progress = progress;
    _progressStep = step;
    _progressNotify = notify;
}

void UILoading::SetBottomActive(bool active) {
    if (BottomProgress) BottomProgress->GetSceneObject().SetActive(active);
}

void UILoading::SetIconAccountActive(bool active) {
    if (IconAccount) IconAccount->GetSceneObject().SetActive(active);
}

// If the login window is already open, it is set up again rather than doubled.
void UILoading::OnIconAccountClick(SceneObject*) {
    UIManager::SetLogin();
}

}  // namespace qel
