/*
 * Registers the input field and its enums with the reflection registry, under the names by which
 * they are looked up. The values of both return-key enums end up in InputSession::HandleReturn,
 * which decides between a line break and submitting. The names are plain strings, apart from the
 * C++ identifiers, so renaming a member does not rename its entry here.
 */
#include "engine/widgets/input/input_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/input/widget_input.h"
#include "engine/widgets/text/widget_label.h"

namespace qel {

void DeclareInputClasses(Classes& classes) {
    // Default and Submit act alike in InputSession, which tests for NewLine alone.
    classes.Enum<InputReturnKey>("InputReturnKey", {{"Default", InputReturnKey::Default},
                                                    {"Submit", InputReturnKey::Submit},
                                                    {"NewLine", InputReturnKey::NewLine}});
    // Here Default defers to the other enum: with Default here and NewLine there, a desktop Return
    // breaks the line, while Submit here would submit.
    classes.Enum<InputDesktopReturnKey>("InputDesktopReturnKey",
                                        {{"Default", InputDesktopReturnKey::Default},
                                         {"Submit", InputDesktopReturnKey::Submit},
                                         {"NewLine", InputDesktopReturnKey::NewLine}});
    using Type = WidgetInput::InputType;
    classes.Enum<Type>(
        "WidgetInput.InputType",
        {{"Standard", Type::Standard}, {"AutoCorrect", Type::AutoCorrect}, {"Password", Type::Password}});
    // The value goes through GetValue and SetValue both as a property and as stored data, so
    // neither way reaches past the accessors. The entries for current, selectionStart,
    // selectionEnd and shownText name a getter alone; the selection is changed through
    // cursorPosition, SetSelection or SelectAll.
    classes.Add<WidgetInput, Component>("WidgetInput")
        .Field<&WidgetInput::label>("label")
        .Field<&WidgetInput::defaultText>("defaultText")
        .Field<&WidgetInput::defaultColor>("defaultColor")
        .Field<&WidgetInput::activeTextColor>("activeTextColor")
        .Field<&WidgetInput::caretColor>("caretColor")
        .Field<&WidgetInput::selectionColor>("selectionColor")
        .Field<&WidgetInput::inputType>("inputType")
        .Field<&WidgetInput::keyboardType>("keyboardType")
        .Field<&WidgetInput::onReturnKey>("onReturnKey")
        .Field<&WidgetInput::onDesktopReturnKey>("onDesktopReturnKey")
        .Field<&WidgetInput::characterLimit>("characterLimit")
        .Field<&WidgetInput::hideInput>("hideInput")
        .Field<&WidgetInput::isSupportArabic>("isSupportArabic")
        .Property<&WidgetInput::onSubmit, &WidgetInput::onSubmit>("onSubmit")
        .Property<&WidgetInput::onChange, &WidgetInput::onChange>("onChange")
        .Property<&WidgetInput::Current>("current")
        .Property<&WidgetInput::GetValue, &WidgetInput::SetValue>("value")
        .Stored<&WidgetInput::GetValue, &WidgetInput::SetValue>("value")
        .Property<&WidgetInput::IsSelected, &WidgetInput::SetSelected>("isSelected")
        .Property<&WidgetInput::GetCursorPosition, &WidgetInput::SetCursorPosition>("cursorPosition")
        .Property<&WidgetInput::GetSelectionStart>("selectionStart")
        .Property<&WidgetInput::GetSelectionEnd>("selectionEnd")
        .Property<&WidgetInput::ShownText>("shownText")
        .Method<&WidgetInput::SetSelection>("SetSelection", "start", "end")
        .Method<&WidgetInput::SelectAll>("SelectAll")
        .Method<&WidgetInput::Insert>("Insert", "text")
        .Method<&WidgetInput::Submit>("Submit")
        .Method<&WidgetInput::RemoveFocus>("RemoveFocus");
}

}  // namespace qel
