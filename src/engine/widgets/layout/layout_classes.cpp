/*
 * Registers the scroll, spring, centring, grid, table and wrapping components with the reflection
 * registry, so that their members can be reached by name. Each chain names a class and its base,
 * then binds member pointers to strings, and the enums are listed beside the classes that own
 * them. DeclareWidgetLayoutClasses is the way in and runs the two helpers on the same registry.
 * Nothing is created or changed on a component here.
 */
#include "engine/widgets/layout/layout_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/controls/widget_progress_bar.h"
#include "engine/widgets/layout/spring_panel.h"
#include "engine/widgets/layout/widget_center_on_child.h"
#include "engine/widgets/layout/widget_drag_scroll_view.h"
#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/layout/widget_table.h"
#include "engine/widgets/layout/widget_wrap_content.h"
#include "engine/widgets/widget_panel.h"

namespace qel {
namespace {

// Covers the scroll view and the components that work with it: the one that passes drags on, the
// spring and the centring. Member pointers are template arguments, so a member that is removed or
// renamed stops the build, while a wrong string does not. The strings stand apart from the C++
// names: renaming a member must leave its string alone unless the users of that name change too.
void DeclareScrollView(Classes& classes) {
    using S = WidgetScrollView;
    // A property given one function can only be read, as panel and isDragging here;
    // currentMomentum names a second one and can be written as well. Trailing parameters wrapped
    // in Arg carry a default value. A pointer to a method does not keep the defaults of its C++
    // declaration, so they are stated here and have to be kept in step with it.
    classes.Add<S, Component>("WidgetScrollView")
        .Field<&S::movement>("movement")
        .Field<&S::dragEffect>("dragEffect")
        .Field<&S::customMovement>("customMovement")
        .Field<&S::restrictWithinPanel>("restrictWithinPanel")
        .Field<&S::disableDragIfFits>("disableDragIfFits")
        .Field<&S::smoothDragStart>("smoothDragStart")
        .Field<&S::iOSDragEmulation>("iOSDragEmulation")
        .Field<&S::scrollWheelFactor>("scrollWheelFactor")
        .Field<&S::momentumAmount>("momentumAmount")
        .Field<&S::horizontalScrollBar>("horizontalScrollBar")
        .Field<&S::verticalScrollBar>("verticalScrollBar")
        .Field<&S::onDragStarted>("onDragStarted")
        .Field<&S::onDragFinished>("onDragFinished")
        .Field<&S::onMomentumMove>("onMomentumMove")
        .Field<&S::onStoppedMoving>("onStoppedMoving")
        .Property<&S::Panel>("panel")
        .Property<&S::IsDragging>("isDragging")
        .Property<&S::CurrentMomentum, &S::SetCurrentMomentum>("currentMomentum")
        .Property<[](S& self) {
            // Passes the box on as a list of two corners, the lowest at index 0 and the highest at
            // index 1, so WidgetBox needs no declaration of its own. Its empty flag is not passed
            // on. The lambda captures nothing, as it must to be a template argument.
            const WidgetBox& box = self.Bounds();
            return std::vector<Vector3>{box.min, box.max};
        }>("bounds")
        .Property<&S::CanMoveHorizontally>("canMoveHorizontally")
        .Property<&S::CanMoveVertically>("canMoveVertically")
        .Property<&S::ShouldMoveHorizontally>("shouldMoveHorizontally")
        .Property<&S::ShouldMoveVertically>("shouldMoveVertically")
        .Method<&S::RestrictWithinBounds>("RestrictWithinBounds", "instant", Arg("horizontal", true),
                                          Arg("vertical", true))
        .Method<&S::DisableSpring>("DisableSpring")
        .Method<&S::MoveRelative>("MoveRelative", "relative")
        .Method<&S::MoveAbsolute>("MoveAbsolute", "absolute")
        .Method<&S::SetDragAmount>("SetDragAmount", "x", "y", Arg("updateScrollbars", true))
        .Method<&S::ResetPosition>("ResetPosition")
        .Method<&S::UpdateScrollbars>("UpdateScrollbars", Arg("recalculateBounds", true))
        .Method<&S::InvalidateBounds>("InvalidateBounds")
        .Method<&S::Press>("Press", "pressed")
        .Method<&S::Drag>("Drag")
        .Method<&S::Scroll>("Scroll", "delta");
    // The name carries its owner before a dot, as the enum is nested in the class. Each enumerator
    // is paired with its string by hand, so a new one has no name here until a pair is added.
    classes.Enum<S::Movement>("WidgetScrollView.Movement", {{"Horizontal", S::Movement::Horizontal},
                                                            {"Vertical", S::Movement::Vertical},
                                                            {"Unrestricted", S::Movement::Unrestricted},
                                                            {"Custom", S::Movement::Custom}});
    classes.Enum<S::DragEffect>("WidgetScrollView.DragEffect",
                                {{"None", S::DragEffect::None},
                                 {"Momentum", S::DragEffect::Momentum},
                                 {"MomentumAndSpring", S::DragEffect::MomentumAndSpring}});
    classes.Add<WidgetDragScrollView, Component>("WidgetDragScrollView")
        .Field<&WidgetDragScrollView::scrollView>("scrollView");
    // Begin is static and takes the object as its first argument, hence Function and not Method.
    // It clears onFinished on the spring it returns, so a handler has to be set after the call.
    classes.Add<SpringPanel, Component>("SpringPanel")
        .Field<&SpringPanel::target>("target")
        .Field<&SpringPanel::strength>("strength")
        .Field<&SpringPanel::onFinished>("onFinished")
        .Function<&SpringPanel::Begin>("Begin", "object", "position", "strength");

    using C = WidgetCenterOnChild;
    // The centred object can only be read; CenterOn is what changes it, and it starts the spring
    // and raises onCenter along with that.
    classes.Add<C, Component>("WidgetCenterOnChild")
        .Field<&C::springStrength>("springStrength")
        .Field<&C::nextPageThreshold>("nextPageThreshold")
        .Field<&C::onFinished>("onFinished")
        .Field<&C::onCenter>("onCenter")
        .Property<&C::CenteredObject>("centeredObject")
        .Method<&C::Recenter>("Recenter")
        .Method<&C::CenterOn>("CenterOn", "target");
}

// Covers the components that arrange their children: grid, table and wrapping container. The short
// aliases are local to this function, so they can be reused elsewhere in the file.
void DeclareGrids(Classes& classes) {
    using G = WidgetGrid;
    classes.Add<G, Component>("WidgetGrid")
        .Field<&G::arrangement>("arrangement")
        .Field<&G::sorting>("sorting")
        .Field<&G::pivot>("pivot")
        .Field<&G::maxPerLine>("maxPerLine")
        .Field<&G::cellWidth>("cellWidth")
        .Field<&G::cellHeight>("cellHeight")
        .Field<&G::hideInactive>("hideInactive")
        .Field<&G::repositionNow>("repositionNow")
        .Field<&G::onReposition>("onReposition")
        .Method<&G::GetChildList>("GetChildList")
        .Method<&G::Reposition>("Reposition");
    classes.Enum<G::Arrangement>("WidgetGrid.Arrangement", {{"Horizontal", G::Arrangement::Horizontal},
                                                            {"Vertical", G::Arrangement::Vertical},
                                                            {"CellSnap", G::Arrangement::CellSnap}});
    // Grid and table both have an enum called Sorting; the owner's name in front keeps the two
    // entries apart.
    classes.Enum<G::Sorting>("WidgetGrid.Sorting", {{"None", G::Sorting::None},
                                                    {"Alphabetic", G::Sorting::Alphabetic},
                                                    {"Horizontal", G::Sorting::Horizontal},
                                                    {"Vertical", G::Sorting::Vertical}});

    using T = WidgetTable;
    // The layout settings are plain fields, so writing one by name runs no code of the table at
    // that moment. Reposition is bound beside them for an explicit call.
    classes.Add<T, Component>("WidgetTable")
        .Field<&T::columns>("columns")
        .Field<&T::direction>("direction")
        .Field<&T::sorting>("sorting")
        .Field<&T::cellAlignment>("cellAlignment")
        .Field<&T::hideInactive>("hideInactive")
        .Field<&T::padding>("padding")
        .Field<&T::repositionNow>("repositionNow")
        .Field<&T::onReposition>("onReposition")
        .Method<&T::GetChildList>("GetChildList")
        .Method<&T::Reposition>("Reposition");
    classes.Enum<T::Direction>("WidgetTable.Direction",
                               {{"Down", T::Direction::Down}, {"Up", T::Direction::Up}});
    classes.Enum<T::Sorting>("WidgetTable.Sorting", {{"None", T::Sorting::None},
                                                     {"Alphabetic", T::Sorting::Alphabetic},
                                                     {"Horizontal", T::Sorting::Horizontal},
                                                     {"Vertical", T::Sorting::Vertical}});

    using W = WidgetWrapContent;
    classes.Add<W, Component>("WidgetWrapContent")
        .Field<&W::itemSize>("itemSize")
        .Field<&W::cullContent>("cullContent")
        .Field<&W::minIndex>("minIndex")
        .Field<&W::maxIndex>("maxIndex")
        .Field<&W::hideInactive>("hideInactive")
        .Field<&W::onInitializeItem>("onInitializeItem")
        .Field<&W::startDo>("startDo")
        .Method<&W::SortBasedOnScrollMovement>("SortBasedOnScrollMovement")
        .Method<&W::SortAlphabetically>("SortAlphabetically")
        .Method<&W::WrapContent>("WrapContent")
        .Method<&W::UpdateCurrentItems>("UpdateCurrentItems");
}

}  // namespace

// A new layout component has to be added to one of these two helpers, or to another called from
// here, to be registered along with the rest.
void DeclareWidgetLayoutClasses(Classes& classes) {
    DeclareScrollView(classes);
    DeclareGrids(classes);
}

}  // namespace qel
