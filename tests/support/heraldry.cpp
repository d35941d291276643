/*
 * Builds a tiny game whose assets refer to one another, and measures what loading them costs.
 * ImportRoll lists what a ".roll" file offers, DecodeRoll splits its text on whichever thread
 * calls it, and the function it returns creates the objects and queues the uploads. Progress is
 * left in the static counters of Roll, which run on from one load to the next. DeclareHeraldry has
 * to run before these classes are used, and HeraldryGame calls it itself.
 */
#include "support/heraldry.h"

#include "engine/assets/asset_path.h"
#include "engine/base/files.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "engine/reflect/classes.h"
#include "engine/world/time.h"
#include "framework/app/app_classes.h"
#include "framework/resources/loaders/abstract_loader.h"

#include <fmt/format.h>

#include <set>

namespace qel::test {
namespace {

// Copies the words into strings of their own, so that they outlive `text`.
std::vector<std::string> WordsOf(std::string_view text) {
    const auto words = Text::Split(text, " ");
    return {words.begin(), words.end()};
}

// A failing word throws before the wait and so costs no time. Otherwise this spins until
// Roll::Seconds have passed, keeping the thread busy.
void Work(const std::string& word, std::string_view failing) {
    if (word == failing) throw Failure("a {}", word);
    for (const double end = Time::RealTime() + Roll::Seconds; Time::RealTime() < end;) continue;
}

// The companion's text is appended without a separator: "york kent" and " essex" give three words,
// but "essex" without its leading space would give "kentessex".
void ImportRoll(AssetImport& import) {
    import.Bytes +=
        import.ReadCompanion(std::string(AssetPath::FileName(import.Path)) + ".more").value_or("");
    import.Provides(ClassOf<Roll>());
    // The word becomes the seal's name within the file, the part after '#' in
    // "rolls/peers.roll#kent".
    for (const std::string& word : WordsOf(import.Bytes)) import.Provides(ClassOf<Seal>(), word);
}

AssetType::Finish DecodeRoll(std::string bytes) {
    ++(MainThread::IsCurrent() ? Roll::DecodedOnMain : Roll::DecodedOnPool);
    // Matches anywhere in the text, so "blotter" fails as well.
    if (Text::Contains(bytes, "blot")) throw Failure("a blot");
    return [words = WordsOf(bytes)](AssetBuild& build) {
        build.Create<Roll>();
        // Only the last word is tested: "york smudge" throws here, after the Roll is created but
        // before any Seal is.
        Work(words.back(), "smudge");
        for (const std::string& word : words) {
            build.Create<Seal>();
            // The word is captured by copy, so the upload does not depend on the list it came
            // from.
            build.AddUpload([word] {
                Work(word, "tear");
                // Reached only when Work returns, so a torn seal is not counted.
                ++Roll::Uploaded;
            });
        }
        ++Roll::Finished;
    };
}

}  // namespace

void Herald::Wake() {
    WokeUnder = GetTransform().Parent() ? GetTransform().Parent()->Name() : "nothing";
}

void DeclareHeraldry() {
    // Herald stands for the whole set: once it is registered, further calls do nothing.
    if (ClassInfo::Find("Herald")) return;
    DeclareAllClasses();
    Classes classes;
    classes.Add<Banner, Object>("Banner").Field<&Banner::Motto>("Motto").Field<&Banner::Song>("Song");
    classes.Add<Roll, Object>("Roll");
    classes.Add<Seal, Object>("Seal");
    classes.Add<Herald, Component>("Herald")
        .Field<&Herald::Banner>("Banner")
        .Field<&Herald::Seal>("Seal")
        .Field<&Herald::Hand>("Hand")
        .Field<&Herald::Chief>("Chief")
        .Property<&Herald::WokeUnder>("WokeUnder");
    AssetTypes::Add({{".roll"}, ImportRoll, DecodeRoll});
}

GameFiles HeraldryGame(GameFiles more, const std::string& lazy) {
    DeclareHeraldry();
    // Inserting keeps the entries that are already there, so a file in `more` wins over its
    // namesake here. With an "app.json" of its own, `lazy` has no effect.
    more.insert({
        {"app.json", R"({"lazy": )" + lazy + "}"},
        {"config.json", R"({"ab_dirs": ["army"]})"},
        {"assets/songs/march.txt", "left, right"},
        {"assets/flags/lion.asset", R"({"Class": "Banner", "Motto": "Onward", "Song": "songs/march.txt"})"},
        {"assets/rolls/peers.roll", "york kent"},
        {"assets/army/foot/knight.object", R"({
            "Layer": 3, "Transform": {"LocalPosition": [1, 2, 3]},
            "Components": [{"Class": "Herald", "Banner": "flags/lion.asset", "Hand": "/Arm/Hand"}],
            "Children": [{"Name": "Arm", "Children": [{"Name": "Hand"}]}]})"},
        {"assets/army/foot/archer.object", R"({
            "Active": false,
            "Components": [{"Class": "Herald", "Banner": "Flags/Lion.asset", "Seal": "rolls/peers.roll#kent",
                            "Chief": "army/foot/knight.object"}]})"},
        {"assets/maps/keep.scene", R"({"Objects": [
            {"Name": "Gate", "Components": [{"Class": "Herald", "Banner": "flags/lion.asset", "Hand": "/Moat"}]},
            {"Name": "Moat"}]})"},
    });
    return more;
}

std::string LoaderCounts() {
    std::set<std::string> own{"android"};
    for (const std::string& name : Files::List(SourcePath("content"))) own.insert(Text::ToLower(name));
    // A multiset sorts the entries and keeps equal ones, so two loaders with the same URL and
    // count both show.
    std::multiset<std::string> counts;
    for (const auto& loader : AbstractLoader::All()) {
        if (!own.contains(Text::ToLower(Text::Split(loader->Url(), "/").front())))
            counts.insert(fmt::format("{}:{}", loader->Url(), loader->RefCount()));
    }
    return fmt::format("{}", fmt::join(counts, " "));
}

void DisposeWarmLoaders() {
    // Both thresholds stay at 0 after the return.
    AbstractLoader::LoaderDisposeThreshold = AbstractLoader::ABLoaderDisposeThreshold = 0;
    // Repeats until a pass frees nothing, since disposing one loader can release others. If 5
    // loaders shrink to 3 and the next pass leaves 3, it stops.
    for (size_t count = 0; count != AbstractLoader::All().size(); AbstractLoader::DisposeUnusedLoaders())
        count = AbstractLoader::All().size();
}

}  // namespace qel::test
