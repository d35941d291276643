#include "engine/base/math.h"
#include "engine/host/host_classes.h"
#include "engine/host/screen.h"
#include "engine/reflect/classes.h"

namespace qel {

void DeclareScreenClasses(Classes& classes) {
    using namespace Screen;
    using enum Orientation;
    classes.Enum<Orientation>(
        "ScreenOrientation",
        {{"AutoRotation", AutoRotation}, {"Portrait", Portrait}, {"Landscape", Landscape}});
    classes.Add<Resolution>("Resolution")
        .Field<&Resolution::Width>("Width")
        .Field<&Resolution::Height>("Height")
        .Field<&Resolution::RefreshRate>("RefreshRate");
    classes.Static("Screen")
        .Property<&Width>("Width")
        .Property<&Height>("Height")
        .Property<&Dpi>("Dpi")
        .Property<&CurrentResolution>("CurrentResolution")
        .Property<&Resolutions>("Resolutions")
        // Nothing cuts into a desktop's window.
        .Property<[] {
            return Rect{0, 0, float(Width()), float(Height())};
        }>("SafeArea")
        .Property<[] { return std::vector<Rect>(); }>("Cutouts")
        .Field<&IsFullScreen, &SetFullScreen>("FullScreen")
        .Field<&GetOrientation, &SetOrientation>("Orientation")
        .Field<&NeverSleeps, &SetNeverSleeps>("NeverSleeps")
        .Field<&Brightness, &SetBrightness>("Brightness")
        .Function<&SetResolution>("SetResolution", "width", "height", Arg("fullScreen", false));
}

}  // namespace qel
